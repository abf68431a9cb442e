#pragma once

#include <memory>

#include "platform/model/MekHZKTessBody.h"
#include "platform/system/MekList.h"
#include "platform/system/MekMap.h"

class MekPolySurfaceVertexLine;
class MekSoftwareConfiguration;
class MekTessCurveDiscretizer;
class MekTessSurfaceDiscretizer;
class MekTessSurfaceRegularizer;

// A tessellated body for a dynamic tessellation by the caller's discretizers. It runs the body builder in dynamic
// mode and keeps the body made as its inner body, then hands out editable copies of the inner body's poly objects:
// each face mesh is copied into a new mesh, with a map from the inner mesh's vertex numbers to the copy's, and the
// surface vertices and vertex lines asked for on a copy are made on that copy so that they share its vertices.
//
// Without an inner body (the run failed), the queries answer E_FAIL, and GetBody, GetSag, GetTessParam and
// GetTessToken answer null, 0, the default parameter and the cleared token.
class MekTessBodyUV final : public MekHZKTessBody {
 public:
  // The configuration and each discretizer are given to the builder only when they are not null.
  MekTessBodyUV(MekBody* body, const MekTessParam& parameter, MekSoftwareConfiguration* configuration,
                MekTessCurveDiscretizer* curveDiscretizer, MekTessSurfaceDiscretizer* surfaceDiscretizer,
                MekTessSurfaceRegularizer* surfaceRegularizer);
  // The copy shares the inner body and has maps of its own, with a reference of its own on each surface vertex.
  MekTessBodyUV(const MekTessBodyUV& other);
  MekTessBodyUV& operator=(const MekTessBodyUV& other);

  // The body that the builder made, or null. Not counted.
  MekHZKTessBody* GetInnerBody() const { return _Inner; }

  MekBody* GetBody() override;
  const MekBody* GetBody() const override;
  double GetSag() const override;
  MekStatus GetTessellateID(MekCell* cell, MekRIXTessellateID*& id) override;
  MekStatus GetTessID(MekCell* cell, MekRIXTessID& id) override;
  // A copy of the inner body's mesh of the face, recorded with its vertex map.
  MekStatus GetPolySurface(MekFace* face, MekIPolySurface*& surface, short* form) override;
  // A copy of the inner body's polyline of the edge.
  MekStatus GetPolyCurve(MekEdge* edge, MekIPolyCurve*& curve, short* form) override;
  MekStatus GetPolyPoint(MekVertex* vertex, MekIPolyPoint*& point) override;
  // The line of the edge on a copied mesh, which starts and ends on the surface vertices handed out for the edge's
  // vertices on that mesh: E_FAIL before both were asked for.
  MekStatus GetPolySurfaceVertexLine(MekFace* face, MekEdge* edge, MekIPolySurface& surface,
                                     MekIPolySurfaceVertexLine*& line) override;
  // The vertex of a copied mesh that stands for the modeller vertex; the same object for the same mesh.
  MekStatus GetPolySurfaceVertex(MekFace* face, MekVertex* vertex, MekIPolySurface& surface,
                                 MekIPolySurfaceVertex*& point) override;
  MekStatus GetPolyCurve(MekFace* face, MekEdge* edge, MekIPolySurfaceVertexLine*& line) override;
  MekStatus GetPolyPoint(MekFace* face, MekVertex* vertex, MekIPolySurfaceVertex*& point) override;
  const MekTessParam& GetTessParam() const override;
  const MekTessParamToken& GetTessToken() const override;

  // Puts the ends of a line copied onto a mesh on the mesh vertices that stand for its edge's two vertices. A line of
  // several vertices has its first and last vertex moved there; a line of one vertex gets a second vertex.
  static void EndLineOn(MekPolySurfaceVertexLine& line, int start, int end);

  using MekHZKTessBody::GetPolyCurve;
  using MekHZKTessBody::GetPolySurface;

 private:
  ~MekTessBodyUV() override;

  void CopyMapsOf(const MekTessBodyUV& other);
  void ReleaseAll();
  MekMapOfIntToInt* IndexMapOf(const MekFace* face) const;

  MekHZKTessBody* _Inner = nullptr;
  // Face -> owned MekMapOfIntToInt, from vertex numbers of the inner mesh to those of its copy.
  std::unique_ptr<MekMapOfPtrToPtr> _IndexMaps;
  // Vertex -> owned MekRawCollPV of the MekPolyMeshVertex made for it, one reference held on each.
  std::unique_ptr<MekMapOfPtrToPtr> _SurfaceVertices;
};
