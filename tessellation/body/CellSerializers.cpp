// The serializers of one face, one edge and one vertex of a tessellated body. They read the poly objects that the
// body hands out and write their layers through the platform's layer serializers.

#include <new>

#include "platform/polyhedral/MekIPolyMesh.h"
#include "platform/polyhedral/MekPolyLayerSerializers.h"
#include "platform/polyhedral/MekPolyMeshTriangleSetSerializer.h"
#include "tessellation/body/MekTessBodyEdgeSerializer.h"
#include "tessellation/body/MekTessBodyFaceSerializer.h"
#include "tessellation/body/MekTessBodyVertexSerializer.h"
#include "tessellation/modeller/MekTessellateBodyStatic.h"

namespace {

// Takes over the reference that comes with a raw pointer from the body, without counting it again.
// As a function it lets the compiler deduce the object's type.
template <class Object>
MekRef<Object> Adopted(Object* object) {
  return MekRef<Object>::Adopt(object);
}

// The classic data cache of a cell, which only a static tessellated body keeps: any other body does not serve it.
MekStatus CellDataCacheOf(MekHZKTessBody& tessBody, MekCell* cell, const MekTessDataCache*& data, int& value) {
  // Cleared before the cast, so that a body of another kind leaves null and 0 beside E_NOTIMPL.
  data = nullptr;
  value = 0;
  MekTessellateBodyStatic* const classic = tessBody.SafeCastToMekTessellateBodyStatic();
  return classic ? classic->GetCellDataCache(cell, data, value) : E_NOTIMPL;
}

}  // namespace

// --- Face ---

MekTessBodyFaceSerializer::~MekTessBodyFaceSerializer() = default;

MekStatus MekTessBodyFaceSerializer::GetTessellateID(MekRIXTessellateID*& id) {
  return _TessBody->GetTessellateID(_Face, id);
}

// Asks the body for the face's surface on first use, and keeps the vertex lines that come with it
// for FindLine. Methods that need the surface, the iterator or the mapper call this first,
// directly or through GetMesh or FindLine.
void MekTessBodyFaceSerializer::MakeSurface() {
  if (_SurfaceAsked) return;
  // Set before the request, so that a face that yields no surface is not asked for again on later
  // calls.
  _SurfaceAsked = true;
  MekIPolySurface* surface = nullptr;
  _TessBody->GetPolySurface(_Face, surface, &_Lines, &_Vertices, nullptr);
  _Surface = Adopted(surface);
  if (!_Surface) return;
  _Surface->GetVertexIterator(_Iterator);
  // Built on the same iterator that the layer serializers walk, so that triangles can refer to
  // vertices by their place in those buffers. When the allocation fails the mapper stays null, and
  // the methods that need it return E_FAIL.
  if (_Iterator) _Mapper.reset(new (std::nothrow) MekPolySurfaceCompactVertexIndexMapper(*_Surface, *_Iterator));
}

// Null both when there is no surface and when the surface is not a mesh, since a dynamic_cast of
// null gives null.
const MekIPolyMesh* MekTessBodyFaceSerializer::GetMesh() {
  MakeSurface();
  return dynamic_cast<const MekIPolyMesh*>(_Surface.Get());
}

int MekTessBodyFaceSerializer::GetNbVertices() {
  MakeSurface();
  return _Surface ? _Surface->GetNbVertices() : 0;
}

int MekTessBodyFaceSerializer::GetNbTriangles() {
  const MekIPolyMesh* const mesh = GetMesh();
  return mesh ? mesh->GetNbTriangles() : 0;
}

