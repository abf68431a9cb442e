#pragma once

#include <map>
#include <memory>

#include "platform/model/MekHZKTessBody.h"
#include "platform/polyhedral/MekPolyLists.h"
#include "platform/system/MekList.h"
#include "platform/system/MekUnicodeString.h"
#include "platform/topology/MekTopologyLists.h"

class MekCell;
class MekGeoFactory;
class MekRIXTessellator;
class MekTessDataCache;
class MekTessellateIDDeltaParams;
class MekTessellateParam;
class MekTessellateParamCache;
class MekTessellateParamCacheContainer;
class MekTessellateBodyStaticObserver;

// A tessellated body over the classic caches of a body's cells: every query is answered by one classic modeller-side
// tessellator, which reads the cells' caches (and meshes the cells that have none), and hands the result out as poly
// surfaces, curves, points, poly buffers, coordinates and tessellation ids. Parameters of the compressed form 1 give
// a body without tessellator, whose queries fail. While capture is enabled every query is also recorded by an
// observer that the body makes on its first query.
//
// The body keeps a copy of the parameters and one reference on the current parameter-cache container; the modeller
// body gets a reference unless the builder says that it is not the body's to hold. Counted: Release deletes it.
class MekTessellateBodyStatic final : public MekHZKTessBody {
 public:
  // Prepare lets the tessellator lay the body's structure out in its working data at once.
  MekTessellateBodyStatic(MekBody* body, const MekTessellateParam& parameters, int workingMode, int precision,
                          int prepare, int bodyNotOwned);
  MekTessellateBodyStatic(const MekTessellateBodyStatic&) = delete;
  MekTessellateBodyStatic& operator=(const MekTessellateBodyStatic&) = delete;

  MekBody* GetBody() override { return _Body; }
  const MekBody* GetBody() const override { return _Body; }
  // The parameters' sag.
  double GetSag() const override;
  // A new id of the cell's tessellation, which the caller owns.
  MekStatus GetTessellateID(MekCell* cell, MekRIXTessellateID*& id) override;
  // The cell's data cache when its tessellation has no deltas, and the face's mesh-against-cache orientation.
  MekStatus GetTessID(MekCell* cell, MekRIXTessID& id) override;

  // The face merged with its neighbours along its edges; with maps, its edges' vertex lines and its vertices' surface
  // vertices.
  MekStatus GetPolySurface(MekFace* face, MekIPolySurface*& surface, MekMapOfEdgeToPolySurfaceVertexLine* lines,
                           MekMapOfVertexToPolySurfaceVertex* vertices, short* form) override;
  MekStatus GetPolySurface(MekFace* face, MekIPolySurface*& surface, short* form) override;
  MekStatus GetPolySurfaceLocal(MekFace* face, MekIPolySurface*& surface, MekMapOfEdgeToPolySurfaceVertexLine* lines,
                                MekMapOfVertexToPolySurfaceVertex* vertices, short* form) override;
  // Without tessellator, the value of E_FAIL.
  unsigned GetPolySurfaceIsoVertexLines(MekFace* face, MekIPolySurface& surface,
                                        MekIPolySurfaceVertexLine**& lines) override;
  MekStatus GetPolyCurve(MekEdge* edge, MekIPolyCurve*& curve, MekMapOfVertexToPolyCurveVertex* vertices,
                         short* form) override;
  MekStatus GetPolyCurve(MekEdge* edge, MekIPolyCurve*& curve, short* form) override;
  MekStatus GetPolyCurveLocal(MekEdge* edge, MekIPolyCurve*& curve, MekMapOfVertexToPolyCurveVertex* vertices,
                              short* form) override;
  MekStatus GetPolyPoint(MekVertex* vertex, MekIPolyPoint*& point) override;
  MekStatus GetPolyBuffers(MekFace* face, MekMathPolyBuffers*& buffers, short& orientation, int alone) override;
  MekStatus GetEdgePolyBuffers(MekEdge* edge, MekMathPolyBuffers*& buffers, short& orientation, int alone) override;
  MekStatus GetVertexCoordinates(MekVertex* vertex, float*& xyz) override;
  MekStatus GetVertexCoordinates(MekVertex* vertex, double*& xyz) override;
  // The cell's id, the same on every call, with one reference for the caller; in geometric-visualisation mode
  // interned by the container.
  MekStatus GetRefCountedTessellateID(MekCell* cell, MekRIXTessellateID*& id) override;
  // In geometric-visualisation mode the cell's local data go; otherwise its cache item is released.
  MekStatus EmptyCellCache(MekCell* cell, unsigned char delta) override;
  MekStatus EmptyBodyCache(unsigned char delta) override;
  MekTessellateBodyStatic* SafeCastToMekTessellateBodyStatic() override { return this; }
  // The element of the face's map, which the tessellator fills once per face and the body keeps; E_FAIL when the
  // map, the entry or its element is missing. The element comes with one reference for the caller.
  MekStatus GetPolySurfaceVertexLine(MekFace* face, MekEdge* edge, MekIPolySurface& surface,
                                     MekIPolySurfaceVertexLine*& line) override;
  MekStatus GetPolySurfaceVertex(MekFace* face, MekVertex* vertex, MekIPolySurface& surface,
                                 MekIPolySurfaceVertex*& point) override;
  // Not served: null and E_FAIL.
  MekStatus GetPolyCurve(MekFace* face, MekEdge* edge, MekIPolySurfaceVertexLine*& line) override;
  MekStatus GetPolyPoint(MekFace* face, MekVertex* vertex, MekIPolySurfaceVertex*& point) override;
  // This body holds no other tessellated body: the default parameter and the cleared token.
  const MekTessParam& GetTessParam() const override;
  const MekTessParamToken& GetTessToken() const override;

