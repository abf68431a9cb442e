#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/geometry/curves/MekCrvLimits.h"
#include "platform/geometry/surfaces/MekSurLimits.h"
#include "platform/system/MekMap.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/system/MekTemporaryArray.h"
#include "platform/topology/MekTopologyLists.h"
#include "tessellation/core/MekTessInfo.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/core/MekTessToleranceSet.h"

class MekBody;
class MekCell;
class MekechAttribute;
class MekEdge;
class MekFace;
class MekGeoFactory;
class MekGeometry;
class MekRIXAttribute;
class MekTessBodySampler;
class MekTessContainer;
class MekTessCurve;
class MekTessEdge;
class MekTessEdgeQueryInterface;
class MekTessellate;
class MekTessFace;
class MekTessFaceQueryInterface;
class MekTessInCell;
class MekTessInFaceSurfacePoly;
class MekTessLoopCheck;
class MekTessStore;
class MekTessVertex;
class MekVertex;

// Drives a tessellation: collects the input, builds the mesh objects, runs the phases, and hands the results to a
// store. The model must outlive the operator. Results stay readable until the next run or the operator's destruction.
//
// Constructing an operator registers its configuration in the process-wide MekTessInfo, and destroying any operator
// clears that registration.
class MekTessOperator : public MekPooled {
 public:
  // 2, or 1 when the environment forbids meshing faces.
  static int MekTessMaxDimension;

  // Copies the settings and takes a reference on the configuration. Each pointer may be null.
  MekTessOperator(MekTessellate* facade, MekBody* body, const MekTessSettings& settings,
                  MekSoftwareConfiguration* configuration, const char* caller);
  MekTessOperator(const MekTessOperator&) = delete;
  MekTessOperator& operator=(const MekTessOperator&) = delete;
  virtual ~MekTessOperator();

  // --- Input ---

  void SetBody(MekBody* body) { _Body = body; }
  MekBody* GetBody() const { return _Body; }
  // The body that orients faces which are added one by one.
  void SetAgregatingBodyForIndividualFaces(MekBody* body) { _AgregatingBody = body; }
  // Explicit cells stay for later runs. A null one fails the run.
  void AddEdge(MekEdge* edge) { _Edges.push_back(edge); }
  void AddFace(MekFace* face);
  // Add a cell whose polyline or mesh the caller already has. The query is taken over, and stays on the cell as an
  // attribute until the operator is reset or destroyed.
  void AddEdgeKnown(MekEdge* edge, MekTessEdgeQueryInterface* query);
  void AddFaceKnown(MekFace* face, MekTessFaceQueryInterface* query);
  // Bare geometry is consumed by the next run. A null one fails it.
  void AddCurve(MekCurve* curve, const MekCrvLimits& limits) { _Curves.push_back({curve, limits}); }
  void AddSurface(MekSurface* surface, const MekSurLimits& limits) { _Surfaces.push_back({surface, limits}); }
  // The input of RunPoly; not owned.
  void SetPoly(MekTessInCell* polygon) { _Poly = polygon; }

  // Cells that runs leave out. Entries that are not cells are ignored.
  void SetExcludedCellsForDoYouNeed(const MekListPtrMekIRIXObject& cells);
  void GetExcludedCellsForDoYouNeed(MekListPtrMekIRIXObject& cells) const;
  bool IsExcludedCellsForDoYouNeed() const { return _HasExcludedCells; }
  void UnsetExcludedCellsForDoYouNeed();

  // After a run that keeps its container: forgets the input and the faces, and keeps the edges and vertices.
  void ResetForLocalTessellation();

  // --- Options ---

  void SetStep(double step) { GetParameters().SetStep(step); }
  void SetOutputMode(MekTessOutputMode mode) { GetParameters().SetOutputMode(mode); }
  void SetIncrMode(MekTessIncrMode mode) { GetParameters().SetIncrMode(mode); }
  // The highest dimension of the cells to tessellate.
  void SetMaxDim(int dimension) { _MaxDimension = dimension; }
  // Admits sags down to 0.09 times the model's resolution.
  void PetiteSag() { _SmallSag = true; }
  void SetSoftwareConfiguration(MekSoftwareConfiguration* configuration);
  // A negative mode keeps the process-wide one. `parameters` is null or two values; any mode but 0 caps the step at
  // the first of them times the sag.
  void SetTessRegularize(int mode, const double* parameters);
  // Mode 2 also chooses the sag from the size of the body.
  void SetTessAdaptiveQuality(int mode);