// Looks among the lines that came with the surface, and turns to the body only for an edge not
// found there. Such an answer is not added to _Lines, so the next call for that edge asks again.
MekStatus MekTessBodyFaceSerializer::FindLine(MekEdge* edge, MekRef<MekIPolySurfaceVertexLine>& line) {
  line = {};
  MakeSurface();
  if (!_Surface) return E_FAIL;
  MekIPolySurfaceVertexLine* found = nullptr;
  if (_Lines.Locate(edge, found)) {
    line = Adopted(found);
    return S_OK;
  }
  const MekStatus status = _TessBody->GetPolySurfaceVertexLine(_Face, edge, *_Surface, found);
  line = Adopted(found);
  return status;
}

// Gives the number of ints to allow for SerializeSurfaceVertices. The status is dropped, so an
// edge without a line simply gives 0.
int MekTessBodyFaceSerializer::GetSizeOfSurfaceVertexBuffer(MekEdge* edge) {
  MekRef<MekIPolySurfaceVertexLine> line;
  FindLine(edge, line);
  return line ? line->GetNbVertices() : 0;
}

// The shared body of the position, normal and UV writers. The caller names the layer and its
// serializer and passes the surface's getter as a member pointer; Value, double or float, follows
// from the buffer.
template <class Layer, class Serializer, class Value>
MekStatus MekTessBodyFaceSerializer::SerializeLayer(LayerQuery<Layer> query, Value* buffer) {
  MakeSurface();
  if (!_Surface || !_Iterator) return E_FAIL;
  MekRef<Layer> layer;
  const MekStatus status = (_Surface.Get()->*query)(layer);
  // This status may be a success, as when a surface just has no such layer; the buffer is then
  // left untouched.
  if (!layer) return status;
  return Serializer::Serialize(*layer, *_Iterator, buffer);
}

MekStatus MekTessBodyFaceSerializer::SerializeVertexPositionLayer(double* buffer) {
  return SerializeLayer<MekIPolySurfaceVertexPositionConstLayer, MekPolySurfaceVertexPositionLayerSerializer>(
      &MekIPolySurface::GetVertexPositionConstLayer, buffer);
}
MekStatus MekTessBodyFaceSerializer::SerializeVertexPositionLayer(float* buffer) {
  return SerializeLayer<MekIPolySurfaceVertexPositionConstLayer, MekPolySurfaceVertexPositionLayerSerializer>(
      &MekIPolySurface::GetVertexPositionConstLayer, buffer);
}
MekStatus MekTessBodyFaceSerializer::SerializeVertexNormalLayer(double* buffer) {
  return SerializeLayer<MekIPolySurfaceVertexNormalConstLayer, MekPolySurfaceVertexNormalLayerSerializer>(
      &MekIPolySurface::GetVertexNormalConstLayer, buffer);
}
MekStatus MekTessBodyFaceSerializer::SerializeVertexNormalLayer(float* buffer) {
  return SerializeLayer<MekIPolySurfaceVertexNormalConstLayer, MekPolySurfaceVertexNormalLayerSerializer>(
      &MekIPolySurface::GetVertexNormalConstLayer, buffer);
}
MekStatus MekTessBodyFaceSerializer::SerializeVertexUVLayer(double* buffer) {
  return SerializeLayer<MekIPolySurfaceVertexUVLayer, MekPolySurfaceVertexUVLayerSerializer>(
      &MekIPolySurface::GetVertexUVConstLayer, buffer);
}
MekStatus MekTessBodyFaceSerializer::SerializeVertexUVLayer(float* buffer) {
  return SerializeLayer<MekIPolySurfaceVertexUVLayer, MekPolySurfaceVertexUVLayerSerializer>(
      &MekIPolySurface::GetVertexUVConstLayer, buffer);
}

// Writes the triangles through the mapper in one of two forms. With _IncludePolygonSize a size
// goes before each triangle, so the buffer must hold 4 ints per triangle: a triangle mapped to 0,
// 1, 2 becomes 3, 0, 1, 2.
MekStatus MekTessBodyFaceSerializer::SerializeTriangles(int* buffer) {
  const MekIPolyMesh* const mesh = GetMesh();
  if (!mesh) return E_FAIL;
  if (_IncludePolygonSize) return SerializeSizedTriangles(*mesh, buffer);
  if (!_Mapper) return E_FAIL;
  return MekPolyMeshTriangleSetSerializer::Serialize(*mesh, *_Mapper, buffer,
                                                     MekPolyMeshTriangleSetSerializer::Identity, 0);
}

