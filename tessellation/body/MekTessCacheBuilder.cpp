#include "tessellation/body/MekTessCacheBuilder.h"

// The tessellation step of a cache builder: the token's parameter gives the settings, a facade without body takes the
// request's faces (the ones with a reference mesh as known faces, in the incremental mode that keeps their points)
// and its wire edges, and a cache store receives the results.
//
// The step stops at the first failure: a facade that cannot be made or a missing reference mesh leaves nothing to
// run, and a run that fails, a store that refused a result or a modeller error in between fail the whole step, so
// that the builder files nothing. Running out of memory is no failure of the step: it reaches the caller.

#include <algorithm>
#include <memory>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/model/MekTessCacheEngineBase.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/system/MekError.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/body/MekTessCacheStore.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/sampling/known/MekTessFaceCacheInterface.h"

namespace {

enum Mode : int { kDefaultSizes = 1, kSizesOfCell = 2, kSizesOfPlanarCell = 3, kMesh0 = 4 };

constexpr double kPiBy8 = 0.39269908169872414;

class TokenRegistry : private MekTessCacheEngineBase {
 public:
  using MekTessCacheEngineBase::__GetTessParamForGivenToken;
};

bool IsPlane(const MekSurface* surface) {
  return surface && (surface->IsATypeOf(MekPlaneType) || surface->GetUnderlyingSurface()->IsATypeOf(MekPlaneType));
}

bool IsStraight(const MekEdge& edge) {
  const MekEdgeCurve* curve = edge.GetCurve();
  return !curve || curve->GetReferenceCurve()->IsATypeOf(MekLineType);
}

// Whether the cell's faces all lie on planes and its edges all run straight; cells without geometry do not count.
bool IsPlanarCell(const MekCell& cell) {
  if (const auto* edge = MekCast<MekEdge>(&cell)) return IsStraight(*edge);
  const auto* face = MekCast<MekFace>(&cell);
  if (!face) return false;
  if (face->GetSurface() && !IsPlane(face->GetSurface())) return false;
  for (const auto& [domain, location] : face->GetBoundaries())
    if (domain->GetDimension() == 1)
      for (const auto& [bounding, sense] : domain->GetCells())
        if (const auto* edge = MekCast<MekEdge>(bounding); edge && !IsStraight(*edge)) return false;
  return true;
}

// The request's one cell, whose size the relative modes take: its one face to mesh or, when it meshes no face, its
// one edge; null for any larger request.
MekCell* SingleCellOf(const MekTessCacheBuilderBase& builder) {
  if (builder.GetCells().Size() == 1) return builder.GetCells()[1];
  if (builder.GetCells().IsEmpty() && builder.GetEdgesToTessellate().Size() == 1)
    return builder.GetEdgesToTessellate()[1];
  return nullptr;
}

MekTessOutputMode OutputModeOf(int outputKind) {
  switch (outputKind) {
    case 2: return MekTessOutputTriangles;
    case 3: return MekTessOutputStripes;
    default: return MekTessOutputAll;
  }
}

}  // namespace

MekTessCacheBuilder::MekTessCacheBuilder(MekBody* body, const MekTessParamToken& token,
                                         const MekTessParamTokenList* referenceTokens,
                                         MekTessCurveDiscretizer* curveDiscretizer,
                                         MekTessSurfaceDiscretizer* surfaceDiscretizer,
                                         MekTessSurfaceRegularizer* surfaceRegularizer, unsigned char noEdgeData,
                                         unsigned char noFaceData)
    : MekTessCacheBuilderBase(body, token, referenceTokens, noEdgeData, noFaceData),
      _CurveDiscretizer(curveDiscretizer),
      _SurfaceDiscretizer(surfaceDiscretizer),
      _SurfaceRegularizer(surfaceRegularizer) {}

MekTessCacheBuilder::MekTessCacheBuilder(MekCell* cell, const MekTessParamToken& token)
    : MekTessCacheBuilderBase(cell, token) {}

void MekTessCacheBuilder::SetFaceList(const MekListPtrMekFace& faces) {
  _Faces.RemoveAll();
  _Faces.Append(faces);
}

MekStatus MekTessCacheBuilder::ComputeSizes(const MekTessParam& parameter, const MekCell* singleCell, Sizes& sizes) {
  sizes = {};
  const int mode = parameter._Mode;
  if (mode == kDefaultSizes) {
    sizes = {0.2, 0.2, MekMathInfinite, MekPIBY4, MekTessOutputAll};
    return S_OK;
  }
  if (mode != kSizesOfCell && mode != kSizesOfPlanarCell) {
    sizes = {parameter._Sag1D, parameter._Sag2D, parameter._Step, parameter._MaxAngle,
             OutputModeOf(parameter._OutputKind)};
    return S_OK;
  }
  const MekGeoFactory* factory = singleCell ? singleCell->GetFactory() : nullptr;
  if (!factory) return E_FAIL;
  const MekTolerance& tolerance = factory->GetTolerance();
  if (mode == kSizesOfPlanarCell && IsPlanarCell(*singleCell)) {
    sizes._Sag1D = tolerance.GetResolution();
    sizes._Step = MekMathInfinite;
    sizes._MaxAngle = tolerance.GetAngleTolerance();
  } else {
    const double diagonal = singleCell->GetBoundingBox().Diagonal();
    sizes._Sag1D = diagonal / 200.0;
    sizes._Step = mode == kSizesOfCell ? diagonal * 0.25 : MekMathInfinite;
    sizes._MaxAngle = kPiBy8;
  }
  sizes._MaxAngle =
      std::clamp(sizes._MaxAngle, MekTessSettings::GetDefaultMaxAngleMin(), MekTessSettings::GetDefaultMaxAngleMax());
  const double floor = 10 * tolerance.GetResolution();
  sizes._Sag1D = std::max(sizes._Sag1D, floor);
  sizes._Step = std::max(sizes._Step, floor);
  sizes._Sag2D = sizes._Sag1D;
  sizes._OutputMode = MekTessOutputTriangles;
  return S_OK;
}

