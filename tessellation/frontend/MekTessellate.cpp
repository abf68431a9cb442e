/*
 * Stands in front of an operator that does the meshing, and decides which kind of operator that
 * is. The constructor picks one from the body; without a body it starts with the general one, and
 * ChooseOperator may replace it when the first body, edge or face arrives. The public calls then
 * forward to the operator after HasOperator has confirmed that there is one, since
 * SetOmbrixExtension can take it away. Input and options live in the operator and not in the
 * facade, so a replacement loses what was set before.
 */
#include "tessellation/frontend/MekTessellate.h"

#include <utility>

#include "platform/system/MekReports.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/core/MekTessSwitches.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/run/MekTessOperatorForPoly.h"

namespace {

// Read once, when the static objects are initialized, so a later change of the environment has no
// effect. With 0 nothing is forced.
const int forcedRegularization = MekTessSwitches::ReadEnvironmentInteger("TESS_REGULARIZE", 0);

// Polyhedral geometry is handed on as it is, so any valid sag serves.
constexpr double kPolyhedralSag = 0.2;

// One overload for each type that ChooseOperator is used with, because each has its own constant
// for the polyhedral kind.
bool IsPolyhedral(const MekBody& body) { return body.GetImplementationType() == MekPolyBodyImplementation; }
bool IsPolyhedral(const MekEdge& edge) { return edge.GetImplementationType() == MekPolyEdgeImplementation; }
bool IsPolyhedral(const MekFace& face) { return face.GetImplementationType() == MekPolyFaceImplementation; }

}  // namespace

// A body settles the kind of operator at once. Without one the general operator is only
// provisional, and _IsOperatorChosen stays false so that ChooseOperator can still replace it. The
// forced regularization is applied to the general operator alone, and a later SetTessRegularize
// goes to the same operator.
MekTessellate::MekTessellate(MekBody* body, const MekTessSettings& settings, MekSoftwareConfiguration* configuration,
                             const char* caller)
    : _IsOperatorChosen(body != nullptr) {
  if (body && IsPolyhedral(*body)) {
    _Operator = std::make_unique<MekTessOperatorForPoly>(this, body, settings, configuration, caller);
    return;
  }
  _Operator = std::make_unique<MekTessOperator>(this, body, settings, configuration, caller);
  if (forcedRegularization != 0) _Operator->SetTessRegularize(forcedRegularization, nullptr);
}

// The operator is a member and so is deleted after this body has run. Its link to the facade is
// cleared first, so that it does not keep a pointer to an object that is being destroyed. There is
// nothing to unlink once the operator has been disposed of.
MekTessellate::~MekTessellate() {
  if (!_Operator) return;
  if (_Operator->GetFacade() != this) MekRIXnull();
  _Operator->SetFacade(nullptr);
}

bool MekTessellate::HasOperator() const {
  if (!_Operator) MekRIXnull();
  return _Operator != nullptr;
}

// Acts on the first object that is not null, and afterwards does nothing. Polyhedral geometry
// replaces the provisional operator, while exact geometry keeps it along with its options. Callers
// must come here before they forward their object, or it would go to the operator about to be
// deleted.
template <class Object>
void MekTessellate::ChooseOperator(const Object* object) {
  if (_IsOperatorChosen || !object || !_Operator) return;
  if (IsPolyhedral(*object)) {
    // Made before the old operator is let go, because the name of the caller is read from that
    // one. It is the only thing carried over.
    auto polyhedral = std::make_unique<MekTessOperatorForPoly>(this, nullptr, MekTessSettings(kPolyhedralSag), nullptr,
                                                               _Operator->GetCaller().c_str());
    _Operator->SetFacade(nullptr);
    _Operator = std::move(polyhedral);
  }
  // Set in both cases, so a polyhedral face that follows an exact one does not change the
  // operator.
  _IsOperatorChosen = true;
}

// A null body chooses nothing but is still passed on.
void MekTessellate::SetBody(MekBody* body) {
  ChooseOperator(body);
  if (HasOperator()) _Operator->SetBody(body);
}

// Settles on the present operator without looking at the kind of the body, so faces added
// afterwards no longer change it.
void MekTessellate::SetAgregatingBodyForIndividualFaces(MekBody* body) {
  if (body) _IsOperatorChosen = true;
  if (HasOperator()) _Operator->SetAgregatingBodyForIndividualFaces(body);
}