// 3, then the three mapped vertices, for each triangle. A vertex that does not map is written as it is, and the walk
// stops after its triangle.
MekStatus MekTessBodyFaceSerializer::SerializeSizedTriangles(const MekIPolyMesh& mesh, int* buffer) const {
  if (!_Mapper) return E_FAIL;
  MekRef<MekIPolyMeshTriangleVertexIterator> triangles;
  const MekStatus status = mesh.GetTriangleVertexIterator(triangles);
  if (!triangles) return status;
  MekStatus mapped = S_OK;
  // Tests the status between triangles only, so what has been written is always whole groups of
  // four.
  for (triangles->Begin(); !triangles->End() && MekSucceeded(mapped); triangles->Next()) {
    std::array<int, 3> vertices{};
    triangles->Get(vertices);
    *buffer++ = 3;
    // Taken by value, because Map writes its result over the argument.
    for (int vertex : vertices) {
      if (const MekStatus one = _Mapper->Map(vertex, vertex); MekFailed(one)) mapped = one;
      *buffer++ = vertex;
    }
  }
  return mapped;
}

// Writes, for each vertex along the edge's line, its place among the face's vertices, in the order
// of the line. An edge without a line returns the status of the search, and that is decided before
// the buffer and mapper are checked.
MekStatus MekTessBodyFaceSerializer::SerializeSurfaceVertices(MekEdge* edge, int* buffer) {
  MekRef<MekIPolySurfaceVertexLine> line;
  const MekStatus status = FindLine(edge, line);
  if (!line) return status;
  if (!_Mapper || !buffer) return E_FAIL;
  MekRef<MekIPolyCurveVertexIterator> vertices;
  const MekStatus walked = line->GetVertexIterator(vertices);
  if (!vertices) return walked;
  for (vertices->Begin(); !vertices->End(); vertices->Next()) {
    // Two steps of numbering: from a vertex of the line to a vertex of the surface, and then
    // through the mapper to the compact number that the triangles use too.
    int position = line->GetSurfaceVertex(vertices->GetVertex());
    _Mapper->Map(position, position);
    *buffer++ = position;
  }
  return walked;
}

// The value of the cell's cache is handed out as the orientation of the face. Only a static
// tessellated body answers; others give E_NOTIMPL.
MekStatus MekTessBodyFaceSerializer::GetCellDataCache(const MekTessDataCache*& data, int& orientation) {
  return CellDataCacheOf(*_TessBody, _Face, data, orientation);
}

// Returns null when the allocation fails, so the caller must test the pointer.
MekRIXTessBodyFaceSerializer* MekCreateTessBodyFaceSerializer(MekHZKTessBody& tessBody, MekFace& face) {
  return new (std::nothrow) MekTessBodyFaceSerializer(tessBody, face);
}

// --- Edge ---

void MekTessBodyEdgeSerializer::MakeCurve() {
  if (_CurveAsked) return;
  // As for the face, one request is made whatever its outcome. Without a curve, the vertex count
  // is 0 and the layer writers return E_FAIL.
  _CurveAsked = true;
  MekIPolyCurve* curve = nullptr;
  _TessBody->GetPolyCurve(_Edge, curve, nullptr);
  _Curve = Adopted(curve);
  if (_Curve) _Curve->GetVertexIterator(_Iterator);
}

int MekTessBodyEdgeSerializer::GetNbVertices() {
  MakeCurve();
  return _Curve ? _Curve->GetNbVertices() : 0;
}

