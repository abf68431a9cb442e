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
  void SetPoly(MekTessInCell* polygon);

  void SetExcludedCellsForDoYouNeed(const MekListPtrMekIRIXObject& cells);
  void GetExcludedCellsForDoYouNeed(MekListPtrMekIRIXObject& cells) const;
  bool IsExcludedCellsForDoYouNeed() const;
  void UnsetExcludedCellsForDoYouNeed();
  void ResetForLocalTessellation();

  // --- Options ---

  void SetStep(double step);
  void SetOutputMode(MekTessOutputMode mode);
  void SetIncrMode(MekTessIncrMode mode);
  void SetMaxDim(int dimension);
  void PetiteSag();
  void SetTessRegularize(int mode, const double* parameters = nullptr);
  void SetTessAdaptiveQuality(int mode);

  void SetExternalCurveDiscretizer(MekTessCurveDiscretizer* discretizer);
  void SetExternalSurfaceDiscretizer(MekTessSurfaceDiscretizer* discretizer);
  void SetExternalSurfaceRegularizer(MekTessSurfaceRegularizer* regularizer);
  void SetExternalDiscretizationFunction(MekTessCurveHook hook, void* context);
  void SetExternalSurfaceDiscretizationFunction(MekTessSurfaceHook hook, void* context);
  void SetExternalFlipBarFunction(MekTessFlipBarHook hook, void* context);

  // --- Runs. Each discards the results of the one before. Only running out of memory is thrown ---

  // Done even when single faces failed: GetFace and GetFaces then answer Partial. Failed for a sag below the model's
  // resolution, an angle outside [pi/16, pi/2], or invalid input.
  virtual MekTessDiagnostic Run(MekTessStore& store);
  MekTessDiagnostic RunPoly(MekTessStore& store);
  MekTessDiagnostic GetLastResultOfRun() const;

  // --- Results, as often as needed and to any store ---

  virtual MekTessDiagnostic GetVertices(MekTessStore& store);
  virtual MekTessDiagnostic GetVertex(MekVertex* vertex, MekTessStore& store);
  virtual MekTessDiagnostic GetEdges(MekTessStore& store);
  virtual MekTessDiagnostic GetEdge(MekEdge* edge, MekTessStore& store);
  MekTessDiagnostic GetEdge(MekCurve* curve, MekTessStore& store);
  virtual MekTessDiagnostic GetFaces(MekTessStore& store);
  virtual MekTessDiagnostic GetFace(MekFace* face, MekTessStore& store);
  MekTessDiagnostic GetFace(MekSurface* surface, MekTessStore& store);
  MekTessDiagnostic GetFace(MekTessInFaceSurfacePoly* polygon, MekTessStore& store);
  MekTessDiagnostic GetSurfaces(MekTessStore& store);
  MekTessDiagnostic GetPoints(MekTessStore& store);

  // --- Record and replay ---

  MekechExt* HasOmbrixExtension(bool create);
  // With `dispose` the operator is deleted. Every later call is then reported, and fails or does nothing.
  void SetOmbrixExtension(MekechExt* extension, bool dispose);

 protected:
  // All but the first and the last need the operator.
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
  // Reports a missing one.
  bool HasOperator() const;
  template <class Object>
  void ChooseOperator(const Object* object);

  std::unique_ptr<MekTessOperator> _Operator;
  bool _IsOperatorChosen;
};
