#pragma once

#include <vector>

class MekTessContourPtIterator;
class MekTessPoint;
class MekTessPointIterator;

struct MekParamData {
  double _Param = 0;
  int _ArcNumber = 0;
};

// One place where two objects meet in (u, v), or one segment along which they overlap.
class MekTessIntersResult {
 public:
  void Initialize(const MekParamData& first, const MekParamData& second, int sense) {
    _First = first;
    _Second = second;
    _Sense = sense;
    _Overlap = false;
  }
  void InitOverlap(int arcOnFirst, int arcOnSecond) {
    Initialize({0, arcOnFirst}, {1, arcOnSecond}, 0);
    _Overlap = true;
  }

  double GetParamOnFirst() const { return _First._Param; }
  double GetParamOnSecond() const { return _Second._Param; }
  int GetArcNumberOnFirst() const { return _First._ArcNumber; }
  int GetSense() const { return _Sense; }
  bool IsOverlap() const { return _Overlap; }

 private:
  static constexpr MekParamData kUnset = {999999.0, 9999999};
  static constexpr int kUnsetSense = 42;

  MekParamData _First = kUnset;
  MekParamData _Second = kUnset;
  int _Sense = kUnsetSense;
  bool _Overlap = false;
};

// Intersects polylines and segments in (u, v). The results of a polyline operation last until the next one.
class MekTessIntersComputer {
 public:
  // Answer the number of results. Each has its place along the segment, its running coordinate, and the sense +1 when
  // the polyline heads for greater values. A vertex on the line gives a result on each of its two segments.
  int IntersectPolylineIsoparU(MekTessContourPtIterator* polyline, double u);
  int IntersectPolylineIsoparV(MekTessContourPtIterator* polyline, double v);

  // Stops at the first segment that meets the given one without sharing a mesh point with it.
  bool IntersectPolylineSegment(MekTessPointIterator* polyline, const double startUv[2], const MekTessPoint* start,
                                const double endUv[2], const MekTessPoint* end);
  // False for segments that are parallel or share a mesh point.
  bool IntersectSegmentSegment(const double startUv[2], const MekTessPoint* start, const double endUv[2],
                               const MekTessPoint* end, const double otherStartUv[2], const MekTessPoint* otherStart,
                               const double otherEndUv[2], const MekTessPoint* otherEnd);

  // The cursor wraps round at both ends.
  void GoToFirstResult() { _Cursor = 0; }
  void GoToNextResult() { _Cursor = _Cursor + 1 < Count() ? _Cursor + 1 : 0; }
  void GoToPrevResult() { _Cursor = _Cursor > 0 ? _Cursor - 1 : Count() - 1; }
  const MekTessIntersResult* GetCurrentResult() const {
    return _Cursor >= 0 && _Cursor < Count() ? &_Results[_Cursor] : nullptr;
  }

 protected:
  struct Margins;
  enum Meeting { kApart = 0, kMeeting = 1, kParallel = 2 };
  Meeting IsIntersecting(const Margins& margins, const double a[2], const double b[2], const double p[2],
                         const double q[2]);

  void AddIntersection(int arcOnFirst, int arcOnSecond, double paramOnFirst, double paramOnSecond, int sense);
  void AddOverlap(int arcOnFirst, int arcOnSecond);
  void ReallocateResults();
  void ResetResults();

 private:
  int Count() const { return static_cast<int>(_Results.size()); }
  int IntersectPolylineIsopar(MekTessContourPtIterator* polyline, int axis, double value);

  std::vector<MekTessIntersResult> _Results;
  int _Cursor = 0;
  double _LastParams[2] = {};
  int _LastOrientation = 0;
};