void MekTessellate::AddEdge(MekEdge* edge) {
  ChooseOperator(edge);
  if (HasOperator()) _Operator->AddEdge(edge);
}

void MekTessellate::AddFace(MekFace* face) {
  ChooseOperator(face);
  if (HasOperator()) _Operator->AddFace(face);
}

void MekTessellate::AddEdgeKnown(MekEdge* edge, MekTessEdgeQueryInterface* query) {
  ChooseOperator(edge);
  if (HasOperator()) _Operator->AddEdgeKnown(edge, query);
}

void MekTessellate::AddFaceKnown(MekFace* face, MekTessFaceQueryInterface* query) {
  ChooseOperator(face);
  if (HasOperator()) _Operator->AddFaceKnown(face, query);
}

// Curves and surfaces are not tested for a polyhedral kind: the first one that is not null settles
// on the present operator.
void MekTessellate::AddCurve(MekCurve* curve, const MekCrvLimits& limits) {
  if (curve) _IsOperatorChosen = true;
  if (HasOperator()) _Operator->AddCurve(curve, limits);
}

void MekTessellate::AddSurface(MekSurface* surface, const MekSurLimits& limits) {
  if (surface) _IsOperatorChosen = true;
  if (HasOperator()) _Operator->AddSurface(surface, limits);
}

// Does not settle the choice, so a polyhedral body, edge or face given later still replaces the
// operator that received this polygon. Give such geometry first.
void MekTessellate::SetPoly(MekTessInCell* polygon) {
  if (HasOperator()) _Operator->SetPoly(polygon);
}

void MekTessellate::SetExcludedCellsForDoYouNeed(const MekListPtrMekIRIXObject& cells) {
  if (HasOperator()) _Operator->SetExcludedCellsForDoYouNeed(cells);
}

// Without an operator the list is left as it was.
void MekTessellate::GetExcludedCellsForDoYouNeed(MekListPtrMekIRIXObject& cells) const {
  if (HasOperator()) _Operator->GetExcludedCellsForDoYouNeed(cells);
}

bool MekTessellate::IsExcludedCellsForDoYouNeed() const {
  return HasOperator() && _Operator->IsExcludedCellsForDoYouNeed();
}

void MekTessellate::UnsetExcludedCellsForDoYouNeed() {
  if (HasOperator()) _Operator->UnsetExcludedCellsForDoYouNeed();
}

void MekTessellate::ResetForLocalTessellation() {
  if (HasOperator()) _Operator->ResetForLocalTessellation();
}

void MekTessellate::SetStep(double step) {
  if (HasOperator()) _Operator->SetStep(step);
}

void MekTessellate::SetOutputMode(MekTessOutputMode mode) {
  if (HasOperator()) _Operator->SetOutputMode(mode);
}

void MekTessellate::SetIncrMode(MekTessIncrMode mode) {
  if (HasOperator()) _Operator->SetIncrMode(mode);
}

void MekTessellate::SetMaxDim(int dimension) {
  if (HasOperator()) _Operator->SetMaxDim(dimension);
}

void MekTessellate::PetiteSag() {
  if (HasOperator()) _Operator->PetiteSag();
}

void MekTessellate::SetTessRegularize(int mode, const double* parameters) {
  if (HasOperator()) _Operator->SetTessRegularize(mode, parameters);
}

void MekTessellate::SetTessAdaptiveQuality(int mode) {
  if (HasOperator()) _Operator->SetTessAdaptiveQuality(mode);
}

void MekTessellate::SetExternalCurveDiscretizer(MekTessCurveDiscretizer* discretizer) {
  if (HasOperator()) _Operator->SetExternalCurveDiscretizer(discretizer);
}

void MekTessellate::SetExternalSurfaceDiscretizer(MekTessSurfaceDiscretizer* discretizer) {
  if (HasOperator()) _Operator->SetExternalSurfaceDiscretizer(discretizer);
}

void MekTessellate::SetExternalSurfaceRegularizer(MekTessSurfaceRegularizer* regularizer) {
  if (HasOperator()) _Operator->SetExternalSurfaceRegularizer(regularizer);
}

void MekTessellate::SetExternalDiscretizationFunction(MekTessCurveHook hook, void* context) {
  if (HasOperator()) _Operator->SetExternalDiscretizationFunction(hook, context);
}

