/*
 * Collects the meshes that a tessellation step makes for a body or a single cell, and files them
 * with the cells under one token once the step has succeeded. The constructor sorts the request
 * into lists for the step to read. For each cell the step then asks either for a blank cache to
 * fill or for an existing reference mesh. Both wait in one result list, with at most one entry per
 * cell, until Run files them.
 */
#include "platform/model/MekTessCacheBuilderBase.h"

#include <algorithm>

#include "platform/model/MekTessCacheEngineBase.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"

namespace {

// The engine's operations are protected static members; redeclaring these three as public makes
// them callable from this file's code.
class Registry : private MekTessCacheEngineBase {
 public:
  using MekTessCacheEngineBase::__GetExistingTessellationData;
  using MekTessCacheEngineBase::FileTessellationData;
  using MekTessCacheEngineBase::NewBlankCache;
};

bool BoundsAFace(const MekEdge& edge, const MekBody& body) {
  return std::ranges::any_of(edge.GetCellsAround(&body), [](const MekCell* cell) { return cell->GetDimension() == 2; });
}

}  // namespace

MekTessCacheBuilderBase::MekTessCacheBuilderBase(MekBody* body, const MekTessParamToken& token,
                                                 const std::vector<MekTessParamToken>* referenceTokens,
                                                 unsigned char noEdgeData, unsigned char noFaceData)
    : _Body(body), _Token(token), _NoEdgeData(noEdgeData), _NoFaceData(noFaceData) {
  // The reference tokens must stand before the faces are sorted, because HasReferenceMesh searches
  // them. With none, every face lands in _Cells.
  if (referenceTokens) _ReferenceTokens = *referenceTokens;
  if (!body) return;
  for (MekFace* face : body->GetFaces()) (HasReferenceMesh(*face) ? _ReferenceCells : _Cells).Append(face);
  for (MekEdge* edge : body->GetEdges())
    if (!BoundsAFace(*edge, *body)) _Edges.Append(edge);
}

MekTessCacheBuilderBase::MekTessCacheBuilderBase(MekCell* cell, const MekTessParamToken& token)
    : _Body(nullptr), _Token(token) {
  if (auto* edge = MekCast<MekEdge>(cell)) {
    _Edges.Append(edge);
  } else if (auto* face = MekCast<MekFace>(cell)) {
    _Cells.Append(face);
    // The token must be listed before the neighbours are tested against it. The face itself went
    // to _Cells untested, so it is listed for meshing even when it already has data.
    _ReferenceTokens.push_back(token);
    for (MekCell* neighbour : face->GetNeighbours(nullptr))
      if (HasReferenceMesh(*neighbour)) _ReferenceCells.Append(neighbour);
  }
}

MekTessCacheBuilderBase::~MekTessCacheBuilderBase() = default;

MekStatus MekTessCacheBuilderBase::Run() {
  _Results.clear();
  const MekStatus result = TessellationStep();
  if (MekSucceeded(result))
    for (const Result& built : _Results) {
      // A reference result is filed too, so the cell then holds one cache under both the reference
      // token and _Token. The cell takes its own reference, so clearing _Results below does not
      // end a filed cache.
      const MekStatus filed = Registry::FileTessellationData(built._Cell, _Token, built._Data.Get());
      if (MekFailed(filed)) return filed;
    }
  _Results.clear();
  return result;
}

bool MekTessCacheBuilderBase::HasReferenceMesh(const MekCell& cell) const {
  const MekTessDataCache* mesh = nullptr;
  return GetRefMesh(const_cast<MekCell*>(&cell), mesh) == S_OK;
}

MekStatus MekTessCacheBuilderBase::GetRefMesh(MekCell* cell, const MekTessDataCache*& mesh) const {
  mesh = nullptr;
  // The order of the tokens counts: with A and B listed and data under both, A's mesh is taken.
  // The test is for S_OK itself, since the lookup answers S_FALSE for a cell without data.
  for (const MekTessParamToken& token : _ReferenceTokens)
    if (Registry::__GetExistingTessellationData(cell, token, mesh) == S_OK) return S_OK;
  return E_FAIL;
}

MekTessCacheBuilderBase::Result* MekTessCacheBuilderBase::FindResult(const MekCell* cell) {
  const auto found = std::ranges::find(_Results, cell, &Result::_Cell);
  return found == _Results.end() ? nullptr : &*found;
}

const MekTessCacheBuilderBase::Result* MekTessCacheBuilderBase::FindResult(const MekCell* cell) const {
  return const_cast<MekTessCacheBuilderBase*>(this)->FindResult(cell);
}

MekStatus MekTessCacheBuilderBase::GetFinalMesh(MekCell* cell, MekTessDataCache*& mesh) {
  mesh = nullptr;
  if (!cell) return E_FAIL;
  // A reference entry is not handed out for writing, because its cache is also the cell's filed
  // data. A blank cache takes its place below.
  if (Result* result = FindResult(cell); result && !result->_IsReference) {
    mesh = result->_Data.Get();
    return S_OK;
  }
  MekRef<MekTessDataCache> fresh = MekRef<MekTessDataCache>::Adopt(Registry::NewBlankCache(*cell));
  if (!fresh) return E_FAIL;
  // The pointer is taken before fresh is moved from. It stays good when _Results grows, because
  // only the handles move and not the caches.
  mesh = fresh.Get();
  if (Result* result = FindResult(cell))
    *result = {cell, std::move(fresh), false};
  else
    _Results.push_back({cell, std::move(fresh), false});
  return S_OK;
}

MekTessDataCache* MekTessCacheBuilderBase::FindFinalMesh(const MekCell* cell) const {
  const Result* result = FindResult(cell);
  return result && !result->_IsReference ? result->_Data.Get() : nullptr;
}

MekStatus MekTessCacheBuilderBase::SetRefAsFinal(MekCell* cell) {
  const MekTessDataCache* reference = nullptr;
  if (!cell || MekFailed(GetRefMesh(cell, reference))) return E_FAIL;
  // GetRefMesh only lends the pointer, so a counted handle is made here. An entry already under
  // construction for the cell is replaced.
  MekRef<MekTessDataCache> shared(const_cast<MekTessDataCache*>(reference));
  if (Result* result = FindResult(cell))
    *result = {cell, std::move(shared), true};
  else
    _Results.push_back({cell, std::move(shared), true});
  return S_OK;
}

bool MekTessCacheBuilderBase::IsRefSetAsFinal(const MekCell* cell) const {
  const Result* result = FindResult(cell);
  return result && result->_IsReference;
}

MekTessVertexIndexCache* MekTessCacheBuilderBase::NewVertexIndexCache(MekTessFaceDataCache& mesh, const MekEdge* edge,
                                                                      int count, bool sameSense) const {
  if (!edge || mesh.GetVertexIndexCache(edge)) return nullptr;
  return mesh.NewVertexIndexCache(edge, count, sameSense);
}

MekStatus MekTessCacheBuilderBase::NewTriangleStripFanCache(MekTessFaceDataCache& mesh, int triangles, int strips,
                                                            int stripIndexes, int fans, int fanIndexes) const {
  if (triangles < 0 || strips < 0 || stripIndexes < 0 || fans < 0 || fanIndexes < 0) return E_FAIL;
  // The count is widened before the product, so the size is not computed in int. 4 triangles give
  // 12 indexes, all zero at first.
  mesh._Triangles.assign(3 * static_cast<std::size_t>(triangles), 0);
  mesh._Strips.RemoveAll();
  mesh._Fans.RemoveAll();
  return S_OK;
}
