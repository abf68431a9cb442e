#pragma once

#include <cstddef>
#include <span>

#include "platform/geometry/curves/MekPLine.h"

// The knot lines of a surface that a p-line crosses when it runs along an iso line.
class KnotCrossings {
 public:
  KnotCrossings(const MekPLine& line, const MekSurface& surface)
      : _Line(line), _RunsAlongV(line.GetIsoFlags() & MekIsoParamU) {
    if (line.GetIsoFlags() != MekIsoParamNone)
      _Knots = _RunsAlongV ? surface.GetKnotVectorV() : surface.GetKnotVectorU();
  }

  // False for a slanted line, and for one that runs in a direction without knots.
  bool Exist() const { return _Knots != nullptr; }
  bool HasSingleArc() const { return _Knots->GetNumberOfArcs() < 2; }

  // Gives the line's parameter at each knot to visit, until that answers false. They come in the order in which the
  // line meets them on its way from one parameter to the other.
  template <class Visit>
  void Walk(const MekCrvParam& from, const MekCrvParam& to, Visit visit) const {
    const double origin = RunningCoordinate(from);
    const double travel = RunningCoordinate(to) - origin;
    if (travel == 0) return;
    const double ratio = (to - from) / travel;
    const std::span<const double> knots = _Knots->GetKnots();
    for (std::size_t rank = 0; rank < knots.size(); ++rank) {
      const double knot = knots[travel > 0 ? rank : knots.size() - 1 - rank];
      if (!visit((knot - origin) * ratio + from.GetParam())) return;
    }
  }

 private:
  double RunningCoordinate(const MekCrvParam& parameter) const {
    const MekSurParam uv = _Line.EvalParamOnSurface(parameter);
    return _RunsAlongV ? uv.GetParamV() : uv.GetParamU();
  }

  const MekPLine& _Line;
  bool _RunsAlongV;
  const MekKnotVector* _Knots = nullptr;
};

// Whether what underlies the surface has knots in either direction.
inline bool HasKnots(const MekSurface& surface) {
  const MekSurface* base = surface.GetUnderlyingSurface();
  return base->GetKnotVectorU() || base->GetKnotVectorV();
}
