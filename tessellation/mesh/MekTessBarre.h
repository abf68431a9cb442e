#pragma once

#include "tessellation/mesh/MekTessEdgeBar.h"
#include "tessellation/mesh/MekTessPoint.h"
#include "tessellation/mesh/MekTessTypes.h"
#include "tessellation/mesh/MeshRanges.h"

// One oriented side of a contour. A side that two contours share is two bars, twins that run opposite ways.
//
// Directions in (u, v) are pseudo-angles in [0, 4): 0 along +u, 1 along +v, 2 along -u, 3 along -v, and a ratio of the
// two components in between. They order directions as true angles do, without trigonometry.
class MekTessBarre {
 public:
  // An end that has no first bar yet takes this one.
  MekTessBarre(int number, MekTessTypes::TypeBarre type, MekTessPoint* start, MekTessPoint* end,
               MekTessContour* contour)
      : _Number(number) {
    InitClass(type, start, end, contour);
  }
  // Makes the bar as new: without links, twin or angle.
  void InitClass(MekTessTypes::TypeBarre type, MekTessPoint* start, MekTessPoint* end, MekTessContour* contour) {
    _Type = type;
    _Start = start;
    _End = end;
    _Contour = contour;
    _Previous = _Next = _Twin = nullptr;
    _Angle = kAngleUnknown;
    if (start && !start->GetBarre()) start->SetBarre(this);
    if (end && !end->GetBarre()) end->SetBarre(this);
  }

  // --- Fields ---

  MekTessPoint* GetPoint1() const { return _Start; }
  void SetPoint1(MekTessPoint* point) { _Start = point; }
  MekTessPoint* GetPoint2() const { return _End; }
  void SetPoint2(MekTessPoint* point) { _End = point; }
  MekTessBarre* GetBarrePrec() const { return _Previous; }
  void SetBarrePrec(MekTessBarre* bar) { _Previous = bar; }
  MekTessBarre* GetBarreSuiv() const { return _Next; }
  void SetBarreSuiv(MekTessBarre* bar) { _Next = bar; }
  MekTessBarre* GetBarreJum() const { return _Twin; }
  void SetBarreJum(MekTessBarre* bar) { _Twin = bar; }
  MekTessContour* GetContour() const { return _Contour; }
  void SetContour(MekTessContour* contour) { _Contour = contour; }
  int GetNumero() const { return _Number; }
  MekTessTypes::TypeBarre GetType() const { return _Type; }
  void SetType(MekTessTypes::TypeBarre type) { _Type = type; }

  // Throws for a bar without a contour.
  MekTessFace* GetFace() const;
  unsigned GetTag() const;

  bool IsRemoved() const { return _Type == MekTessTypes::BarreRemoved; }
  bool IsDegenerate() const { return MekTessTypes::IsDegenerate(_Type); }
  bool JoinsPointToItself() const { return _Start == _End; }

  MekTessTypes::BarEnd EndAt(const MekTessPoint* point) const {
    if (point == _Start) return MekTessTypes::AtStart;
    return point == _End ? MekTessTypes::AtEnd : MekTessTypes::NeitherEnd;
  }
  MekTessPoint* PointAt(MekTessTypes::BarEnd end) const { return end == MekTessTypes::AtStart ? _Start : _End; }
  MekTessPoint* PointOpposite(MekTessTypes::BarEnd end) const { return end == MekTessTypes::AtStart ? _End : _Start; }

  // The contour across the bar and its type: null and ContourRemoved without one. Defined in MekTessContour.h.
  MekTessContour* TwinContour() const { return _Twin ? _Twin->_Contour : nullptr; }
  inline MekTessTypes::TypeContour ContourType() const;
  inline MekTessTypes::TypeContour TwinContourType() const;

  // --- Topology ---

  // Set both links of a pair; either bar may be null.
  friend void LinkBars(MekTessBarre* before, MekTessBarre* after) {
    if (before) before->_Next = after;
    if (after) after->_Previous = before;
  }
  friend void MakeTwins(MekTessBarre* first, MekTessBarre* second) {
    if (first) first->_Twin = second;
    if (second) second->_Twin = first;
  }