void MekTessellate::SetExternalSurfaceDiscretizationFunction(MekTessSurfaceHook hook, void* context) {
  if (HasOperator()) _Operator->SetExternalSurfaceDiscretizationFunction(hook, context);
}

void MekTessellate::SetExternalFlipBarFunction(MekTessFlipBarHook hook, void* context) {
  if (HasOperator()) _Operator->SetExternalFlipBarFunction(hook, context);
}

MekTessDiagnostic MekTessellate::Run(MekTessStore& store) {
  return HasOperator() ? _Operator->Run(store) : MekTessDiagnosticFailed;
}

MekTessDiagnostic MekTessellate::RunPoly(MekTessStore& store) {
  return HasOperator() ? _Operator->RunPoly(store) : MekTessDiagnosticFailed;
}

// Failed also stands for a missing operator, here as in the runs and the requests for results, so
// the answer alone does not tell the two apart.
MekTessDiagnostic MekTessellate::GetLastResultOfRun() const {
  return HasOperator() ? _Operator->GetLastResultOfRun() : MekTessDiagnosticFailed;
}

MekTessDiagnostic MekTessellate::GetVertices(MekTessStore& store) {
  return HasOperator() ? _Operator->GetVertices(store) : MekTessDiagnosticFailed;
}

MekTessDiagnostic MekTessellate::GetVertex(MekVertex* vertex, MekTessStore& store) {
  return HasOperator() ? _Operator->GetVertex(vertex, store) : MekTessDiagnosticFailed;
}

MekTessDiagnostic MekTessellate::GetEdges(MekTessStore& store) {
  return HasOperator() ? _Operator->GetEdges(store) : MekTessDiagnosticFailed;
}

MekTessDiagnostic MekTessellate::GetEdge(MekEdge* edge, MekTessStore& store) {
  return HasOperator() ? _Operator->GetEdge(edge, store) : MekTessDiagnosticFailed;
}

MekTessDiagnostic MekTessellate::GetEdge(MekCurve* curve, MekTessStore& store) {
  return HasOperator() ? _Operator->GetEdge(curve, store) : MekTessDiagnosticFailed;
}

MekTessDiagnostic MekTessellate::GetFaces(MekTessStore& store) {
  return HasOperator() ? _Operator->GetFaces(store, nullptr) : MekTessDiagnosticFailed;
}

MekTessDiagnostic MekTessellate::GetFace(MekFace* face, MekTessStore& store) {
  return HasOperator() ? _Operator->GetFace(face, store) : MekTessDiagnosticFailed;
}

MekTessDiagnostic MekTessellate::GetFace(MekSurface* surface, MekTessStore& store) {
  return HasOperator() ? _Operator->GetFace(surface, store) : MekTessDiagnosticFailed;
}

MekTessDiagnostic MekTessellate::GetFace(MekTessInFaceSurfacePoly* polygon, MekTessStore& store) {
  return HasOperator() ? _Operator->GetFace(polygon, store) : MekTessDiagnosticFailed;
}

MekTessDiagnostic MekTessellate::GetSurfaces(MekTessStore& store) {
  return HasOperator() ? _Operator->GetSurfaces(store) : MekTessDiagnosticFailed;
}

MekTessDiagnostic MekTessellate::GetPoints(MekTessStore& store) {
  return HasOperator() ? _Operator->GetPoints(store) : MekTessDiagnosticFailed;
}

MekechExt* MekTessellate::HasOmbrixExtension(bool create) {
  return HasOperator() ? _Operator->HasOmbrixExtension(create) : nullptr;
}

// With `dispose`, release() empties _Operator before the call, so that the destructor does not
// delete the operator a second time. From then on HasOperator answers false. Without it, get()
// leaves the ownership here.
void MekTessellate::SetOmbrixExtension(MekechExt* extension, bool dispose) {
  if (!HasOperator()) return;
  // An operator that is told to dispose deletes itself.
  (dispose ? _Operator.release() : _Operator.get())->SetOmbrixExtension(extension, dispose);
}

// Goes straight to the operator without asking HasOperator, so it must not be called once the
// operator has been disposed of. The same holds for SetBigBox.
void MekTessellate::SetTolerances(std::unique_ptr<MekTessToleranceSet> tolerances) {
  _Operator->SetTolerances(std::move(tolerances));
}

void MekTessellate::SetBigBox(std::unique_ptr<MekTessContainer> container) {
  _Operator->SetBigBox(std::move(container));
}
