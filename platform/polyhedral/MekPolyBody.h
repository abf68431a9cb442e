#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/polyhedral/MekIPolyBodyAttributes.h"
#include "platform/polyhedral/MekIPolyCurve.h"
#include "platform/polyhedral/MekIPolyPoint.h"
#include "platform/polyhedral/MekIPolySurface.h"
#include "platform/polyhedral/MekIPolySurfaceVertexLine.h"
#include "platform/polyhedral/MekPolySurfaceVertexCellLayer.h"

class MekPolyBody;
class MekPolyEdge;
class MekPolyFace;
class MekPolyVertex;

// A cell of a polyhedral body: a vertex, an edge or a face. The body owns its cells; nothing counts them, and they live
// as long as the body.
class MekPolyCell {
 public:
  MekPolyCell(const MekPolyCell&) = delete;
  MekPolyCell& operator=(const MekPolyCell&) = delete;
  virtual ~MekPolyCell() = default;

  // 0 for a vertex, 1 for an edge, 2 for a face.
  virtual int GetDimension() const = 0;
  MekPolyBody& GetBody() const { return *_Body; }

  // The cell as its own kind, or null.
  MekPolyVertex* CastAsVertex();
  MekPolyEdge* CastAsEdge();
  MekPolyFace* CastAsFace();

 protected:
  explicit MekPolyCell(MekPolyBody& body) : _Body(&body) {}

 private:
  MekPolyBody* _Body;
};

// A vertex: the points that stand for it, one reference held on each. Its own point comes first, then those that its
// edges and faces added, in the order they came.
class MekPolyVertex final : public MekPolyCell {
 public:
  explicit MekPolyVertex(MekPolyBody& body) : MekPolyCell(body) {}

  int GetDimension() const override { return 0; }
  std::span<const MekRef<MekIPolyPoint>> GetPoints() const { return _Points; }

 private:
  friend class MekPolyBody;
  std::vector<MekRef<MekIPolyPoint>> _Points;
};

// An edge between two vertices (the same one twice for a closed edge), with the curves that stand for it, one
// reference held on each: its own polyline, when it was made with one, then the lines of vertices of the faces that
// use it, in the order the faces joined. Every curve runs from the first vertex to the second.
class MekPolyEdge final : public MekPolyCell {
 public:
  MekPolyEdge(MekPolyBody& body, MekPolyVertex& first, MekPolyVertex& second)
      : MekPolyCell(body), _Vertices{&first, &second} {}

  int GetDimension() const override { return 1; }
  MekPolyVertex& GetVertex1() const { return *_Vertices[0]; }
  MekPolyVertex& GetVertex2() const { return *_Vertices[1]; }
  std::span<const MekRef<MekIPolyCurve>> GetCurves() const { return _Curves; }
  // The faces that use the edge, in the order they joined.
  std::span<MekPolyFace* const> GetFaces() const { return _Faces; }

 private:
  friend class MekPolyBody;
  MekPolyVertex* _Vertices[2];
  std::vector<MekRef<MekIPolyCurve>> _Curves;
  std::vector<MekPolyFace*> _Faces;
};

// A face on a mesh (one reference held), with the vertices and edges that bound it, each tied to the mesh by a surface
// vertex or a line of surface vertices of that mesh.
class MekPolyFace final : public MekPolyCell {
 public:
  struct VertexUse {
    MekPolyVertex* _Vertex;
    MekRef<MekIPolySurfaceVertex> _Point;
  };
  struct EdgeUse {
    MekPolyEdge* _Edge;
    MekRef<MekIPolySurfaceVertexLine> _Line;
  };

  MekPolyFace(MekPolyBody& body, MekIPolySurface& surface) : MekPolyCell(body), _Surface(&surface) {}
  ~MekPolyFace() override;

  int GetDimension() const override { return 2; }
  MekIPolySurface& GetSurface() const { return *_Surface; }
  std::span<const VertexUse> GetVertices() const { return _VertexUses; }
  std::span<const EdgeUse> GetEdges() const { return _EdgeUses; }

