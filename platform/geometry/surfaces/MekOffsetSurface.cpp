// With n = Su x Sv of the basis and l its length, the unit normal N follows from l N = n, and its derivatives from the
// product rule. Those of order k need the basis to order k + 1.

#include "platform/geometry/surfaces/MekOffsetSurface.h"

#include "platform/system/MekError.h"

namespace {

// At a pole of the basis, the derivatives are taken this fraction of the limits away from it.
constexpr double kStepAside = 1e-3;

// Fills the derivatives of order 1 up to the given order, which is at most 2.
void DeriveNormal(const MekSurDerivatives& s, int order, MekSurDerivatives& normal) {
  const MekMathVector n = Cross(s._Su, s._Sv);
  const double inverse = n.SquareNorm() > 0 ? 1 / n.Norm() : 0;
  const MekMathVector unit = n * inverse;
  const MekMathVector nu = Cross(s._Suu, s._Sv) + Cross(s._Su, s._Suv);
  const MekMathVector nv = Cross(s._Suv, s._Sv) + Cross(s._Su, s._Svv);
  const double lu = Dot(unit, nu), lv = Dot(unit, nv);
  normal._Su = (nu - lu * unit) * inverse;
  normal._Sv = (nv - lv * unit) * inverse;
  if (order < 2) return;
  const MekMathVector nuu = Cross(s._Suuu, s._Sv) + 2 * Cross(s._Suu, s._Suv) + Cross(s._Su, s._Suuv);
  const MekMathVector nuv = Cross(s._Suuv, s._Sv) + Cross(s._Suu, s._Svv) + Cross(s._Su, s._Suvv);
  const MekMathVector nvv = Cross(s._Suvv, s._Sv) + 2 * Cross(s._Suv, s._Svv) + Cross(s._Su, s._Svvv);
  const double luu = Dot(normal._Su, nu) + Dot(unit, nuu);
  const double luv = Dot(normal._Sv, nu) + Dot(unit, nuv);
  const double lvv = Dot(normal._Sv, nv) + Dot(unit, nvv);
  normal._Suu = (nuu - luu * unit - 2 * lu * normal._Su) * inverse;
  normal._Suv = (nuv - luv * unit - lu * normal._Sv - lv * normal._Su) * inverse;
  normal._Svv = (nvv - lvv * unit - 2 * lv * normal._Sv) * inverse;
}

}  // namespace

MekOffsetSurface::MekOffsetSurface(MekSurface& basis, double offset) : _Basis(&basis), _Offset(offset) {
  if (const auto* inner = MekCast<MekOffsetSurface>(&basis)) {
    _Basis = inner->_Basis;
    _Offset += inner->_Offset;
  }
  SetKnotVectors(basis.GetKnotVectorU(), basis.GetKnotVectorV());
  SetLimits(basis.GetLimits());
}

void MekOffsetSurface::Derive(double u, double v, int order, MekSurDerivatives& s) const {
  if (order > 2) MekError::Throw(MekRIXInputError("NoThirdDerivativeOfOffset", "MekGeometry"));
  u = OnPatchInUseU(u);
  v = OnPatchInUseV(v);
  _Basis->Derive(u, v, order + 1, s);
  const MekMathVector position = s._S + _Offset * _Basis->NormalAt(u, v, s);
  if (order >= 1 && IsNearlySingular(s)) {
    const MekMathVector2D move = kStepAside * MoveOffSingularity(u, v, s);
    _Basis->Derive(u + move[0], v + move[1], order + 1, s);
  }
  s._S = position;
  if (order < 1) return;

  MekSurDerivatives normal;
  DeriveNormal(s, order, normal);
  s._Su += _Offset * normal._Su;
  s._Sv += _Offset * normal._Sv;
  s._Suu += _Offset * normal._Suu;
  s._Suv += _Offset * normal._Suv;
  s._Svv += _Offset * normal._Svv;
}
