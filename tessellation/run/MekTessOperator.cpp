// The operator's life, input and options. OperatorRun.cpp holds the run, OperatorPhases.cpp and EdgePhase.cpp its
// phases, and OperatorResults.cpp the getters.

#include "tessellation/run/MekTessOperator.h"

#include <algorithm>
#include <utility>

#include "platform/geometry/curves/MekCurve.h"
#include "platform/geometry/surfaces/MekSurface.h"
#include "platform/system/MekInstrumentation.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/core/MekTessParamAccess.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/mesh/edge/MekTessEdge.h"
#include "tessellation/planar/MekTessInCell.h"
#include "tessellation/run/FaceRemoval.h"
#include "tessellation/run/MekTessCheckPoints.h"
#include "tessellation/sampling/MekTessBodySampler.h"

namespace {

// The only mode in which SetTessAdaptiveQuality derives a sag from the size of the body.
constexpr int kAutomaticSagMode = 2;
constexpr int kRegularizationDoctor =
    kDoctorTrianglesOnly | kDoctorRegularize | kDoctorUnversioned | kDoctorQualityMesh;

// A face that the modeller finds suspect may be absurdly large. When the sag is below a hundredth of this share of its
// diagonal, the share becomes the sag.
constexpr double kSuspectDiagonalPerSag = 1000.0;
constexpr double kSuspectSagMargin = 100.0;

// With a diagonal of 5000 the share is 5. A sag of 0.01 is 500 times smaller and becomes 5; a sag
// of 0.2 is only 25 times smaller and stays. AddFace passes the operator's parameters, so the
// change is not confined to the suspect face.
void CoarsenForSuspectFace(const MekFace& face, MekTessParameters& parameters) {
  if (!face.GetAttribute(MekRIXDiagnosisAttr::_UAID)) return;
  const double coarse = face.GetBoundingBox().Diagonal() / kSuspectDiagonalPerSag;
  const double sag = parameters.GetSag2DInForce();
  // A sag of zero is left as it is, and must not reach the division.
  if (sag != 0.0 && coarse / sag > kSuspectSagMargin) parameters.SetSag(coarse);
}

// Null is passed through as "no factory", so that callers can try one candidate after another.
MekGeoFactory* FactoryOf(const MekIRIXObject* object) { return object ? object->GetFactory() : nullptr; }

// Asks the first face, then the first curve. A face whose geometry yields no factory does not end
// the search.
MekGeoFactory* FactoryOfFirstObject(const MekTessContainer& container) {
  const auto& faces = container.GetListTessFaces();
  if (MekGeoFactory* factory = faces.empty() ? nullptr : FactoryOf(faces.front()->GetGeometry())) return factory;
  if (container.GetListTessCurves().empty()) return nullptr;
  const MekTessCurve& curve = *container.GetListTessCurves().front();
  if (const auto* edgeCurve = dynamic_cast<const MekTessEdgeCurve*>(&curve); edgeCurve && curve.IsACurve())
    return FactoryOf(edgeCurve->GetEdgeCurve());
  if (curve.IsACurve()) return FactoryOf(curve.GetCurve3D());
  // A curve that denies being a bare curve is a MekTessEdge, which makes the cast valid;
  // DiscretizeCurve relies on the same rule.
  return FactoryOf(static_cast<const MekTessEdge&>(curve).GetEdge());
}

}  // namespace

// Set once during static initialization, so a later change of the environment has no effect here.
// The value 1 keeps DimensionLimit below 2, and AddFace then takes no faces.
int MekTessOperator::MekTessMaxDimension = MekTessSwitches::ReadEnvironmentFlag("MekTessNoShading") ? 1 : 2;

// The configuration comes first because SetTessAdaptiveQuality reads it. Regularization limits the
// step by the sag found at that moment, before the adaptive mode may replace that sag.
MekTessOperator::MekTessOperator(MekTessellate* facade, MekBody* body, const MekTessSettings& settings,
                                 MekSoftwareConfiguration* configuration, const char* caller)
    : _Facade(facade), _Settings(settings), _Caller(caller ? caller : ""), _Body(body) {
  SetSoftwareConfiguration(configuration);
  SetTessRegularize(_Settings.GetTessRegularize(), nullptr);
  SetTessAdaptiveQuality(_Settings.GetTessAdaptiveQuality());
}

