#pragma once

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "platform/math/MekMathPoint.h"
#include "platform/polyhedral/MekIPolyCurve.h"
#include "platform/polyhedral/MekIPolyPoint.h"
#include "platform/polyhedral/MekIPolySupport.h"
#include "platform/polyhedral/MekIPolySurface.h"
#include "platform/polyhedral/MekPolyCompactSurfaceVertexLine.h"
#include "platform/polyhedral/MekPolyCurveVertex.h"
#include "platform/polyhedral/MekPolyLists.h"
#include "platform/polyhedral/MekPolyPoint.h"
#include "platform/system/MekList.h"
#include "platform/system/MekMap.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"
#include "tessellation/body/MekMapOfEdgeToPolySurfaceVertexLine.h"
#include "tessellation/body/MekMapOfVertexToPolyCurveVertex.h"
#include "tessellation/body/MekMapOfVertexToPolySurfaceVertex.h"
#include "tessellation/body/MekPolyRIXSurfaceVertex.h"
#include "tessellation/body/MekPolyRIXVertexSupport.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/rebuild/MekRIXUVTessPolyCurveStorage.h"
#include "tessellation/rebuild/MekRIXUVTessPolyMeshStorage.h"
#include "tessellation/rebuild/MekRIXUVTessPolyMeshVertexStorage.h"
#include "tessellation/rebuild/MekRebuildVertexStorages.h"

