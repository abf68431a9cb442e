#pragma once

#include <memory>

#include "platform/system/MekTemporaryArray.h"
#include "tessellation/run/MekTessOperator.h"

// The mesher with every option: give it input, run it, and have it deliver the results to a MekTessStore. Unlike the
// front ends it answers each call with a diagnostic. MekTessOperator, to which it forwards, describes the operations.
//
// The first body, edge or face decides whether the geometry is exact or already polyhedral. When polyhedral geometry is
// given after construction, the facade starts afresh with default settings: set the options afterwards.
//
// The run configuration is process-wide, so keep one facade or front end alive at a time.
class MekTessellate : public MekPooled {
 public:
  // The settings are copied. The body and the configuration may be null. The model must outlive the facade.
  MekTessellate(MekBody* body, const MekTessSettings& settings, MekSoftwareConfiguration* configuration = nullptr,
                const char* caller = "Tessellation");
  MekTessellate(const MekTessellate&) = delete;
  MekTessellate& operator=(const MekTessellate&) = delete;
  virtual ~MekTessellate();

  // --- Input ---

  void SetBody(MekBody* body);
  void SetAgregatingBodyForIndividualFaces(MekBody* body);
  void AddEdge(MekEdge* edge);
  void AddFace(MekFace* face);
  // These take the query over.
  void AddEdgeKnown(MekEdge* edge, MekTessEdgeQueryInterface* query);
  void AddFaceKnown(MekFace* face, MekTessFaceQueryInterface* query);
  void AddCurve(MekCurve* curve, const MekCrvLimits& limits);
  void AddSurface(MekSurface* surface, const MekSurLimits& limits);
  void SetPoly(MekTessInCell* polygon) { _Operator->SetPoly(polygon); }

  void SetExcludedCellsForDoYouNeed(const MekListPtrMekIRIXObject& cells) {
    _Operator->SetExcludedCellsForDoYouNeed(cells);
  }
  void GetExcludedCellsForDoYouNeed(MekListPtrMekIRIXObject& cells) const {
    _Operator->GetExcludedCellsForDoYouNeed(cells);
  }
  bool IsExcludedCellsForDoYouNeed() const { return _Operator->IsExcludedCellsForDoYouNeed(); }
  void UnsetExcludedCellsForDoYouNeed() { _Operator->UnsetExcludedCellsForDoYouNeed(); }
  void ResetForLocalTessellation() { _Operator->ResetForLocalTessellation(); }

  // --- Options ---

  void SetStep(double step) { _Operator->SetStep(step); }
  void SetOutputMode(MekTessOutputMode mode) { _Operator->SetOutputMode(mode); }
  void SetIncrMode(MekTessIncrMode mode) { _Operator->SetIncrMode(mode); }
  void SetMaxDim(int dimension) { _Operator->SetMaxDim(dimension); }
  void PetiteSag() { _Operator->PetiteSag(); }
  void SetTessRegularize(int mode, const double* parameters = nullptr) {
    _Operator->SetTessRegularize(mode, parameters);
  }
  void SetTessAdaptiveQuality(int mode) { _Operator->SetTessAdaptiveQuality(mode); }

  void SetExternalCurveDiscretizer(MekTessCurveDiscretizer* discretizer) {
    _Operator->SetExternalCurveDiscretizer(discretizer);
  }
  void SetExternalSurfaceDiscretizer(MekTessSurfaceDiscretizer* discretizer) {
    _Operator->SetExternalSurfaceDiscretizer(discretizer);
  }
  void SetExternalSurfaceRegularizer(MekTessSurfaceRegularizer* regularizer) {
    _Operator->SetExternalSurfaceRegularizer(regularizer);
  }
  void SetExternalDiscretizationFunction(MekTessCurveHook hook, void* context) {
    _Operator->SetExternalDiscretizationFunction(hook, context);
  }
  void SetExternalSurfaceDiscretizationFunction(MekTessSurfaceHook hook, void* context) {
    _Operator->SetExternalSurfaceDiscretizationFunction(hook, context);
  }
  void SetExternalFlipBarFunction(MekTessFlipBarHook hook, void* context) {
    _Operator->SetExternalFlipBarFunction(hook, context);
  }

  // --- Runs. Each discards the results of the one before. Only running out of memory is thrown ---

  // Done even when single faces failed: GetFace and GetFaces then answer Partial. Failed for a sag below the model's
  // resolution, an angle outside [pi/16, pi/2], or invalid input.
  virtual MekTessDiagnostic Run(MekTessStore& store) { return _Operator->Run(store); }
  MekTessDiagnostic RunPoly(MekTessStore& store) { return _Operator->RunPoly(store); }
  MekTessDiagnostic GetLastResultOfRun() const { return _Operator->GetLastResultOfRun(); }

  // --- Results, as often as needed and to any store ---

  virtual MekTessDiagnostic GetVertices(MekTessStore& store) { return _Operator->GetVertices(store); }
  virtual MekTessDiagnostic GetVertex(MekVertex* vertex, MekTessStore& store) {
    return _Operator->GetVertex(vertex, store);
  }
  virtual MekTessDiagnostic GetEdges(MekTessStore& store) { return _Operator->GetEdges(store); }
  virtual MekTessDiagnostic GetEdge(MekEdge* edge, MekTessStore& store) { return _Operator->GetEdge(edge, store); }
  MekTessDiagnostic GetEdge(MekCurve* curve, MekTessStore& store) { return _Operator->GetEdge(curve, store); }
  virtual MekTessDiagnostic GetFaces(MekTessStore& store) { return _Operator->GetFaces(store, nullptr); }
  virtual MekTessDiagnostic GetFace(MekFace* face, MekTessStore& store) { return _Operator->GetFace(face, store); }
  MekTessDiagnostic GetFace(MekSurface* surface, MekTessStore& store) { return _Operator->GetFace(surface, store); }
  MekTessDiagnostic GetFace(MekTessInFaceSurfacePoly* polygon, MekTessStore& store) {
    return _Operator->GetFace(polygon, store);
  }
  MekTessDiagnostic GetSurfaces(MekTessStore& store) { return _Operator->GetSurfaces(store); }
  MekTessDiagnostic GetPoints(MekTessStore& store) { return _Operator->GetPoints(store); }

  // --- Record and replay ---

  MekechExt* HasOmbrixExtension(bool create) { return _Operator->HasOmbrixExtension(create); }
  // With `dispose` the operator is deleted, and the facade can then only be destroyed.
  void SetOmbrixExtension(MekechExt* extension, bool dispose);

 protected:
  MekTessOperator* GetTessOperator() const { return _Operator.get(); }
  MekTessSettings& GetSettings() { return _Operator->GetSettings(); }
  MekBody* GetBody() const { return _Operator->GetBody(); }
  MekTessToleranceSet* GetTolerances() const { return _Operator->GetTolerances(); }
  MekTessContainer* GetBigBox() const { return _Operator->GetBigBox(); }
  void SetTolerances(std::unique_ptr<MekTessToleranceSet> tolerances);
  void SetBigBox(std::unique_ptr<MekTessContainer> container);
  // Whether some input has fixed the kind of operator.
  bool IsObjAllReadySet() const { return _IsOperatorChosen; }

 private:
  template <class Object>
  void ChooseOperator(const Object* object);

  std::unique_ptr<MekTessOperator> _Operator;
  bool _IsOperatorChosen;
};
