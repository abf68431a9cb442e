// The whole-body serializer numbers once and writes in the same walk. Numbering goes face by face, triangle by
// triangle: a mesh vertex that the face's vertex-cell layer puts on a poly vertex takes that poly vertex's number, one
// at a place of a poly edge takes the number of that (edge, place), and any other takes a number of its face's own.
// A new number is the next one, so that writing, which walks the same faces, triangles and vertices in the same
// order, meets the numbers in increasing order and writes each position when its number first comes.

#include <algorithm>
#include <map>
#include <new>

#include "platform/polyhedral/MekPolySurfaceVertexCellLayer.h"
#include "tessellation/body/MekTessBodySerializer.h"
#include "tessellation/body/MekTessPolyBodyBuilder.h"

namespace {

// The body-wide numbers of the poly vertices and of the places on the poly edges.
class SharedNumbers {
 public:
  explicit SharedNumbers(int& next) : _Next(&next) {}

  int Of(const MekPolyCell& cell, int number) {
    const auto [entry, made] = _Numbers.try_emplace({&cell, cell.GetDimension() == 0 ? 0 : number}, *_Next);
    if (made) ++*_Next;
    return entry->second;
  }

 private:
  int* _Next;
  // Ordered by the cell's place in memory, which decides nothing: only lookups are made.
  std::map<std::pair<const MekPolyCell*, int>, int> _Numbers;
};

const MekIPolyMesh* MeshOf(const MekPolyFace& face) { return dynamic_cast<const MekIPolyMesh*>(&face.GetSurface()); }

}  // namespace

MekTessBodySerializer::MekTessBodySerializer(MekHZKTessBody& tessBody) : _TessBody(&tessBody) {
  MekPolyBody* polyBody = nullptr;
  // Vertices and edges, so that every face has its vertex-cell layer; the third bit is not read.
  constexpr int kFlags = 7;
  MekTessPolyBodyBuilder(tessBody).Run(polyBody, nullptr, kFlags);
  _PolyBody = MekRef<MekPolyBody>::Adopt(polyBody);
  if (_PolyBody) Number();
}

void MekTessBodySerializer::Number() {
  SharedNumbers shared(_NbVertices);
  for (const std::unique_ptr<MekPolyFace>& face : _PolyBody->GetFaces()) {
    const MekIPolyMesh* const mesh = MeshOf(*face);
    if (!mesh || _Numbers.Contains(mesh)) continue;
    MekRef<MekPolySurfaceVertexCellLayer> layer;
    face->GetSurfaceVertexCellLayer(layer);
    auto numbers = std::make_unique<MekMapOfIntToInt>();
    MekRef<MekIPolyMeshTriangleVertexIterator> triangles;
    mesh->GetTriangleVertexIterator(triangles);
    _Numbers.Insert(mesh, std::move(numbers));
    if (!triangles) continue;
    MekMapOfIntToInt& own = **_Numbers.Locate(mesh);
    for (triangles->Begin(); !triangles->End(); triangles->Next()) {
      std::array<int, 3> vertices{};
      triangles->Get(vertices);
      for (const int vertex : vertices) {
        MekPolyCell* cell = nullptr;
        int place = 0;
        if (layer) layer->Get(vertex, cell, place);
        if (!cell || cell == face.get()) {
          if (own.Insert(vertex, _NbVertices)) ++_NbVertices;
        } else {
          own.Insert(vertex, shared.Of(*cell, place));
        }
      }
      ++_NbTriangles;
    }
  }
}

template <class Value>
MekStatus MekTessBodySerializer::Write(Value* positions, int* triangles) const {
  if (!positions || !triangles || !_PolyBody) return S_OK;
  int written = 0;
  std::vector<const MekIPolyMesh*> done;
  for (const std::unique_ptr<MekPolyFace>& face : _PolyBody->GetFaces()) {
    const MekIPolyMesh* const mesh = MeshOf(*face);
    const std::unique_ptr<MekMapOfIntToInt>* const numbers = mesh ? _Numbers.Locate(mesh) : nullptr;
    if (!numbers || std::ranges::find(done, mesh) != done.end()) continue;
    done.push_back(mesh);
    MekRef<MekIPolySurfaceVertexPositionConstLayer> layer;
    mesh->GetVertexPositionConstLayer(layer);
    // A face without positions was numbered all the same: skipping it would leave the later positions unwritten.
    if (!layer) return E_FAIL;
    MekRef<MekIPolyMeshTriangleVertexIterator> walk;
    mesh->GetTriangleVertexIterator(walk);
    if (!walk) continue;
    for (walk->Begin(); !walk->End(); walk->Next()) {
      std::array<int, 3> vertices{};
      walk->Get(vertices);
      for (const int vertex : vertices) {
        const int* const number = (*numbers)->Locate(vertex);
        if (!number) return E_FAIL;
        if (*number == written) {
          std::array<double, 3> xyz{};
          layer->GetCoordinates(vertex, xyz);
          for (const double coordinate : xyz) *positions++ = static_cast<Value>(coordinate);
          ++written;
        }
        *triangles++ = *number;
      }
    }
  }
  return S_OK;
}

MekStatus MekTessBodySerializer::Serialize(double* positions, int* triangles) { return Write(positions, triangles); }
MekStatus MekTessBodySerializer::Serialize(float* positions, int* triangles) { return Write(positions, triangles); }

MekRIXTessBodySerializer* MekCreateTessBodySerializer(MekHZKTessBody& tessBody) {
  return new (std::nothrow) MekTessBodySerializer(tessBody);
}
