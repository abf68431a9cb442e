#pragma once

class MekRIXOutput;

// The tolerances of one run. The confusion distance and the step along curves hold for the whole run; each face keeps
// a copy whose step in (u, v) is that of its own surface (MekTessFace::InitTolUv).
class MekTessToleranceSet {
 public:
  explicit MekTessToleranceSet(double length) : _ConfusionSpace(length), _MinDeltaW(length), _MinDeltaUV(length) {}

  // The smallest sag that a resolution admits.
  static double SmallestSag(double resolution, bool smallSag) { return smallSag ? resolution * 0.09 : resolution; }

  // The set of a run: the model's resolution, divided by ten until the sag is at least nine times as large. A sag
  // below the smallest one leaves the resolution as it is, for the run's input check to refuse.
  static MekTessToleranceSet ForSag(double resolution, double sag, bool smallSag) {
    if (sag >= SmallestSag(resolution, smallSag))
      while (9.0 * resolution > sag) resolution *= 0.1;
    return MekTessToleranceSet(resolution);
  }

  // The distance under which two points in space are one.
  double GetConfusionSpace() const { return _ConfusionSpace; }
  double GetSquareConfusionSpace() const { return _ConfusionSpace * _ConfusionSpace; }
  // The smallest parameter steps along a curve and on a surface.
  double GetMinDeltaW() const { return _MinDeltaW; }
  double GetMinDeltaUV() const { return _MinDeltaUV; }
  double GetSquareMinDeltaUV() const { return _MinDeltaUV * _MinDeltaUV; }

  // Ignores a step that is not positive.
  void SetMinDeltaUV(double step) {
    if (step > 0.0) _MinDeltaUV = step;
  }

  void Dump(int, int) const {}
  void DumpStream(MekRIXOutput&, int, int) const {}

 private:
  double _ConfusionSpace;
  double _MinDeltaW;
  double _MinDeltaUV;
};