  // Takes over the caller's reference on the layer, replacing any earlier one; the layer must have been made for this
  // face. E_FAIL for a layer of another face.
  MekStatus AbsorbSurfaceVertexCellLayer(MekPolySurfaceVertexCellLayer* layer);
  // The layer with a reference for the caller; S_FALSE and null without one.
  MekStatus GetSurfaceVertexCellLayer(MekRef<MekPolySurfaceVertexCellLayer>& layer) const;
  // Brings the layer up to date with the face's vertices and edges; S_FALSE without a layer.
  MekStatus FlushSurfaceVertexCellLayer();

 private:
  friend class MekPolyBody;
  MekRef<MekIPolySurface> _Surface;
  std::vector<VertexUse> _VertexUses;
  std::vector<EdgeUse> _EdgeUses;
  MekRef<MekPolySurfaceVertexCellLayer> _CellLayer;
};

// A body made of polyhedral cells, counted (AddRef, Release). It holds its cells in the order they were made and its
// attributes, and takes a reference of its own on every point, curve and surface given to it.
//
// Each Make operation hands out the new cell, which the body owns; it answers E_OUTOFMEMORY when the cell cannot be
// made and E_FAIL, making nothing, for an argument that does not fit: a cell of another body, a surface vertex or a
// line that is not on the face's mesh, a cell that the face has already.
class MekPolyBody final : public MekPolyRefCounted {
 public:
  MekPolyBody() = default;

  // A lone vertex on a point.
  MekStatus MakeVertex(MekIPolyPoint& point, MekPolyVertex*& vertex);
  // An edge on its own polyline, which runs from the first vertex to the second.
  MekStatus MakeEdge(MekPolyVertex& first, MekPolyVertex& second, MekIPolyCurve& curve, MekPolyEdge*& edge);
  MekStatus MakeFace(MekIPolySurface& surface, MekPolyFace*& face);
  // A new vertex of the face, at a vertex of its mesh.
  MekStatus MakeFaceVertex(MekPolyFace& face, MekIPolySurfaceVertex& point, MekPolyVertex*& vertex);
  // Joins a vertex to the face at a vertex of its mesh; the surface vertex becomes one of the vertex's points too.
  MekStatus FaceAddVertex(MekPolyFace& face, MekPolyVertex& vertex, MekIPolySurfaceVertex& point);
  // A new edge of the face along a line of its mesh, which runs from the first vertex to the second.
  MekStatus MakeFaceEdge(MekPolyFace& face, MekPolyVertex& first, MekPolyVertex& second,
                         MekIPolySurfaceVertexLine& line, MekPolyEdge*& edge);
  // Joins an edge to the face along a line of its mesh; the line becomes one of the edge's curves too.
  MekStatus FaceAddEdge(MekPolyFace& face, MekPolyEdge& edge, MekIPolySurfaceVertexLine& line);
  // Adds a point that stands for the vertex too, such as the end of an edge's polyline.
  MekStatus VertexAddPoint(MekPolyVertex& vertex, MekIPolyPoint& point);

  std::span<const std::unique_ptr<MekPolyVertex>> GetVertices() const { return _Vertices; }
  std::span<const std::unique_ptr<MekPolyEdge>> GetEdges() const { return _Edges; }
  std::span<const std::unique_ptr<MekPolyFace>> GetFaces() const { return _Faces; }

  // Takes over the caller's reference on the attributes, replacing any earlier ones. Null removes them.
  MekStatus AbsorbAttributes(MekIPolyBodyAttributes* attributes);
  // The attributes with a reference for the caller; S_FALSE and null without.
  MekStatus GetAttributes(MekRef<MekIPolyBodyAttributes>& attributes) const;

 private:
  ~MekPolyBody() override;
  bool Owns(const MekPolyCell& cell) const { return &cell.GetBody() == this; }
  static bool HasVertex(const MekPolyFace& face, const MekPolyVertex& vertex);
  static bool HasEdge(const MekPolyFace& face, const MekPolyEdge& edge);

  std::vector<std::unique_ptr<MekPolyVertex>> _Vertices;
  std::vector<std::unique_ptr<MekPolyEdge>> _Edges;
  std::vector<std::unique_ptr<MekPolyFace>> _Faces;
  MekRef<MekIPolyBodyAttributes> _Attributes;
};
