// The poly curve and surface of one cell for a bare sag, through the token-keyed cache of a geometry.

#include <new>

#include "platform/math/MekMathConstants.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/body/MekTessCacheEngine.h"
#include "tessellation/body/MekTessCachePolySurface.h"
#include "tessellation/body/MekTessComputePoly.h"
#include "tessellation/body/MekTessPolyLine.h"

namespace {

using Engine = MekTessCacheEngine;

// The result depends on the sag alone, so equal sags give equal parameters and can meet the same
// token in the cache.
MekTessParam ParameterForSag(float sag) {
  MekTessParam parameter;
  parameter._Mode = 0;
  parameter._OutputKind = 1;
  parameter._Sag1D = parameter._Sag2D = sag;
  // An infinite step sets no bound on the step, which leaves the sag and the angle of a quarter of
  // pi, 45 degrees, as the limits.
  parameter._Step = static_cast<float>(MekMathInfinite);
  parameter._MaxAngle = static_cast<float>(MekPI * 0.25);
  parameter._CalIsopar = 0;
  parameter._NbIsoU = 2;
  parameter._NbIsoV = 3;
  parameter._TargetLevelForMesh0 = 0;
  parameter._ModellerLevel = 0;
  return parameter;
}

// The overload of the engine is picked by the class of the geometry, tried as body, edge, then
// face. A geometry of another class gives E_FAIL and no token.
MekStatus DefineOn(MekGeometry& geometry, const MekTessParam& parameter, MekTessParamToken& token) {
  if (auto* body = MekCast<MekBody>(&geometry)) return Engine::DefineTessellationParameters(body, parameter, token);
  if (auto* edge = MekCast<MekEdge>(&geometry)) return Engine::DefineTessellationParameters(edge, parameter, token);
  if (auto* face = MekCast<MekFace>(&geometry)) return Engine::DefineTessellationParameters(face, parameter, token);
  return E_FAIL;
}

}  // namespace

// Unlike the surface below, the curve only looks a token up and defines none on the geometry.
extern "C" MekTessPolyLine* ComputePolyCurve(MekEdge* edge, MekGeometry* geometry, float sag) {
  if (!geometry || !edge) return nullptr;
  MekTessParamToken token;
  Engine::FindExistingTessParamToken(geometry, ParameterForSag(sag), token);
  MekTessEdgeDataCache* data = nullptr;
  if (MekFailed(Engine::GetTessellationData(edge, token, data)) || !data) return nullptr;
  // The adopted reference is dropped on return, after the poly line has been built from the data,
  // and also when that allocation gives null.
  const MekRef<MekTessEdgeDataCache> held = MekRef<MekTessEdgeDataCache>::Adopt(data);
  return new (std::nothrow) MekTessPolyLine(*edge, *held);
}

extern "C" MekTessCachePolySurface* ComputePolySurface(MekFace* face, MekGeometry* geometry, float sag) {
  if (!geometry || !face) return nullptr;
  const MekTessParam parameter = ParameterForSag(sag);
  MekTessParamToken token;
  Engine::FindExistingTessParamToken(geometry, parameter, token);
  // Parameters are defined only when the lookup left the token cleared, so a later call can find
  // them. Lookup and definition must get the same parameter object values.
  if (token.IsCleared() && MekFailed(DefineOn(*geometry, parameter, token))) return nullptr;
  MekTessFaceDataCache* data = nullptr;
  if (MekFailed(Engine::GetTessellationData(face, token, data)) || !data) return nullptr;
  const MekRef<MekTessFaceDataCache> held = MekRef<MekTessFaceDataCache>::Adopt(data);
  return new (std::nothrow) MekTessCachePolySurface(*face, 1, *held);
}