  // One step round the point at `end` of this bar: to the previous bar at its start, to the twin at its end. `end`
  // becomes the point's end on `next`. At a missing link the turn jumps to the far side of the gap and sets `wrapped`.
  // Throws on a removed bar or a broken link.
  void Rotation(MekTessTypes::BarEnd& end, MekTessBarre*& next, bool& wrapped) const {
    MekTessBarre* const step = end == MekTessTypes::AtStart ? _Previous : _Twin;
    const bool plain = end == MekTessTypes::AtStart ? step && step->_Next == this
                                                    : step && end == MekTessTypes::AtEnd && !IsFoldedLoop();
    if (!plain || IsRemoved() || step->IsRemoved()) return Turn(&MekTessBarre::_Previous, end, next, wrapped);
    next = step;
    end = end == MekTessTypes::AtStart ? MekTessTypes::AtEnd : MekTessTypes::AtStart;
  }
  // The other way: to the next bar at its end, to the twin at its start.
  void RotationInverse(MekTessTypes::BarEnd& end, MekTessBarre*& next, bool& wrapped) const {
    Turn(&MekTessBarre::_Next, end, next, wrapped);
  }
  // for (auto [bar, end] : start->BarsAround(AtStart)): this bar, then Rotation until it comes back.
  inline BarsAroundPoint BarsAround(MekTessTypes::BarEnd end);

  // Exchanges this bar with its next one; the points keep their order. Answers 1, with nothing done, without a next.
  int InvBarre();

  // Hands the bar back to its face, and with it an end that has no other bar. Its neighbours' links are not repaired.
  void Suppression();

  // Collapses the bar: merges its ends and takes it and its twin out of their contours, on the faces that share its
  // edge too. `given` names those bars, this one first, when the caller already knows them.
  void RemoveOfContour(bool& contourRemoved, MekTessEdgeBars* given = nullptr);

  // --- Directions ---

  static constexpr double kAngleUnknown = -1;
  static constexpr double kNoDirection = -2;  // the bar has no length in (u, v)
  static constexpr double kFoldedBack = -10;  // the turn between two bars that lie on each other
  static constexpr double kStraightTurn = 2;
  static constexpr double kFullTurn = 4;

  static constexpr double OppositeAngle(double angle) { return angle < 0 ? angle : angle >= 2 ? angle - 2 : angle + 2; }

  double GetAngle() const { return _Angle; }
  // The twin takes the opposite.
  void SetAngle(double angle) {
    _Angle = angle;
    if (_Twin) _Twin->_Angle = OppositeAngle(angle);
  }
  void ResetAngle() { SetAngle(kAngleUnknown); }

  // The cached angle, taken from the twin when there is one. False when it is not known.
  bool Angle(double& angle) {
    if (_Twin) _Angle = OppositeAngle(_Twin->_Angle);
    angle = _Angle;
    return angle >= 0;
  }
  // Computes and caches the angle; `sense` Backward gives its opposite. A component within the tolerance snaps the bar
  // to an axis. False for a bar without direction.
  bool Angle(int sense, double tolerance, double& angle) {
    if ((_Angle == kAngleUnknown || _VerifyAngles) && !ComputeAngle(tolerance)) return false;
    angle = sense == MekTessTypes::Backward ? OppositeAngle(_Angle) : _Angle;
    return _Angle >= 0;
  }

  // With both senses Forward, the angle on the left at the point where this bar ends and `next` starts: below 2 at a
  // convex corner, or kFoldedBack. Both angles must have been computed.
  double AngleB1B2(int sense, const MekTessBarre* next, int nextSense) const;

  // The squared distance in (u, v) to the bar's infinite line; -1 when the bar has no length.
  void DistPtLineUV(const MekTessPoint* point, double& squareDistance) const;

  // --- Tests ---

  // Whether the bar is too short to stay. With `remove` it is then collapsed, unless its type carries a marker.
  enum Degeneracy { kNotDegenerate = 0, kDegenerate = 1, kContourGone = 2 };
  Degeneracy TestDegen(double squareTolerance, bool remove);
  // By the length in space alone; a closing or folded bar never is, and leaves the length at -1.
  bool TestDegenXyz(double squareTolerance, double& squareLength) const;

