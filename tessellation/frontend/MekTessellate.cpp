#include "tessellation/frontend/MekTessellate.h"

#include <utility>

#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/core/MekTessSwitches.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/run/MekTessOperatorForPoly.h"

namespace {

const int forcedRegularization = MekTessSwitches::ReadEnvironmentInteger("TESS_REGULARIZE", 0);

// Polyhedral geometry is handed on as it is, so any valid sag serves.
constexpr double kPolyhedralSag = 0.2;

bool IsPolyhedral(const MekBody& body) { return body.GetImplementationType() == MekPolyBodyImplementation; }
bool IsPolyhedral(const MekEdge& edge) { return edge.GetImplementationType() == MekPolyEdgeImplementation; }
bool IsPolyhedral(const MekFace& face) { return face.GetImplementationType() == MekPolyFaceImplementation; }

}  // namespace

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

MekTessellate::~MekTessellate() {
  if (!_Operator) return;
  if (_Operator->GetFacade() != this) MekRIXnull();
  _Operator->SetFacade(nullptr);
}

template <class Object>
void MekTessellate::ChooseOperator(const Object* object) {
  if (_IsOperatorChosen || !object) return;
  if (IsPolyhedral(*object)) {
    auto polyhedral = std::make_unique<MekTessOperatorForPoly>(this, nullptr, MekTessSettings(kPolyhedralSag), nullptr,
                                                               _Operator->GetCaller().c_str());
    _Operator->SetFacade(nullptr);
    _Operator = std::move(polyhedral);
  }
  _IsOperatorChosen = true;
}

void MekTessellate::SetBody(MekBody* body) {
  ChooseOperator(body);
  _Operator->SetBody(body);
}

void MekTessellate::SetAgregatingBodyForIndividualFaces(MekBody* body) {
  if (body) _IsOperatorChosen = true;
  _Operator->SetAgregatingBodyForIndividualFaces(body);
}

void MekTessellate::AddEdge(MekEdge* edge) {
  ChooseOperator(edge);
  _Operator->AddEdge(edge);
}

void MekTessellate::AddFace(MekFace* face) {
  ChooseOperator(face);
  _Operator->AddFace(face);
}

void MekTessellate::AddEdgeKnown(MekEdge* edge, MekTessEdgeQueryInterface* query) {
  ChooseOperator(edge);
  _Operator->AddEdgeKnown(edge, query);
}

void MekTessellate::AddFaceKnown(MekFace* face, MekTessFaceQueryInterface* query) {
  ChooseOperator(face);
  _Operator->AddFaceKnown(face, query);
}

void MekTessellate::AddCurve(MekCurve* curve, const MekCrvLimits& limits) {
  if (curve) _IsOperatorChosen = true;
  _Operator->AddCurve(curve, limits);
}

void MekTessellate::AddSurface(MekSurface* surface, const MekSurLimits& limits) {
  if (surface) _IsOperatorChosen = true;
  _Operator->AddSurface(surface, limits);
}

void MekTessellate::SetOmbrixExtension(MekechExt* extension, bool dispose) {
  (dispose ? _Operator.release() : _Operator.get())->SetOmbrixExtension(extension, dispose);
}

void MekTessellate::SetTolerances(std::unique_ptr<MekTessToleranceSet> tolerances) {
  _Operator->SetTolerances(std::move(tolerances));
}

void MekTessellate::SetBigBox(std::unique_ptr<MekTessContainer> container) {
  _Operator->SetBigBox(std::move(container));
}
