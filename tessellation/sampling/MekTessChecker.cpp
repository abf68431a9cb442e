/*
 * Gathers the sag and angle of segments into running totals and prints them. A check clears the
 * totals, walks the chain of samples and passes each pair of neighbours, with this checker, to the
 * curve's or surface's VerifySegment. Results describe the last check only.
 */
#include "tessellation/sampling/MekTessChecker.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>

#include "tessellation/core/MekTessSetSpace.h"
#include "tessellation/sampling/SamplingModes.h"
#include "tessellation/sampling/curve/MekTessCurve.h"
#include "tessellation/sampling/surface/MekTessSurface.h"

MekTessChecker::MekTessChecker(int samples) : _NumberOfSamples(samples) { Initialize(); }

void MekTessChecker::Initialize() {
  // Starts at the no-limit value so that the first sag replaces it; the maxima start at 0, as sags
  // and angles are taken to be sizes.
  _MinSag = NoLimit();
  _MaxSag = _SumOfSags = _SumOfSquareSags = _MaxAngle = 0.0;
  _NumberOfValues = 0;
}

void MekTessChecker::AddValues(double sag, double angle) {
  ++_NumberOfValues;
  _MinSag = std::min(_MinSag, sag);
  _MaxSag = std::max(_MaxSag, sag);
  _SumOfSags += sag;
  // Keeping the sum of squares gives the deviation without storing the values.
  _SumOfSquareSags += sag * sag;
  _MaxAngle = std::max(_MaxAngle, angle);
}

void MekTessChecker::CheckCurve(MekTessCurve* curve) {
  Initialize();
  if (!curve || !curve->GetFirstPoint()) return MekRIXnull();
  // A chain of one point has no segment and leaves the count at 0.
  for (const MekTessPointOnCurve* point = curve->GetFirstPoint(); point->GetNext(); point = point->GetNext())
    curve->VerifySegment(*point, *point->GetNext(), *this);
}

void MekTessChecker::CheckIsopar(MekTessIsoLine* line) {
  Initialize();
  if (!line || !line->GetSurface() || !line->GetFirstPoint()) return MekRIXnull();
  for (const MekTessPointOnSurface* point = line->GetFirstPoint(); point->GetNext(); point = point->GetNext())
    line->GetSurface()->VerifySegment(*point, *point->GetNext(), *this);
}

void MekTessChecker::Dump(int level, int indent) const { DumpStream(std::cout, level, indent); }

void MekTessChecker::DumpStream(std::ostream& stream, int level, int indent) const {
  const char* const margin = MekTessSetSpace(indent);
  if (_NumberOfValues < 1) {
    stream << margin << " MekTessChecker :: No data to display." << std::endl;
    return;
  }

  const auto column = std::setw(9);
  // Unlike a width, which lasts for one output, precision stays with the stream and has to be put
  // back.
  const std::streamsize callersPrecision = stream.precision(7);
  stream << margin << " Maximum Sag   : " << column << _MaxSag << std::endl;
  if (level >= 1) {
    const double mean = _SumOfSags / _NumberOfValues;
    // Rounding can push the difference just below 0 when all sags are alike, hence the absolute
    // value. Sags 1 and 3 give 5 - 4, so a deviation of 1.
    const double deviation = std::sqrt(std::abs(_SumOfSquareSags / _NumberOfValues - mean * mean));
    stream << margin << " Minimum Sag   : " << column << _MinSag << std::endl;
    stream << margin << " Average Sag   : " << column << mean;
    stream << "\t Number of data : " << column << _NumberOfValues << std::endl;
    stream << margin << " Std Deviation : " << column << deviation << std::endl;
  }
  stream << margin << " Maximum Angle : " << column << _MaxAngle / MekPI << " * Pi." << std::endl;
  stream.precision(callersPrecision);
}