  // The hooks are process-wide, and last until an operator is destroyed.
  void SetExternalDiscretizationFunction(MekTessCurveHook hook, void* context);
  void SetExternalSurfaceDiscretizationFunction(MekTessSurfaceHook hook, void* context);
  void SetExternalFlipBarFunction(MekTessFlipBarHook hook, void* context);
  void SetExternalCurveDiscretizer(MekTessCurveDiscretizer* discretizer);
  void SetExternalSurfaceDiscretizer(MekTessSurfaceDiscretizer* discretizer);
  void SetExternalSurfaceRegularizer(MekTessSurfaceRegularizer* regularizer);

  // --- Runs. Running out of memory is thrown, here and in the getters; modeller errors become diagnostics ---

  // Done even when single faces failed, which the face getters report. NothingDone without input; Failed for invalid
  // parameters or input; Partial when a modeller error ended the run early.
  virtual MekTessDiagnostic Run(MekTessStore& store);
  // Meshes the polygon input.
  MekTessDiagnostic RunPoly(MekTessStore& store);
  MekTessDiagnostic GetLastResultOfRun() const { return _LastResult; }

  // --- Results, delivered to the store from the last object to the first. Failed before any run ---

  virtual MekTessDiagnostic GetVertices(MekTessStore& store);
  virtual MekTessDiagnostic GetEdges(MekTessStore& store);
  // A vertex, edge or curve that was not part of the run delivers nothing.
  virtual MekTessDiagnostic GetVertex(MekVertex* vertex, MekTessStore& store);
  virtual MekTessDiagnostic GetEdge(MekEdge* edge, MekTessStore& store);
  MekTessDiagnostic GetEdge(MekCurve* curve, MekTessStore& store);
  // A face that failed is delivered too, followed by the store's SetFaceKo, and makes the result Partial.
  // `count` is left as it is.
  virtual MekTessDiagnostic GetFaces(MekTessStore& store, int* count);
  // Failed for a face, surface or polygon that was not part of the run.
  virtual MekTessDiagnostic GetFace(MekFace* face, MekTessStore& store);
  MekTessDiagnostic GetFace(MekSurface* surface, MekTessStore& store);
  MekTessDiagnostic GetFace(MekTessInFaceSurfacePoly* polygon, MekTessStore& store);
  // The grid of every face object. Grids outlast the run only with kDoctorKeepArena; a store gets null for the others.
  MekTessDiagnostic GetSurfaces(MekTessStore& store);
  // For index-only output: the store numbers the points, once for all the faces that share one (GetPoints) or face
  // by face (GetPointsPoly).
  MekTessDiagnostic GetPoints(MekTessStore& store);
  MekTessDiagnostic GetPointsPoly(MekTessStore& store);

  // --- State ---

  MekTessOperator* GetTessOperator() { return this; }
  MekTessellate* GetFacade() const { return _Facade; }
  void SetFacade(MekTessellate* facade) { _Facade = facade; }
  const std::string& GetCaller() const { return _Caller; }
  MekTessSettings& GetSettings() { return _Settings; }
  MekTessParameters& GetParameters() { return _Settings.GetParameters(); }
  MekSoftwareConfiguration* GetSoftwareConfiguration() const { return _Configuration.Get(); }
  MekTessInfo& GetTessInfo() { return _Info; }
  // The factory of the first input that has one, or null.
  MekGeoFactory* GetFactory() const;

  // These are null before the first run.
  MekTessToleranceSet* GetTolerances() const { return _Tolerances.get(); }
  MekTessContainer* GetBigBox() const { return _Container.get(); }
  MekTessBodySampler* GetBodySampler() const { return _BodySampler.get(); }
  MekTessLoopCheck* GetTessLoopCheckObject() const;
  void SetTolerances(std::unique_ptr<MekTessToleranceSet> tolerances);
  void SetBigBox(std::unique_ptr<MekTessContainer> container);

  // --- Record and replay ---

  MekechExt* HasOmbrixExtension(bool create);
  // With `dispose`, the operator is deleted.
  void SetOmbrixExtension(MekechExt* extension, bool dispose);
  // Records the body, the bare geometry and the explicit faces as the input of a captured run.
  void FillInput(MekechAttribute* attribute) const;

  // Marks for the platform's impact analysis; they do nothing.
  void ImpactCallLocalTessellationEngine() const {}
  void ImpactCallTessellationForNOVisu() const {}
  void ImpactConfig() const {}
  void ImpactGetCalIsopare() const {}
  void ImpactIsStepActive() const {}
  void ImpactIsStepMinActive() const {}

