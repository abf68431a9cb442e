#pragma once

#include <memory>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/model/MekHZKTessBody.h"
#include "platform/system/MekMap.h"
#include "platform/topology/MekTopologyLists.h"

class MekDomain;
class MekSoftwareConfiguration;
class MekTessCachePolySurface;
class MekTessCurveDiscretizer;
class MekTessPolyMeshVertex;
class MekTessSurfaceDiscretizer;
class MekTessSurfaceRegularizer;

// A tessellated body over the token-keyed cache. Its constructors make sure that the token's cache exists, computing
// it or deriving it from earlier tokens, then give every face of the body a cache-backed poly surface. The body's end
// removes the token's data from the modeller body, for a token that the caller keeps too.
//
// A constructor that could not define the token or make the cache leaves a body without faces, whose face queries
// answer E_FAIL; IsMade tells it.
class MekTessBody final : public MekHZKTessBody {
 public:
  MekTessBody(MekBody* body, const MekTessParam& parameter, MekSoftwareConfiguration* configuration,
              const MekListPtrMekFace& faces, MekTessCurveDiscretizer* curveDiscretizer,
              MekTessSurfaceDiscretizer* surfaceDiscretizer, MekTessSurfaceRegularizer* surfaceRegularizer,
              unsigned char dynamic);
  MekTessBody(MekBody* body, const MekTessParam& parameter, MekSoftwareConfiguration* configuration,
              MekTessCurveDiscretizer* curveDiscretizer, MekTessSurfaceDiscretizer* surfaceDiscretizer,
              MekTessSurfaceRegularizer* surfaceRegularizer, unsigned char dynamic);
  // Derived from the caches of the earlier bodies.
  MekTessBody(MekBody* body, const MekTessParam& parameter, MekSoftwareConfiguration* configuration,
              const MekListPtrMekRIXTessBody& earlierBodies);
  // Over a token whose cache exists, computing nothing. The body owns the factory, when there is one.
  MekTessBody(std::unique_ptr<MekGeoFactory> container, MekBody* body, const MekTessParamToken& token);

  // Whether the token was defined and its cache made.
  bool IsMade() const { return _IsMade; }
  // The result of building the face map: S_OK, or E_FAIL when a face got no surface.
  MekStatus GetFaceMapResult() const { return _FaceMapResult; }

  MekBody* GetBody() override { return _Body; }
  const MekBody* GetBody() const override { return _Body; }
  double GetSag() const override { return _Parameter._Sag2D; }
  MekStatus GetTessellateID(MekCell* cell, MekRIXTessellateID*& id) override;
  MekStatus GetTessID(MekCell* cell, MekRIXTessID& id) override;
  MekStatus GetPolySurface(MekFace* face, MekIPolySurface*& surface, MekMapOfEdgeToPolySurfaceVertexLine* lines,
                           MekMapOfVertexToPolySurfaceVertex* vertices, short* form) override;
  MekStatus GetPolySurface(MekFace* face, MekIPolySurface*& surface, short* form) override;
  MekStatus GetPolyCurve(MekEdge* edge, MekIPolyCurve*& curve, MekMapOfVertexToPolyCurveVertex* vertices,
                         short* form) override;
  MekStatus GetPolyCurve(MekEdge* edge, MekIPolyCurve*& curve, short* form) override;
  MekStatus GetPolyPoint(MekVertex* vertex, MekIPolyPoint*& point) override;
  MekStatus GetPolySurfaceVertexLine(MekFace* face, MekEdge* edge, MekIPolySurface& surface,
                                     MekIPolySurfaceVertexLine*& line) override;
  MekStatus GetPolySurfaceVertex(MekFace* face, MekVertex* vertex, MekIPolySurface& surface,
                                 MekIPolySurfaceVertex*& point) override;
  MekStatus GetPolyCurve(MekFace* face, MekEdge* edge, MekIPolySurfaceVertexLine*& line) override;
  MekStatus GetPolyPoint(MekFace* face, MekVertex* vertex, MekIPolySurfaceVertex*& point) override;
  const MekTessParam& GetTessParam() const override { return _Parameter; }
  const MekTessParamToken& GetTessToken() const override { return _Token; }

  using MekHZKTessBody::EmptyBodyCache;
  using MekHZKTessBody::EmptyCellCache;
  using MekHZKTessBody::GetEdgePolyBuffers;
  using MekHZKTessBody::GetPolyBuffers;
  using MekHZKTessBody::GetPolyCurveLocal;
  using MekHZKTessBody::GetPolySurfaceIsoVertexLines;
  using MekHZKTessBody::GetPolySurfaceLocal;
  using MekHZKTessBody::GetRefCountedTessellateID;
  using MekHZKTessBody::GetVertexCoordinates;

 private:
  // The surface vertices of one face's vertices, with the result of building them.
  struct VertexMap {
    MekStatus _Result = S_OK;
    MekMap<const MekVertex*, MekRef<MekTessPolyMeshVertex>> _Vertices;
  };
  enum class Source { kComputed, kDynamic, kEarlierBodies };

  ~MekTessBody() override;

  void Make(MekSoftwareConfiguration* configuration, Source source, const MekListPtrMekRIXTessBody* earlierBodies,
            MekTessCurveDiscretizer* curveDiscretizer, MekTessSurfaceDiscretizer* surfaceDiscretizer,
            MekTessSurfaceRegularizer* surfaceRegularizer);
  void BuildFaceMap();
  void AddFacesOf(const MekDomain& domain, short orientation);
  void AddFace(MekFace& face, short orientation);
  MekTessCachePolySurface* FindSurface(const MekFace* face) const;
  VertexMap& VertexMapOf(MekFace& face, MekIPolySurface& surface);

  std::unique_ptr<MekGeoFactory> _Container;
  MekBody* _Body;
  MekTessParam _Parameter;
  MekTessParamToken _Token;
  MekMap<const MekFace*, MekRef<MekTessCachePolySurface>> _FaceMap;
  MekListPtrMekFace _Faces;
  MekMap<const MekFace*, std::unique_ptr<VertexMap>> _VertexMaps;
  bool _IsMade = false;
  MekStatus _FaceMapResult = S_OK;
};
