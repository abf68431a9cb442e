#pragma once

#include <memory>

#include "platform/model/MekHZKTessBody.h"
#include "platform/system/MekMap.h"

class MekTessellateParam;
class MekTessellateParamCacheContainer;

// The tessellated body of a body whose cells carry polyhedral geometry already: a mesh on every face, a polyline on
// every edge, a poly point on every vertex. It hands those objects out as they are, fills the caller's maps of edges
// to vertex lines and of vertices to curve or surface vertices, writes faces and edges into poly buffers, and makes
// tessellation ids from the cells' tags.
//
// The curve vertices of an edge and the surface vertices of a face are made once and kept on the cell, in a raw
// attribute under a key of the body's, so that every later request hands out the same objects; the body removes them
// at its end. The body gets a reference, given back at the end, unless the keep-body flag is set; a copy takes its
// own.
class MekRIXTessPolyBody final : public MekHZKTessBody {
 public:
  // The working mode and precision belong to the builder and are not kept. Copies the parameter and takes a
  // reference on the current parameter-cache container.
  MekRIXTessPolyBody(MekBody* body, const MekTessellateParam& parameter, int workingMode, int precision, int keepBody);
  MekRIXTessPolyBody(const MekRIXTessPolyBody& other);
  MekRIXTessPolyBody& operator=(const MekRIXTessPolyBody&) = delete;

  MekBody* GetBody() override { return _Body; }
  const MekBody* GetBody() const override { return _Body; }
  double GetSag() const override;
  // A new polygon id of the cell, which the caller owns.
  MekStatus GetTessellateID(MekCell* cell, MekRIXTessellateID*& id) override;
  MekStatus GetTessID(MekCell* cell, MekRIXTessID& id) override;
  // The face's mesh with a reference. With maps, every edge of its loops with its vertex line, and every vertex of
  // them with the surface vertex at the line's end; S_OK with a null surface for a face without mesh geometry.
  MekStatus GetPolySurface(MekFace* face, MekIPolySurface*& surface, MekMapOfEdgeToPolySurfaceVertexLine* lines,
                           MekMapOfVertexToPolySurfaceVertex* vertices, short* form) override;
  MekStatus GetPolySurface(MekFace* face, MekIPolySurface*& surface, short* form) override;
  // The edge's polyline with a reference; with a map, its two vertices with the curve vertices at the polyline's
  // first and last vertex (swapped by a form other than 1).
  MekStatus GetPolyCurve(MekEdge* edge, MekIPolyCurve*& curve, MekMapOfVertexToPolyCurveVertex* vertices,
                         short* form) override;
  MekStatus GetPolyCurve(MekEdge* edge, MekIPolyCurve*& curve, short* form) override;
  MekStatus GetPolyPoint(MekVertex* vertex, MekIPolyPoint*& point) override;
  // The face's mesh in new buffers, with its edges' vertex lines as coordinate offsets; orientation 1. S_OK and no
  // buffers for a face without a mesh.
  MekStatus GetPolyBuffers(MekFace* face, MekMathPolyBuffers*& buffers, short& orientation, int flags) override;
  // The edge's polyline in new buffers; S_OK and none for a polyline of fewer than two vertices.
  MekStatus GetEdgePolyBuffers(MekEdge* edge, MekMathPolyBuffers*& buffers, short& orientation, int flags) override;
  // The point written into the caller's array; a new array of three, which the caller frees, when it passes none.
  MekStatus GetVertexCoordinates(MekVertex* vertex, float*& xyz) override;
  MekStatus GetVertexCoordinates(MekVertex* vertex, double*& xyz) override;
  // The cell's id, the same on every call; E_OUTOFMEMORY when none can be made.
  MekStatus GetRefCountedTessellateID(MekCell* cell, MekRIXTessellateID*& id) override;
  // Not served: S_FALSE with null.
  MekStatus GetPolySurfaceVertexLine(MekFace* face, MekEdge* edge, MekIPolySurface& surface,
                                     MekIPolySurfaceVertexLine*& line) override;
  MekStatus GetPolySurfaceVertex(MekFace* face, MekVertex* vertex, MekIPolySurface& surface,
                                 MekIPolySurfaceVertex*& point) override;
  MekStatus GetPolyCurve(MekFace* face, MekEdge* edge, MekIPolySurfaceVertexLine*& line) override;
  MekStatus GetPolyPoint(MekFace* face, MekVertex* vertex, MekIPolySurfaceVertex*& point) override;
  // Those of the inner body, which this body never has: the default parameter and the cleared token.
  const MekTessParam& GetTessParam() const override;
  const MekTessParamToken& GetTessToken() const override;

  bool KeepsBody() const { return _KeepBody != 0; }
  // The keys of the attributes on edges and faces, 0 until first needed.
  int GetEdgeAttributeKey() const { return _EdgeKey; }
  int GetFaceAttributeKey() const { return _FaceKey; }
  // The parameter-cache container that holds the ids; a copy shares its original's.
  const MekTessellateParamCacheContainer* GetContainer() const { return _Container; }

 private:
  ~MekRIXTessPolyBody() override;

  // The orientation of a face in the first shell of the body that holds it, times its own; 2 for one in no shell.
  int FaceOrientation(const MekFace& face) const;
  int OrientationOf(const MekCell& cell) const;
  template <class Value>
  MekStatus CopyCoordinates(MekVertex* vertex, Value*& xyz) const;

  MekBody* _Body;
  std::unique_ptr<MekTessellateParam> _Parameter;
  MekTessellateParamCacheContainer* _Container;
  MekHZKTessBody* _Inner = nullptr;
  // Cell -> the MekRIXTessellateID handed out for it.
  MekMapOfPtrToPtr _Ids;
  int _EdgeKey = 0;
  int _FaceKey = 0;
  int _KeepBody;
};