// The cells that carry known polylines or meshes must still exist here, as their attributes are
// taken off them. The explicit resets fix the order whatever the order of the members: container,
// sampler, and the settings of MekTessInfo last.
MekTessOperator::~MekTessOperator() {
  CleanupEdgeAttr();
  CleanupFaceAttr();
  _Container.reset();
  _BodySampler.reset();
  MekTessInfo::Reset();
}

// --- Input ---

void MekTessOperator::AddFace(MekFace* face) {
  // The face is dropped without notice. AddFaceKnown has by then already added the edges of a
  // known mesh.
  if (DimensionLimit() < 2) return;
  if (face) CoarsenForSuspectFace(*face, GetParameters());
  _Faces.push_back(face);
}

// Successive calls add to the set. An empty list changes nothing; UnsetExcludedCellsForDoYouNeed
// is what clears it. Objects that are not cells are passed over, yet the flag is set even if the
// list holds nothing else.
void MekTessOperator::SetExcludedCellsForDoYouNeed(const MekListPtrMekIRIXObject& cells) {
  if (cells.IsEmpty()) return;
  _HasExcludedCells = true;
  for (MekIRIXObject* object : cells)
    if (MekCell* cell = MekCast<MekCell>(object)) _ExcludedCells.Insert(cell, true);
}

void MekTessOperator::GetExcludedCellsForDoYouNeed(MekListPtrMekIRIXObject& cells) const {
  cells.RemoveAll();
  for (const auto& entry : _ExcludedCells) cells.Append(entry.first);
}

void MekTessOperator::UnsetExcludedCellsForDoYouNeed() {
  _HasExcludedCells = false;
  _ExcludedCells.RemoveAll();
}

// Forgets the input of the last run but keeps the options and the container, from which only the
// faces are deleted. Without a kept container it does nothing.
void MekTessOperator::ResetForLocalTessellation() {
  if (!KeepsContainer()) return;
  CleanupEdgeAttr();
  CleanupFaceAttr();
  _Vertices.clear();
  _Edges.clear();
  _Faces.clear();
  _Curves.clear();
  _Surfaces.clear();
  _Poly = nullptr;
  _Body = _AgregatingBody = nullptr;
  UnsetExcludedCellsForDoYouNeed();
  if (_Container) DeleteAllFaces(*_Container);
}

// --- Options ---

void MekTessOperator::SetSoftwareConfiguration(MekSoftwareConfiguration* configuration) {
  // Null never counts as unchanged, so MekTessInfo is told even when there was no configuration
  // before.
  if (configuration && configuration == _Configuration.Get()) return;
  _Configuration = MekRef(configuration);
  MekTessInfo::SetRIXSoftwareConfiguration(configuration);
}

// The step is only ever shortened. With a sag of 0.1 and a first parameter of 20 the longest step
// is 2: a step of 5 becomes 2, and a step of 1 stays. Whether regularization is on is read back
// from MekTessInfo, not from the argument.
void MekTessOperator::SetTessRegularize(int mode, const double* parameters) {
  MekTessInfo::SetTessRegularize(mode, parameters);
  if (MekTessInfo::TessRegularize() == kRegularizeOff) return;
  const double longestStep = GetParameters().GetSag_f_deprecated() * MekTessInfo::Get_TessRegularizeParam(0);
  if (GetParameters().GetStep_f_deprecated() > longestStep) _Settings.SetStep(longestStep);
  _Settings.SetDoctor(kRegularizationDoctor);
}

// The automatic sag needs a body, since half the diagonal of its box serves as the radius: a
// diagonal of 300 gives 150. If there is no policy, or it fails, the present sag stays.
void MekTessOperator::SetTessAdaptiveQuality(int mode) {
  MekTessInfo::SetTessAdaptiveQuality(mode);
  if (mode != kAutomaticSagMode || !_Body) return;
  const auto policy = MekCreateTessParamAccess(GetFactory(), _Configuration.Get());
  if (!policy) return;
  const float radius = static_cast<float>(_Body->GetBoundingBox().Diagonal() * 0.5);
  double sag = 0.0;
  if (MekSucceeded(policy->GetAutomaticSagValueForAdaptiveMode(radius, sag))) _Settings.SetSag(sag);
}