  // Whether this bar and `next`, which meet at the angle `turn`, lie over each other. The two squared lengths in (u, v)
  // are caches: pass -1 when they are not known.
  bool TestBarConf(int sense, const MekTessBarre* next, int nextSense, double turn, double squareTolerance,
                   double& squareLength, double& nextSquareLength) const;
  // With an external curve discretisation: whether the chain turns back round two confused boundary bars.
  static bool TestConfusionMatter(MekTessBarre* first, int firstSense, MekTessBarre* second, int secondSense);

  // Whether the triangles on the two sides of the bar make a good quadrangle of a strip. The values above
  // kStripTooWide say which test failed, and depend on the level.
  static constexpr int kStripAllowed = 0;
  static constexpr int kStripTooWide = 1;
  int VerifStripe(double tolerance) const;

 private:
  bool IsFoldedLoop() const { return _Type == MekTessTypes::BarreFolded && _Start == _End; }
  void Turn(MekTessBarre* MekTessBarre::*along, MekTessTypes::BarEnd& end, MekTessBarre*& next, bool& wrapped) const;
  bool ComputeAngle(double tolerance);

  static const bool _VerifyAngles;

  MekTessPoint* _Start;
  MekTessPoint* _End;
  MekTessBarre* _Previous;
  MekTessBarre* _Next;
  MekTessBarre* _Twin;
  MekTessContour* _Contour;
  double _Angle;
  MekTessTypes::TypeBarre _Type;
  int _Number;
};

// A three-way comparison by address.
int SortMekTessBarre(const MekTessBarre* first, const MekTessBarre* second);

// The bars met in one turn round a point, each with the end at which the point lies. Each step is taken after the
// loop's body, which therefore must not unlink the bar that it is at.
class BarsAroundPoint : public SelfRange<BarsAroundPoint> {
 public:
  struct Spoke {
    MekTessBarre* _Bar;
    MekTessTypes::BarEnd _End;
  };

  BarsAroundPoint(MekTessBarre* start, MekTessTypes::BarEnd end) : _Start(start), _Current{start, end} {}

  Spoke operator*() const { return _Current; }
  bool operator!=(RangeEnd) const { return _Current._Bar != nullptr; }
  void operator++() {
    bool wrapped = false;
    _Current._Bar->Rotation(_Current._End, _Current._Bar, wrapped);
    if (_Current._Bar == _Start) _Current._Bar = nullptr;
    if (++_Steps > kEndlessTurn) ThrowEndlessTurn();
  }

  // No sound mesh has so many bars at one point.
  static constexpr int kEndlessTurn = 1 << 22;

 private:
  [[noreturn]] static void ThrowEndlessTurn();

  MekTessBarre* _Start;
  Spoke _Current;
  int _Steps = 0;
};

inline BarsAroundPoint MekTessBarre::BarsAround(MekTessTypes::BarEnd end) { return {this, end}; }

inline BarsAroundPoint MekTessPoint::BarsAround() const {
  const MekTessTypes::BarEnd end = _Bar ? _Bar->EndAt(this) : MekTessTypes::NeitherEnd;
  return {end == MekTessTypes::NeitherEnd ? nullptr : _Bar, end};
}

// The bars from `first` along the next links, until `first` comes back, a link is missing or, when a contour is given,
// a bar belongs to another one. The loop's body must not unlink the bar that it is at.
class BarChain : public SelfRange<BarChain> {
 public:
  explicit BarChain(MekTessBarre* first, const MekTessContour* within = nullptr)
      : _First(first), _Current(first), _Within(within) {}

  MekTessBarre* operator*() const { return _Current; }
  bool operator!=(RangeEnd) const { return _Current && (!_Within || _Current->GetContour() == _Within); }
  void operator++() {
    _Current = _Current->GetBarreSuiv();
    if (_Current == _First) _Current = nullptr;
  }

 private:
  MekTessBarre* _First;
  MekTessBarre* _Current;
  const MekTessContour* _Within;
};