// What both modeller-side tessellators share in their polyhedral queries: the storages of one face's rebuild, the
// modeller cell behind an object's support, the move of a list of handed-out objects into a map keyed by those cells,
// and the small conversions of their answers.
namespace MekRIXPolyQueryTools {

// The edge behind a curve's support, or null.
inline MekEdge* EdgeBehind(const MekIPolyCurve& curve) {
  MekRef<MekIPolySupport> support;
  curve.GetSupport(support);
  const MekIPolyCurveSupport* onCurve = support ? support->CastAsCurve() : nullptr;
  const MekIPolyRIXEdge* edge = onCurve ? onCurve->CastAsRIXEdge() : nullptr;
  return edge ? edge->GetEdge() : nullptr;
}

// The vertex behind a point's support, or null.
inline MekVertex* VertexBehind(const MekIPolyPoint& point) {
  MekRef<MekIPolySupport> support;
  point.GetSupport(support);
  const MekIPolyPointSupport* onPoint = support ? support->CastAsPoint() : nullptr;
  const MekIPolyRIXVertex* vertex = onPoint ? onPoint->CastAsRIXVertex() : nullptr;
  return vertex ? vertex->GetVertex() : nullptr;
}

// Enters every object of the list under the cell that keyOf finds for it (null when none), the map taking a
// reference of its own, then gives back the list's references and empties it.
template <class Map, class Object, class KeyOf>
void MoveIntoMap(MekListPtr<Object>& list, Map* map, KeyOf keyOf) {
  for (Object* object : list) {
    if (!object) continue;
    if (map) map->Insert(keyOf(*object), object);
    object->Release();
  }
  list.RemoveAll();
}

// Gives back the references of a list that the caller did not ask for.
template <class Object>
void ReleaseAll(MekListPtr<Object>& list) {
  for (Object* object : list)
    if (object) object->Release();
  list.RemoveAll();
}

// The faces other than `face` that use the edges of the face's uses, each once, in the order of the uses and of each
// edge's chain. Gathered before any of them is updated, since an update may mesh.
template <class FaceData>
std::vector<MekFace*> FacesAround(const FaceData& data, const MekFace& face) {
  std::vector<MekFace*> faces;
  faces.reserve(data.GetNbCrvs());
  for (unsigned i = 1; i <= data.GetNbCrvs(); ++i) {
    const auto* use = data.GetCrvWTData(i);
    const auto* edge = use ? use->GetEdgeWTData() : nullptr;
    for (const auto* other = edge ? edge->GetFirstCurveWTData() : nullptr; other; other = other->GetNext()) {
      MekFace* around = other->GetFaceWTData() ? other->GetFaceWTData()->GetFace() : nullptr;
      if (around && around != &face && std::find(faces.begin(), faces.end(), around) == faces.end())
        faces.push_back(around);
    }
  }
  return faces;
}

// The faces that use the edge, each once, in the order of its chain.
template <class EdgeData>
std::vector<MekFace*> FacesOf(const EdgeData& edge) {
  std::vector<MekFace*> faces;
  for (const auto* use = edge.GetFirstCurveWTData(); use; use = use->GetNext()) {
    MekFace* face = use->GetFaceWTData() ? use->GetFaceWTData()->GetFace() : nullptr;
    if (face && std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(face);
  }
  return faces;
}

// The first and last vertex of the edge's poly curve as curve vertices, each whose modeller end vertex exists with a
// vertex support, appended to the list with a reference each.
inline void AppendCurveEnds(MekIPolyCurve& curve, const MekEdge& edge, MekListPtrMekIPolyCurveVertex& list) {
  MekVertex* const ends[2] = {edge.GetStartVertex(), edge.GetEndVertex()};
  const int numbers[2] = {curve.GetFirstVertex(), curve.GetLastVertex()};
  for (int side = 0; side < 2; ++side) {
    if (!ends[side]) continue;
    auto end = MekRef<MekPolyCurveVertex>::Adopt(MekPolyCurveVertex::New(curve, numbers[side]));
    if (!end) continue;
    const auto support = MekRef<MekIPolySupport>::Adopt(new (std::nothrow) MekPolyRIXVertexSupport(*ends[side]));
    end->SetSupport(support.Get());
    list.Append(end.Detach());
  }
}

// A new array of three values (delete[]), or null.
template <class Value>
Value* NewCoordinates(const double* xyz) {
  auto* copy = new (std::nothrow) Value[3];
  if (copy)
    for (int axis = 0; axis < 3; ++axis) copy[axis] = static_cast<Value>(xyz[axis]);
  return copy;
}

// The face against its mesh as a short: 1 or -1, else 2.
inline short OrientationShort(int orientation) {
  return orientation == 1 || orientation == -1 ? static_cast<short>(orientation) : 2;
}

// The storages of one face's rebuild from its working data (UV or classic): the mesh, with room for the face's split
// points unless alone; a curve storage for each use of an edge, as long as the use's own params alone or the edge's
// merged list; and a vertex storage for each modeller vertex, shared by the builder's slots that name it (the
// vertices lying in the face, then the start and end of each use). The builder's arrays hold null where a use has no
// edge.
template <class FaceData>
class SurfaceRebuild {
 public:
  SurfaceRebuild(MekFace& face, const FaceData& data, const MekTessellateParam& parameter, int cacheFormat, int alone,
                 bool withLines, bool withVertices)
      : _Face(face), _Data(data), _Alone(alone) {
    const unsigned extra = alone ? 0 : data.GetNbSplits();
    _Mesh = std::make_unique<MekRIXUVTessPolyMeshStorage>(
        &face, data.GetOrientation(), static_cast<int>(data.GetNbVertices() + extra),
        static_cast<int>(data.GetNbTriangles() + extra), parameter.GenerateVertexNormals() != 0,
        parameter.GenerateVertexUVs() != 0, false, cacheFormat == 1);
    if (withLines) MakeCurves(parameter);
    if (withVertices) _Vertices.emplace(data, *_Mesh);
  }

  // The builder's rebuild of the face into the storages; its result. A storage left without its mesh or line, for
  // want of memory, would drop what the rebuild writes into it: then nothing is rebuilt and the answer is
  // E_OUTOFMEMORY.
  template <class Builder>
  MekStatus Run(Builder& builder) {
    if (!_Mesh->GetPolyMesh()) return E_OUTOFMEMORY;
    for (const auto& curve : _OwnedCurves)
      if (!curve->GetMeshVertexLine()) return E_OUTOFMEMORY;
    return builder.GetFaceTessellation(_Face, _Data, *_Mesh, _Curves.empty() ? nullptr : _Curves.data(),
                                       _Vertices ? _Vertices->Slots() : nullptr, _Alone);
  }

  MekRef<MekPolyCompactMesh> GetMesh() const { return _Mesh->GetPolyMesh(); }
  // The line of use i from 1, with a reference, or null.
  MekRef<MekPolyCompactSurfaceVertexLine> GetLine(unsigned i) const {
    const MekRIXUVTessPolyCurveStorage* curve = i >= 1 && i <= _Lines.size() ? _Lines[i - 1] : nullptr;
    return curve ? curve->GetMeshVertexLine() : MekRef<MekPolyCompactSurfaceVertexLine>();
  }

  // The lines and the mesh vertices, each with a reference, appended to the lists.
  template <class LineList, class VertexList>
  void HandOut(LineList* lines, VertexList* vertices) const {
    if (lines)
      for (unsigned i = 1; i <= _Lines.size(); ++i)
        if (MekRef<MekPolyCompactSurfaceVertexLine> line = GetLine(i)) lines->Append(line.Detach());
    if (vertices && _Vertices)
      for (const auto& storage : _Vertices->GetStorages())
        if (MekRef<MekPolyMeshVertex> vertex = storage->GetPolyMeshVertex()) vertices->Append(vertex.Detach());
  }

 private:
  void MakeCurves(const MekTessellateParam& parameter) {
    for (unsigned i = 1; i <= _Data.GetNbCrvs(); ++i) {
      const auto* use = _Data.GetCrvWTData(i);
      const auto* edge = use ? use->GetEdgeWTData() : nullptr;
      MekRIXUVTessPolyCurveStorage* curve = nullptr;
      if (edge && edge->GetEdge()) {
        const auto count = static_cast<int>(_Alone ? use->GetNbParams() : edge->GetNbIndices());
        _OwnedCurves.push_back(std::make_unique<MekRIXUVTessPolyCurveStorage>(edge->GetEdge(), *_Mesh, count,
                                                                              parameter.GenerateVertexWs() != 0,
                                                                              parameter.GenerateVertexTangents() != 0));
        curve = _OwnedCurves.back().get();
      }
      _Lines.push_back(curve);
      _Curves.push_back(curve);
    }
  }

  MekFace& _Face;
  const FaceData& _Data;
  int _Alone;
  std::unique_ptr<MekRIXUVTessPolyMeshStorage> _Mesh;
  std::vector<std::unique_ptr<MekRIXUVTessPolyCurveStorage>> _OwnedCurves;
  std::vector<MekRIXUVTessPolyCurveStorage*> _Lines;
  std::vector<MekRIXUVTessCurveStorage*> _Curves;
  std::optional<MekRebuildVertexStorages> _Vertices;
};

// The face's poly surface rebuilt from its working data, with its lines and mesh vertices appended to the lists
// when asked; the rebuild's result.
template <class FaceData, class Builder>
MekStatus MakeSurface(MekFace& face, const FaceData& data, const MekTessellateParam& parameter, int cacheFormat,
                      Builder& builder, int alone, MekIPolySurface*& surface,
                      MekListPtrMekIPolySurfaceVertexLine* lines, MekListPtrMekIPolySurfaceVertex* vertices) {
  SurfaceRebuild<FaceData> rebuild(face, data, parameter, cacheFormat, alone, lines != nullptr, vertices != nullptr);
  // The storage is left without a mesh only when memory was refused for it.
  if (!rebuild.GetMesh()) return E_OUTOFMEMORY;
  const MekStatus result = rebuild.Run(builder);
  surface = rebuild.GetMesh().Detach();
  rebuild.HandOut(lines, vertices);
  return result;
}

// A line for each use of an edge on the caller's surface, holding the vertex numbers that the face's merged rebuild
// writes along the use, entered under the edge. A rebuild that fails gives its failure and fills nothing; a use of an
// edge whose line the rebuild did not make, or whose copy cannot be made, fails the fill.
template <class FaceData, class Builder>
MekStatus FillLinesFromRebuild(MekFace& face, const FaceData& data, const MekTessellateParam& parameter,
                               int cacheFormat, Builder& builder, MekIPolySurface& surface,
                               MekMapOfEdgeToPolySurfaceVertexLine& map) {
  SurfaceRebuild<FaceData> rebuild(face, data, parameter, cacheFormat, 0, true, false);
  if (const MekStatus rebuilt = rebuild.Run(builder); MekFailed(rebuilt)) return rebuilt;
  MekStatus result = S_OK;
  for (unsigned i = 1; i <= data.GetNbCrvs(); ++i) {
    const auto* use = data.GetCrvWTData(i);
    const auto* edge = use ? use->GetEdgeWTData() : nullptr;
    if (!edge || !edge->GetEdge()) continue;
    const MekRef<MekPolyCompactSurfaceVertexLine> rebuilt = rebuild.GetLine(i);
    if (!rebuilt) {
      result = E_FAIL;
      continue;
    }
    const int count = rebuilt->GetNbVertices();
    const auto line =
        MekRef<MekPolyCompactSurfaceVertexLine>::Adopt(MekPolyCompactSurfaceVertexLine::New(surface, count, 1, 1));
    if (!line) return E_OUTOFMEMORY;
    for (int k = 1; k <= count; ++k) line->AddVertex(rebuilt->GetSurfaceVertex(k));
    map.Insert(edge->GetEdge(), line.Get());
  }
  return result;
}

// Surface vertices for the start and end vertex of each use's edge, at the mesh numbers (from 1) that ends() gives
// for the use's first and last point; false from ends() marks a use without numbers. A vertex already in the map
// under another number fails the fill, and a failure stays while the walk goes on. With strict set, a use without
// its edge or vertices fails too; otherwise it is passed over.
template <class FaceData, class Ends>
MekStatus FillVertexMap(const FaceData& data, MekIPolySurface& surface, MekMapOfVertexToPolySurfaceVertex& map,
                        bool strict, Ends ends) {
  MekStatus result = S_OK;
  for (unsigned i = 1; i <= data.GetNbCrvs(); ++i) {
    const auto* use = data.GetCrvWTData(i);
    const auto* edge = use ? use->GetEdgeWTData() : nullptr;
    MekVertex* vertices[2] = {nullptr, nullptr};
    if (edge) edge->GetVertices(vertices[0], vertices[1]);
    if (!edge || !edge->GetEdge() || !vertices[0] || !vertices[1]) {
      if (strict) result = E_FAIL;
      if (!strict || !edge || !edge->GetEdge()) continue;
    }
    int numbers[2] = {0, 0};
    if (!ends(*use, numbers[0], numbers[1])) {
      result = E_FAIL;
      continue;
    }
    for (int side = 0; side < 2; ++side) {
      if (!vertices[side]) continue;
      MekIPolySurfaceVertex* mapped = nullptr;
      if (map.Locate(vertices[side], mapped)) {
        if (mapped->GetVertexNumber() != numbers[side]) result = E_FAIL;
        mapped->Release();
        continue;
      }
      auto* made = new (std::nothrow) MekPolyRIXSurfaceVertex(vertices[side], &surface, numbers[side]);
      if (!made) return E_OUTOFMEMORY;
      map.Insert(vertices[side], made);
      made->Release();
    }
  }
  return result;
}

// The face's cached iso lines as vertex lines on the surface, in a new array (delete[]); their count. Memory refused
// for a line or for the array gives none of them and the value of E_OUTOFMEMORY as the count, where a count short of
// the lines would read as the whole answer.
template <class FaceData>
unsigned MakeIsoLines(const FaceData& data, MekIPolySurface& surface, MekIPolySurfaceVertexLine**& lines) {
  lines = nullptr;
  std::vector<MekIPolySurfaceVertexLine*> made;
  const auto refuse = [&made]() {
    for (MekIPolySurfaceVertexLine* line : made) line->Release();
    return static_cast<unsigned>(E_OUTOFMEMORY);
  };
  for (int i = 1; i <= data.GetNbIsoVertexLines(); ++i) {
    int count = 0;
    const auto indices = data.GetIsoVertexLineIndicesBuffer(i, count);
    if (count <= 0) continue;
    MekPolyCompactSurfaceVertexLine* line =
        indices ? MekPolyCompactSurfaceVertexLine::New(surface, count, 0, 0) : nullptr;
    if (!line) return refuse();
    for (int k = 0; k < count; ++k) line->AddVertex(indices[static_cast<std::size_t>(k)] + 1);
    made.push_back(line);
  }
  if (made.empty()) return 0;
  lines = new (std::nothrow) MekIPolySurfaceVertexLine*[made.size()];
  if (!lines) return refuse();
  std::copy(made.begin(), made.end(), lines);
  return static_cast<unsigned>(made.size());
}

// The vertex's poly point, with a vertex support: at its coordinates, rounded through single precision with cache
// format 0; else where the first edge around it in the body has it at an end of its own polyline; else at the
// position that freePosition gives. E_FAIL without any.
template <class Tessellator, class FreePosition>
MekStatus MakePolyPoint(Tessellator& tessellator, MekVertex& vertex, const MekBody* body, int cacheFormat,
                        FreePosition freePosition, MekIPolyPoint*& point) {
  point = nullptr;
  std::optional<MekMathPoint> position;
  double* coordinates = nullptr;
  tessellator.GetVertexCoordinates(vertex, coordinates);
  if (const std::unique_ptr<double[]> held(coordinates); coordinates) {
    if (cacheFormat == 0)
      for (int axis = 0; axis < 3; ++axis) coordinates[axis] = static_cast<float>(coordinates[axis]);
    position = MekMathPoint(coordinates);
  }
  for (MekCell* cell : body && !position ? vertex.GetCellsAround(body) : std::vector<MekCell*>()) {
    auto* edge = MekCast<MekEdge>(cell);
    if (!edge) continue;
    MekMapOfVertexToPolyCurveVertex ends;
    MekIPolyCurve* curve = nullptr;
    tessellator.GetPolyCurve(*edge, curve, &ends, nullptr, 1);
    const MekRef<MekIPolyCurve> heldCurve = MekRef<MekIPolyCurve>::Adopt(curve);
    MekIPolyPoint* end = nullptr;
    if (!ends.Locate(&vertex, end)) continue;
    const MekRef<MekIPolyPoint> heldEnd = MekRef<MekIPolyPoint>::Adopt(end);
    MekMathPoint onCurve;
    if (MekSucceeded(end->GetPosition(onCurve))) {
      position = onCurve;
      break;
    }
  }
  if (!position) position = freePosition();
  if (!position) return E_FAIL;
  auto* made = new (std::nothrow) MekPolyPoint(*position);
  if (!made) return E_OUTOFMEMORY;
  const auto support = MekRef<MekIPolySupport>::Adopt(new (std::nothrow) MekPolyRIXVertexSupport(vertex));
  made->SetSupport(support.Get());
  point = made;
  return S_OK;
}

// The face against its mesh: the opposite of its orientation in its shell as its working data keep it, else as the
// body gives it, 0 when neither knows; 1 for a face without working data.
template <class FaceData>
int FaceVsMeshOrientation(const FaceData* data, const MekFace& face, const MekBody* body) {
  if (!data) return 1;
  const int orientation = -data->GetOrientation();
  if (orientation != 0) return orientation;
  const short inBody = body ? face.GetOrientationInBody(*body).value_or(2) : 2;
  return inBody == 1 || inBody == -1 ? inBody : 0;
}

// The mesh against the face's cache, from the face's orientations in its shell and on its surface; 0 without them.
template <class FaceData>
int MeshVsCacheOrientation(const FaceData* data) {
  if (!data || data->GetOrientation() == 0) return 0;
  return -(data->GetOrientationWrtSurf() * data->GetOrientation());
}

// The map forms of a tessellator's surface and curve queries: the list form into temporary lists, whose objects then
// enter the maps under the cells that edgeOf and vertexOf find behind their supports.
template <class Tessellator, class EdgeOf = MekEdge* (*)(const MekIPolyCurve&),
          class VertexOf = MekVertex* (*)(const MekIPolyPoint&)>
MekStatus SurfaceIntoMaps(Tessellator& tessellator, MekFace& face, MekIPolySurface*& surface,
                          MekMapOfEdgeToPolySurfaceVertexLine* lines, MekMapOfVertexToPolySurfaceVertex* vertices,
                          short* orientation, int alone, EdgeOf edgeOf = EdgeBehind, VertexOf vertexOf = VertexBehind) {
  MekListPtrMekIPolySurfaceVertexLine lineList;
  MekListPtrMekIPolySurfaceVertex vertexList;
  const MekStatus result = tessellator.GetPolySurface(face, surface, lines ? &lineList : nullptr,
                                                      vertices ? &vertexList : nullptr, orientation, alone);
  MoveIntoMap(lineList, lines, edgeOf);
  MoveIntoMap(vertexList, vertices, vertexOf);
  return result;
}

template <class Tessellator, class VertexOf = MekVertex* (*)(const MekIPolyPoint&)>
MekStatus CurveIntoMap(Tessellator& tessellator, MekEdge& edge, MekIPolyCurve*& curve,
                       MekMapOfVertexToPolyCurveVertex* vertices, short* status, int alone,
                       VertexOf vertexOf = VertexBehind) {
  MekListPtrMekIPolyCurveVertex list;
  const MekStatus result = tessellator.GetPolyCurve(edge, curve, vertices ? &list : nullptr, status, alone);
  MoveIntoMap(list, vertices, vertexOf);
  return result;
}

// The float form of a vertex's coordinates from the double form: E_FAIL when that fails or gives none.
template <class Tessellator>
MekStatus FloatCoordinates(Tessellator& tessellator, MekVertex& vertex, float*& xyz) {
  xyz = nullptr;
  double* coordinates = nullptr;
  const MekStatus found = tessellator.GetVertexCoordinates(vertex, coordinates);
  const std::unique_ptr<double[]> held(coordinates);
  if (MekFailed(found) || !coordinates) return E_FAIL;
  xyz = NewCoordinates<float>(coordinates);
  return xyz ? S_OK : E_OUTOFMEMORY;
}

}  // namespace MekRIXPolyQueryTools