// Like the setters below, this hands everything on to MekTessInfo and keeps nothing in the
// operator.
void MekTessOperator::SetExternalDiscretizationFunction(MekTessCurveHook hook, void* context) {
  MekTessInfo::SetExternalDiscretizationFunction(hook, context);
}

void MekTessOperator::SetExternalSurfaceDiscretizationFunction(MekTessSurfaceHook hook, void* context) {
  MekTessInfo::SetExternalSurfaceDiscretizationFunction(hook, context);
}

void MekTessOperator::SetExternalFlipBarFunction(MekTessFlipBarHook hook, void* context) {
  MekTessInfo::SetExternalFlipBarFunction(hook, context);
}

void MekTessOperator::SetExternalCurveDiscretizer(MekTessCurveDiscretizer* discretizer) {
  MekTessInfo::SetExternalCurveDiscretizer(discretizer);
}

void MekTessOperator::SetExternalSurfaceDiscretizer(MekTessSurfaceDiscretizer* discretizer) {
  MekTessInfo::SetExternalSurfaceDiscretizer(discretizer);
}

void MekTessOperator::SetExternalSurfaceRegularizer(MekTessSurfaceRegularizer* regularizer) {
  MekTessInfo::SetExternalSurfaceRegularizer(regularizer);
}

// --- State ---

int MekTessOperator::DimensionLimit() const { return std::min(_MaxDimension, MekTessMaxDimension); }

// The candidates are asked in the order of the array, and only the first object of each list is
// tried. An empty list contributes null, which FactoryOf lets pass.
MekGeoFactory* MekTessOperator::FactoryOfInput(const std::vector<MekEdge*>& edges,
                                               const std::vector<MekFace*>& faces) const {
  const MekIRIXObject* candidates[] = {
      _Body, _Curves.empty() ? nullptr : _Curves.front().curve, _Surfaces.empty() ? nullptr : _Surfaces.front().surface,
      edges.empty() ? nullptr : edges.front(), faces.empty() ? nullptr : faces.front()};
  for (const MekIRIXObject* candidate : candidates)
    if (MekGeoFactory* factory = FactoryOf(candidate)) return factory;
  return nullptr;
}

// The container comes last: after ResetForLocalTessellation the input is gone, but the curves of a
// kept container can still lead to a factory. The answer is null when nothing does.
MekGeoFactory* MekTessOperator::GetFactory() const {
  if (MekGeoFactory* factory = FactoryOfInput(_Edges, _Faces)) return factory;
  if (MekGeoFactory* factory = _Poly ? _Poly->GetFactory() : nullptr) return factory;
  return _Container ? FactoryOfFirstObject(*_Container) : nullptr;
}

// Do not hold the pointer across SetBigBox, which replaces the container.
MekTessLoopCheck* MekTessOperator::GetTessLoopCheckObject() const {
  return _Container ? &_Container->GetLoopCheck() : nullptr;
}

void MekTessOperator::SetTolerances(std::unique_ptr<MekTessToleranceSet> tolerances) {
  _Tolerances = std::move(tolerances);
}

// Takes ownership, and destroys the container held until now.
void MekTessOperator::SetBigBox(std::unique_ptr<MekTessContainer> container) { _Container = std::move(container); }

// --- Record and replay ---

MekechExt* MekTessOperator::HasOmbrixExtension(bool create) { return _Extension.Find(create, strTessellate, this); }

// With `dispose` the operator deletes itself, so it must have been made with new, and the caller
// may not touch it afterwards.
void MekTessOperator::SetOmbrixExtension(MekechExt* extension, bool dispose) {
  _Extension.Set(extension, dispose);
  if (dispose) delete this;
}

// The order is body, bare curves, bare surfaces, faces. A body, two curves and three faces give a
// count of 6.
void MekTessOperator::FillInput(MekechAttribute* attribute) const {
  if (!attribute) return;
  std::vector<const void*> input;
  if (_Body) input.push_back(_Body);
  for (const BareCurve& bare : _Curves) input.push_back(bare.curve);
  for (const BareSurface& bare : _Surfaces) input.push_back(bare.surface);
  input.insert(input.end(), _Faces.begin(), _Faces.end());
  attribute->RecordInput({MekechSetup::kNeutralInput, static_cast<int>(input.size()), -1}, input.data());
}