// One pass of the step, with the facade it runs.
class MekTessCacheBuilder::Step {
 public:
  Step(MekTessCacheBuilder& builder, const MekTessParam& parameter) : _Builder(builder), _Parameter(parameter) {}

  // Settings and facade, the discretizers of a mesh-0 run, the faces to mesh, the known faces with their reference
  // meshes, the wire edges, then the run and its deliveries into the store; false at the first failure.
  bool Run(const Sizes& sizes) {
    MekTessSettings settings = MakeSettings(sizes);
    if (!MakeFacade(settings)) return false;
    if (_Parameter._Mode == kMesh0) {
      _Facade->SetExternalCurveDiscretizer(_Builder._CurveDiscretizer);
      _Facade->SetExternalSurfaceDiscretizer(_Builder._SurfaceDiscretizer);
      _Facade->SetExternalSurfaceRegularizer(_Builder._SurfaceRegularizer);
    }
    if (!_Builder.GetReferenceCells().IsEmpty()) _Facade->SetIncrMode(MekTessIncrPropagate);
    AddFaces();
    if (!AddKnownFaces()) return false;
    for (MekEdge* edge : _Builder.GetEdgesToTessellate())
      if (edge) _Facade->AddEdge(edge);
    _Facade->SetOutputMode(sizes._OutputMode);
    return Deliver();
  }

 private:
  MekTessSettings MakeSettings(const Sizes& sizes) const {
    MekTessSettings settings(sizes._Sag2D, sizes._Step, sizes._MaxAngle, 0, 2, 3, "Tessellation");
    settings.SetSag1D(sizes._Sag1D);
    settings.SetSag2D(sizes._Sag2D);
    settings.SetCalIsopare(_Parameter._CalIsopar);
    settings.SetNbIsoU(_Parameter._NbIsoU);
    settings.SetNbIsoV(_Parameter._NbIsoV);
    if (_Parameter._Mode == kMesh0) {
      settings.SetTargetSagForMesh0(_Parameter._Sag2D);
      settings.SetTargetRefinementLevelForMesh0(_Parameter._TargetLevelForMesh0);
      settings.SetDoctor(10);
    }
    return settings;
  }

  // A facade that cannot be made is a failure of the step, not of the caller.
  bool MakeFacade(const MekTessSettings& settings) {
    MekRef<MekSoftwareConfiguration> configuration;
    if (_Parameter._ModellerLevel > 0)
      configuration = MekRef<MekSoftwareConfiguration>::Adopt(GetRIXSoftwareConfiguration(_Parameter._ModellerLevel));
    try {
      _Facade.reset(new MekTessellate(nullptr, settings, configuration.Get(), "Tessellation"));
    } catch (const MekRIXNoMoreMemoryError&) {
      return false;
    }
    return true;
  }

  void AddFaces() {
    if (!_Builder._Faces.IsEmpty()) {
      for (MekFace* face : _Builder._Faces) _Facade->AddFace(face);
      return;
    }
    for (MekCell* cell : _Builder.GetCells())
      if (auto* face = MekCast<MekFace>(cell)) _Facade->AddFace(face);
  }

  bool AddKnownFaces() {
    for (MekCell* cell : _Builder.GetReferenceCells()) {
      const MekTessDataCache* reference = nullptr;
      auto* face = MekCast<MekFace>(cell);
      if (!face || _Builder.GetRefMesh(cell, reference) != S_OK || !reference) return false;
      _Facade->AddFaceKnown(face,
                            new MekTessFaceCacheInterface(*face, *static_cast<const MekTessFaceDataCache*>(reference)));
    }
    return true;
  }

  // The run and its two deliveries; the store's ok byte has the last word.
  bool Deliver() {
    MekTessCacheStore store(_Builder);
    if (!_Builder._Faces.IsEmpty()) store.SetFaceList(_Builder._Faces);
    if (_Facade->Run(store) == MekTessDiagnosticFailed) return false;
    if (!_Builder.GetNoFaceDataByte() && _Facade->GetFaces(store) == MekTessDiagnosticFailed) return false;
    if (_Facade->GetEdges(store) == MekTessDiagnosticFailed) return false;
    return store.IsOk();
  }

  MekTessCacheBuilder& _Builder;
  const MekTessParam& _Parameter;
  std::unique_ptr<MekTessellate> _Facade;
};

MekStatus MekTessCacheBuilder::TessellationStep() {
  MekCell* singleCell = SingleCellOf(*this);
  MekTessParam parameter;
  if (MekFailed(TokenRegistry::__GetTessParamForGivenToken(GetToken(), parameter))) return E_FAIL;
  try {
    // The settings refuse a sag that is not positive by an error, which fails the step as any modeller error does.
    Sizes sizes;
    _Ok = MekSucceeded(ComputeSizes(parameter, singleCell, sizes)) && Step(*this, parameter).Run(sizes);
  } catch (const MekError& error) {
    if (MekRIXIsANoMoreMemoryError(error)) throw;
    _Ok = false;
  }
  return _Ok ? S_OK : E_FAIL;
}
