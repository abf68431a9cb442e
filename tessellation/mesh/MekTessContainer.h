#pragma once

#include <memory>
#include <vector>

#include "tessellation/core/MekTessMemoryManager.h"
#include "tessellation/core/MekTessObjectLinker.h"
#include "tessellation/mesh/MekTessLoopCheck.h"
#include "tessellation/mesh/MekTessTypes.h"

class MekCrvParam;
class MekCurve;
class MekEdge;
class MekFace;
class MekGeometry;
class MekMathVector;
class MekSurface;
class MekSurLimits;
class MekTessAssCont;
class MekTessBarre;
class MekTessContour;
class MekTessCurve;
class MekTessCurveSampler;
class MekTessEdge;
class MekTessFace;
class MekTessInFaceSurfacePoly;
class MekTessIntersComputer;
class MekTessOperator;
class MekTessOutHlr;
class MekTessPoint;
class MekTessPointIsoSolver;
class MekTessSurface;
class MekTessSurfaceSampler;
class MekTessToleranceSet;
class MekTessVertex;
class MekVertex;

// Owns every mesh object of one run, and knows which piece of the model each one stands for.
class MekTessContainer : public MekPooled {
 public:
  template <class T>
  using List = std::vector<std::unique_ptr<T>>;  // In order of creation.

  // The operator may be null. The counts only size the map.
  explicit MekTessContainer(MekTessOperator* tessOperator, int curveCount = 0, int faceCount = 0, int vertexCount = 0);
  MekTessContainer(const MekTessContainer&) = delete;
  MekTessContainer& operator=(const MekTessContainer&) = delete;
  ~MekTessContainer();

  // --- The tools of the run ---

  MekTessOperator* GetTessOperator() const { return _TessOperator; }
  // The arena of all points, bars, contours and contour groups. It is never reset.
  MekTessMemoryManager& GetMemoryManager() { return _Arena; }
  MekTessIntersComputer& GetIntersComputer() const { return *_IntersComputer; }
  MekTessPointIsoSolver& GetPointIsoSolver() const { return *_PointIsoSolver; }
  MekTessLoopCheck& GetLoopCheck() { return _LoopCheck; }
  // The samplers belong to the body sampler, and are null until it has set them.
  MekTessCurveSampler* GetCurveSampler() const { return _CurveSampler; }
  MekTessSurfaceSampler* GetSurfaceSampler() const { return _SurfaceSampler; }
  void SetSamplers(MekTessCurveSampler* curveSampler, MekTessSurfaceSampler* surfaceSampler) {
    _CurveSampler = curveSampler;
    _SurfaceSampler = surfaceSampler;
  }

  // --- The objects ---

  const List<MekTessVertex>& GetListTessVertex() const { return _Vertices; }
  // Edges and bare curves.
  const List<MekTessCurve>& GetListTessCurves() const { return _Curves; }
  // Faces, bare surfaces and polygon inputs.
  const List<MekTessFace>& GetListTessFaces() const { return _Faces; }

  // The object of a piece of the model, or null. The pointer is only compared, never followed.
  MekTessVertex* FindVertex(const MekVertex* vertex) const;
  MekTessEdge* FindEdge(const MekEdge* edge) const;
  MekTessCurve* FindCurve(const MekGeometry* edgeOrCurve) const;
  MekTessFace* FindFace(const MekGeometry* faceOrSurface) const;
  MekTessFace* FindFace(const MekTessInFaceSurfacePoly* polygon) const;

  // Each of these finds the object or creates it; `created`, when given, tells which. `isInput` marks a cell that the
  // run was asked for. Only GetEdge can give null, for an edge that lacks a vertex or a vertex's point on it.
  MekTessVertex* GetVertex(MekVertex& vertex, bool isInput, bool* created = nullptr);
  MekTessEdge* GetEdge(MekEdge& edge, bool isInput, MekSurface* surface = nullptr, bool* created = nullptr);
  MekTessCurve* GetCurve(MekCurve& curve, const MekCrvParam& start, const MekCrvParam& end, bool* created = nullptr);
  MekTessFace* GetFace(MekFace& face, const MekTessToleranceSet& tolerances, bool isOriented, short orientation,
                       bool* created = nullptr);
  MekTessFace* GetFaceSurface(MekSurface& surface, const MekTessToleranceSet& tolerances, const MekSurLimits& limits,
                              bool* created = nullptr);
  MekTessFace* GetFaceSurfacePoly(MekTessInFaceSurfacePoly& polygon, const MekTessToleranceSet& tolerances,
                                  bool* created = nullptr);
  // The newest discretisation surface of a surface, widened to take in the limits when they are given.
  MekTessSurface* GetSurface(MekSurface& surface, const MekSurLimits* limits, bool* created = nullptr);
  // Always a new discretisation surface; without limits it has the surface's own.
  MekTessSurface* CreateTessSurface(MekSurface& surface, const MekSurLimits* limits);

  // Deletes a face object and forgets it.
  void DeleteFace(MekTessFace& face);
  // Deletes and forgets them all.
  void ResetFacesForLocalTessellation();

  // --- New elements in the arena; a face asks for one when its own free list is empty ---

  MekTessAssCont* CreateTessAssCont(MekTessTypes::TypeAssCont type, MekTessAssCont* previous, MekTessFace* face);
  MekTessContour* CreateTessContour(int number, MekTessTypes::TypeContour type, MekTessAssCont* group);
  MekTessBarre* CreateTessBarre(int number, MekTessTypes::TypeBarre type, MekTessPoint* start, MekTessPoint* end,
                                MekTessContour* contour);
  MekTessPoint* CreateTessPoint(int number, const double* xyz, const MekMathVector* normal);
  MekTessPoint* CreateTessPoint(int number, MekTessTypes::TypePoint type, const double* uv, unsigned char quality,
                                double w, const double* xyz, const MekMathVector* normal, const double* uvWidths);

  static std::unique_ptr<MekTessOutHlr> CreateTessOutHlr();

 private:
  std::unique_ptr<MekTessEdge> MakeEdge(MekEdge& edge, bool isInput, MekSurface* surface);
  MekTessFace* AdoptFace(const void* key, std::unique_ptr<MekTessFace> face);

  MekTessOperator* _TessOperator;
  MekTessCurveSampler* _CurveSampler = nullptr;
  MekTessSurfaceSampler* _SurfaceSampler = nullptr;
  std::unique_ptr<MekTessIntersComputer> _IntersComputer;
  std::unique_ptr<MekTessPointIsoSolver> _PointIsoSolver;
  MekTessLoopCheck _LoopCheck;
  MekTessMemoryManager _Arena{MekTessMemoryContainer};

  // One map for each kind of object: a bare surface has both a face object and a discretisation surface.
  MekTessObjectLinker _VertexLinker;
  MekTessObjectLinker _CurveLinker;
  MekTessObjectLinker _FaceLinker;
  MekTessObjectLinker _SurfaceLinker;

  List<MekTessVertex> _Vertices;
  List<MekTessCurve> _Curves;
  List<MekTessFace> _Faces;
  std::vector<const void*> _FaceKeys;  // Parallel to _Faces.
  List<MekTessSurface> _Surfaces;
};