  // Each keeps a value in range (0 or 1; working mode 0 to 3) and passes it on to the tessellator.
  void SetGeomVisu(int mode);
  void SetWorkingMode(int mode);
  void SetMicronTessellation(int mode);
  int GetGeomVisu() const { return _GeomVisu; }
  int GetWorkingMode() const { return _WorkingMode; }
  int GetPrecision() const { return _Precision; }
  int GetGlobalMode() const { return _GlobalMode; }
  int GetMicronTessellation() const { return _MicronMode; }

  // The face's inside deltas made or brought up to date; those of the listed cells. E_FAIL without tessellator.
  MekStatus CheckAndCreateInsideDeltaCache(MekFace* face);
  MekStatus CheckAndCreateInsideDeltaCache(MekListPtrMekCell* cells);
  // The cell's classic data cache, with one reference for the caller, when its tessellation has no deltas, and the
  // id's orientation: 1 for an edge, the mesh-against-cache orientation for a face. S_OK and nothing without
  // tessellator; an id that cannot be made, its failure.
  MekStatus GetCellDataCache(MekCell* cell, const MekTessDataCache*& data, int& value);
  // The id of the settings, interned by the container on first demand and kept; E_FAIL without one.
  MekStatus GetSettingsTessellateID(MekRIXTessellateID*& id);
  MekRIXTessellator* GetTessellator() const { return _Tessellator.get(); }
  MekGeoFactory* GetFactory() const { return _Factory; }
  const MekTessellateParam* GetParameters() const { return _Parameters.get(); }
  bool OwnsBody() const { return _BodyNotOwned == 0; }

  // The capture observer, made on the first query while capture is enabled; null before.
  MekTessellateBodyStaticObserver* GetObserver() const { return _Observer; }
  // The observer destroys itself: the body must not delete it.
  void ForgetObserver(const MekTessellateBodyStaticObserver* observer);

 private:
  friend class MekTessellateBodyBuilderStatic;

  ~MekTessellateBodyStatic() override;

  void SetGlobalMode(int mode);
  // Caches every cell of the body in one run.
  MekStatus RunGlobal();

  // The observer, made when capture is enabled and there is none yet; null when capture is off.
  MekTessellateBodyStaticObserver* Observe();
  void RecordEvent(const char* name, const MekCell* cell, int flags);
  MekStatus GetTessellateID_Private(MekCell* cell, MekRIXTessellateID*& id, int useContainer);
  // Lets go of the supports of the lines of the list and of their references, and empties it.
  static void CleanSupport(MekListPtrMekIPolySurfaceVertexLine& lines);
  // Lets go of the supports of the map's elements; the map keeps its references.
  static void CleanSupport(MekMapOfVertexToPolySurfaceVertex& map);
  static void CleanSupport(MekMapOfEdgeToPolySurfaceVertexLine& map);

  MekBody* _Body;
  MekGeoFactory* _Factory = nullptr;
  std::unique_ptr<MekTessellateParam> _Parameters;
  MekTessellateIDDeltaParams* _SettingsId = nullptr;
  MekTessellateParamCache* _RegisteredKey = nullptr;
  MekTessellateParamCacheContainer* _Container = nullptr;
  std::unique_ptr<MekRIXTessellator> _Tessellator;
  MekHZKTessBody* _TessBody = nullptr;
  // The ids handed out, one reference held on each; an interned one is the container's.
  struct HeldId {
    MekRIXTessellateID* id;
    bool interned;
  };
  std::map<const MekCell*, HeldId> _Ids;
  std::map<const MekFace*, std::unique_ptr<MekMapOfVertexToPolySurfaceVertex>> _VertexMaps;
  std::map<const MekFace*, std::unique_ptr<MekMapOfEdgeToPolySurfaceVertexLine>> _LineMaps;
  // Per face, lists of vertex lines; no query fills them yet, and the body's end lets go of what they hold.
  std::map<const MekFace*, std::unique_ptr<MekListPtrMekIPolySurfaceVertexLine>> _LineLists;
  MekTessellateBodyStaticObserver* _Observer = nullptr;
  int _WorkingMode;
  int _Precision;
  int _GeomVisu = 0;
  int _GlobalMode = 0;
  int _MicronMode = 0;
  int _BodyNotOwned;
};
