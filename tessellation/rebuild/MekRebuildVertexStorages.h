#pragma once

#include <memory>
#include <vector>

#include "platform/system/MekMap.h"
#include "tessellation/rebuild/MekRIXUVTessPolyMeshVertexStorage.h"

class MekRIXUVTessPolyMeshStorage;
class MekVertex;

// The mesh-vertex storages of a face's rebuild into poly storages, laid out as the rebuild reads them: one slot for
// each vertex lying in the face, in the order of the face's map, then the start and the end vertex of each edge use.
// A vertex met again shares its storage, so that its mesh vertex is built once; a missing vertex leaves its slot
// null. Works over either family's face record.
class MekRebuildVertexStorages {
 public:
  template <class FaceRecord>
  MekRebuildVertexStorages(const FaceRecord& face, const MekRIXUVTessPolyMeshStorage& mesh) : _Mesh(mesh) {
    if (const MekMapOfPtrToInt* inFace = face.GetVertexInFaceMap())
      for (const auto& [vertex, index] : *inFace) Add(static_cast<MekVertex*>(const_cast<void*>(vertex)));
    for (unsigned i = 1; i <= face.GetNbCrvs(); ++i) {
      const auto* use = face.GetCrvWTData(i);
      const auto* edge = use ? use->GetEdgeWTData() : nullptr;
      MekVertex *start = nullptr, *end = nullptr;
      if (edge) edge->GetVertices(start, end);
      Add(start);
      Add(end);
    }
  }

  MekRIXUVTessMeshVertexStorage** Slots() { return _Slots.data(); }
  // One storage for each distinct vertex, in the order first met.
  const std::vector<std::unique_ptr<MekRIXUVTessPolyMeshVertexStorage>>& GetStorages() const { return _Owned; }

 private:
  void Add(MekVertex* vertex) {
    if (!vertex) {
      _Slots.push_back(nullptr);
      return;
    }
    for (std::size_t k = 0; k < _Vertices.size(); ++k)
      if (_Vertices[k] == vertex) {
        _Slots.push_back(_Owned[k].get());
        return;
      }
    _Vertices.push_back(vertex);
    _Owned.push_back(std::make_unique<MekRIXUVTessPolyMeshVertexStorage>(vertex, _Mesh));
    _Slots.push_back(_Owned.back().get());
  }

  const MekRIXUVTessPolyMeshStorage& _Mesh;
  std::vector<MekVertex*> _Vertices;
  std::vector<std::unique_ptr<MekRIXUVTessPolyMeshVertexStorage>> _Owned;
  std::vector<MekRIXUVTessMeshVertexStorage*> _Slots;
};