 protected:
  // Polyhedral geometry needs no meshing: its run stops once the container is filled.
  enum class GeometryKind { kExact, kPolyhedral };
  MekTessDiagnostic RunOn(GeometryKind kind, MekTessStore& store);

  const std::vector<MekFace*>& GetExplicitFaces() const { return _Faces; }

  // Remove the attributes that AddEdgeKnown and AddFaceKnown put on the model.
  void CleanupEdgeAttr();
  void CleanupFaceAttr();

  // --- The phases ---

  // Throws a MekTessInError for a sag, step or angle that the run cannot honour.
  MekTessDiagnostic CheckInputParams();
  MekTessDiagnostic Compute();
  // Meshes, delivers and drops one face after the other.
  MekTessDiagnostic ComputeLocal();
  void DiscretizeVertices();
  void DiscretizeEdges();
  void DiscretizeInitFaces();
  void DiscretizeResetEdges();
  void DiscretizeFaces();
  // Removes the crossings of one face's boundary. `refinedEdges` carries over from face to face. Answers 0.
  int ProcessNarrowRegionLocal(MekTessFace& face, MekHTableOfPtrToInt& refinedEdges, double halfSag, bool stepActive);

 private:
  class Runner;

  struct BareCurve {
    MekCurve* curve;
    MekCrvLimits limits;
  };
  struct BareSurface {
    MekSurface* surface;
    MekSurLimits limits;
  };

  int DimensionLimit() const;
  bool KeepsContainer() const { return _LocalMode == kLocalKeepContainer; }
  // Otherwise the samplers' arenas are reset only before their next use, and a curve keeps its criterion.
  static bool ResetsArenasAfterUse() { return InUnversionedRun(); }
  // The faces' grids take over the body sampler's temporary arena, and the edges keep their p-curves for the faces.
  static bool SharesArenas() { return !InUnversionedRun(); }
  bool HandOverGridArena();
  bool RefinementKeepsPoints() const;

  void AddEdgesOfKnownFace(const MekFace& face, const MekTessFaceQueryInterface& mesh);
  MekGeoFactory* FactoryOfInput(const std::vector<MekEdge*>& edges, const std::vector<MekFace*>& faces) const;

  MekTessDiagnostic SetUpPolygon(MekTessStore& store);
  void ReplaceContainer(int curveCount, int faceCount, int vertexCount);
  void Publish(const MekTessToleranceSet& tolerances, const MekTolerance& modelTolerance);
  void CreateBodySampler();

  // The objects that the run works on and delivers.
  std::vector<MekTessVertex*> VertexObjects() const;
  std::vector<MekTessCurve*> CurveObjects() const;
  std::vector<MekTessFace*> FaceObjects() const;
  void DiscretizeCurve(MekTessCurve& curve);

  MekTessInfo _Info;
  MekTessellate* _Facade;
  MekTessSettings _Settings;
  MekRef<MekSoftwareConfiguration> _Configuration;
  std::string _Caller;
  int _MaxDimension = 2;
  bool _SmallSag = false;
  ReplayExtension _Extension;

  MekBody* _Body;
  MekBody* _AgregatingBody = nullptr;
  MekTessInCell* _Poly = nullptr;
  std::vector<MekVertex*> _Vertices;  // Those met by the runs that keep their container.
  std::vector<MekEdge*> _Edges;
  std::vector<MekFace*> _Faces;
  std::vector<BareCurve> _Curves;
  std::vector<BareSurface> _Surfaces;
  MekMap<const MekRIXAttribute*, MekCell*> _KnownEdges;  // The attributes that this operator put on the model.
  MekMap<const MekRIXAttribute*, MekCell*> _KnownFaces;
  MekMap<MekCell*, bool> _ExcludedCells;
  bool _HasExcludedCells = false;

  MekTessStore* _Store = nullptr;  // Set only while Run is running.
  int _LocalMode = kLocalOff;      // What the store of the last run asked for.
  MekTessDiagnostic _LastResult = MekTessDiagnosticNothingDone;
  std::unique_ptr<MekTessToleranceSet> _Tolerances;
  std::unique_ptr<MekTessBodySampler> _BodySampler;
  std::unique_ptr<MekTessContainer> _Container;
  bool _EdgesAreReset = false;  // No further face can be built on the container's edges.
};
