#pragma once

#include <iosfwd>

class MekTessCurve;
class MekTessIsoLine;

// Statistics on how far the segments of a discretised curve or iso line really stray from the geometry.
// A diagnostic tool for callers: meshing never makes one.
class MekTessChecker {
 public:
  // A segment of an iso line is measured at samples + 1 places.
  explicit MekTessChecker(int samples = 7);

  // Forgets the values gathered so far.
  void Initialize();
  void AddValues(double sag, double angle);

  // Both start afresh, then add one value for each segment.
  void CheckCurve(MekTessCurve* curve);
  void CheckIsopar(MekTessIsoLine* line);

  int GetNumberOfSamples() const { return _NumberOfSamples; }
  int GetNumberOfValues() const { return _NumberOfValues; }
  double GetMaxSag() const { return _MaxSag; }
  double GetMaxAngle() const { return _MaxAngle; }

  // Level 0 writes the two maxima; higher levels add the minimum, mean and deviation of the sag.
  void Dump(int level, int indent) const;
  void DumpStream(std::ostream& stream, int level, int indent) const;

 private:
  double _MinSag;
  double _MaxSag;
  double _SumOfSags;
  double _SumOfSquareSags;
  double _MaxAngle;
  int _NumberOfValues;
  int _NumberOfSamples;
};
