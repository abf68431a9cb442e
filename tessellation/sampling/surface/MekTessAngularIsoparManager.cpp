/*
 * Builds the first iso line of a direction in full and makes the later ones as copies of it, which
 * spares them the search for points. The first line starts from the profile's knots, and on
 * surfaces tabulated with NURBS its short, sharply turning arcs are cut in pieces beforehand. The
 * line that was built in full is remembered by a plain pointer, so ForgetLines must be called
 * before that line goes away. A change of direction makes the next line the new model.
 */
#include "tessellation/sampling/surface/MekTessAngularIsoparManager.h"

#include <algorithm>

#include "tessellation/sampling/surface/MekTessSurface.h"

namespace {

// An arc this many times shorter than the mean one, and that turns by more than this angle, is cut in pieces.
constexpr double kShortArcRatio = 10;
constexpr double kSharpTurn = 0.3;
constexpr int kPiecesOfSharpArc = 6;

}  // namespace

MekTessIsoLine* MekTessAngularIsoparManager::CreateIsopar(double parameter, MekTessIsoLine* previous,
                                                          MekTessIsoLine* next, bool gridEnds,
                                                          std::span<const double> /*specific*/) {
  MekTessIsoLine& line = CreateEmptyLine(parameter, previous, next);
  // A copy takes the point types of the model, so gridEnds has no effect on it.
  if (_Model && _Model->GetDirection() == _Direction) {
    line.Duplicate(*_Model);
  } else {
    DiscretizeModel(line, gridEnds);
    _Model = &line;
  }
  return &line;
}

void MekTessAngularIsoparManager::DiscretizeModel(MekTessIsoLine& line, bool gridEnds) const {
  const int count = std::max(_Surface.GetNbInitTab(), DefaultNumberOfPoints());
  // A line of constant U runs along V, so it needs the knots of V, and the other way round.
  const std::span<const double> knots =
      _Direction == MekIsoParamU ? _Surface.GetParamOfArcV() : _Surface.GetParamOfArcU();
  // The emptiness test must come first, as SubdivideSharpArcs reads the first and last knot. Its
  // vector is a temporary that lives until Discretize returns.
  if (!knots.empty() && _Surface.IsTabulatedWithNurbs())
    line.Discretize(gridEnds, _Surface.GetNbPtsGarde(), count, SubdivideSharpArcs(knots));
  else
    line.Discretize(gridEnds, _Surface.GetNbPtsGarde(), count, knots);
}

std::vector<double> MekTessAngularIsoparManager::SubdivideSharpArcs(std::span<const double> knots) const {
  const double meanLength = (knots.back() - knots.front()) / static_cast<double>(knots.size());
  const auto isSharp = [&](double start, double end) {
    // The length is tested before the tangents, so the surface is evaluated just for the few short
    // arcs.
    if (meanLength / (end - start) <= kShortArcRatio) return false;
    MekMathVector startTangent, endTangent;
    _Surface.GetTangentesExtremite(start, end, startTangent, endTangent);
    return startTangent.GetAngleTo(endTangent) > kSharpTurn;
  };
  // The knots themselves all stay, in order. A sharp arc from 2.0 to 2.6 adds 2.1, 2.2, 2.3, 2.4
  // and 2.5 before its end.
  std::vector<double> values{knots.front()};
  for (std::size_t index = 1; index < knots.size(); ++index) {
    const double start = knots[index - 1], end = knots[index];
    if (isSharp(start, end))
      for (int piece = 1; piece < kPiecesOfSharpArc; ++piece)
        values.push_back(start + piece * (end - start) / kPiecesOfSharpArc);
    values.push_back(end);
  }
  return values;
}