// The curve is asked for its layer first: without one, the query's answer is the result.
template <class Layer, class Serializer, class Value>
MekStatus MekTessBodyEdgeSerializer::SerializeLayer(LayerQuery<Layer> query, Value* buffer) {
  MakeCurve();
  if (!_Curve || !_Iterator) return E_FAIL;
  MekRef<Layer> layer;
  const MekStatus status = (_Curve.Get()->*query)(layer);
  if (!layer) return status;
  // This serializer takes the whole curve, unlike those of the face, which take the layer and the
  // iterator. The layer fetched above therefore serves only as a test that there is something to
  // write.
  return Serializer::Serialize(*_Curve, buffer);
}

MekStatus MekTessBodyEdgeSerializer::SerializeVertexPositionLayer(double* buffer) {
  return SerializeLayer<MekIPolyCurveVertexPositionConstLayer, MekPolyCurveVertexPositionLayerSerializer>(
      &MekIPolyCurve::GetVertexPositionConstLayer, buffer);
}
MekStatus MekTessBodyEdgeSerializer::SerializeVertexPositionLayer(float* buffer) {
  return SerializeLayer<MekIPolyCurveVertexPositionConstLayer, MekPolyCurveVertexPositionLayerSerializer>(
      &MekIPolyCurve::GetVertexPositionConstLayer, buffer);
}
MekStatus MekTessBodyEdgeSerializer::SerializeVertexWLayer(double* buffer) {
  return SerializeLayer<MekIPolyCurveVertexWConstLayer, MekPolyCurveVertexWLayerSerializer>(
      &MekIPolyCurve::GetVertexWConstLayer, buffer);
}
MekStatus MekTessBodyEdgeSerializer::SerializeVertexWLayer(float* buffer) {
  return SerializeLayer<MekIPolyCurveVertexWConstLayer, MekPolyCurveVertexWLayerSerializer>(
      &MekIPolyCurve::GetVertexWConstLayer, buffer);
}

// Shares the lookup of the face but drops the value beside the data, for which this signature has
// no output.
MekStatus MekTessBodyEdgeSerializer::GetCellDataCache(const MekTessDataCache*& data) {
  int value = 0;
  return CellDataCacheOf(*_TessBody, _Edge, data, value);
}

MekRIXTessBodyEdgeSerializer* MekCreateTessBodyEdgeSerializer(MekHZKTessBody& tessBody, MekEdge& edge) {
  return new (std::nothrow) MekTessBodyEdgeSerializer(tessBody, edge);
}

// --- Vertex ---

MekTessBodyVertexSerializer::MekTessBodyVertexSerializer(MekHZKTessBody& tessBody, MekVertex& vertex)
    : _TessBody(&tessBody), _Vertex(&vertex) {
  // Fetched at construction, not on first use as the face and edge do, so the writer below needs
  // no preparing step. A vertex without a point still gets a serializer, which then returns E_FAIL
  // on writing.
  MekIPolyPoint* point = nullptr;
  _TessBody->GetPolyPoint(_Vertex, point);
  _Point = Adopted(point);
}

// Serves both precisions: the position is read in the platform's own point type, and GetCoord
// picks the overload for the buffer's type.
template <class Value>
MekStatus MekTessBodyVertexSerializer::SerializePosition(Value* buffer) {
  if (!_Point || !buffer) return E_FAIL;
  MekMathPoint position;
  const MekStatus status = _Point->GetPosition(position);
  position.GetCoord(buffer);
  return status;
}

MekStatus MekTessBodyVertexSerializer::SerializeVertexPositionLayer(double* buffer) {
  return SerializePosition(buffer);
}
MekStatus MekTessBodyVertexSerializer::SerializeVertexPositionLayer(float* buffer) { return SerializePosition(buffer); }

MekRIXTessBodyVertexSerializer* MekCreateTessBodyVertexSerializer(MekHZKTessBody& tessBody, MekVertex& vertex) {
  return new (std::nothrow) MekTessBodyVertexSerializer(tessBody, vertex);
}
