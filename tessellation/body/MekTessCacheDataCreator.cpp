/*
 * Both entry points share one template: it runs a builder on the single cell, then looks the cell
 * up again under the same token, because the run returns only a status.
 */
#include "tessellation/body/MekTessCacheDataCreator.h"

#include "platform/model/MekTessCacheEngineBase.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/body/MekTessCacheBuilder.h"

namespace {

// Re-exports the base's lookup for the free template below, while private inheritance hides the
// rest of the base.
class Registry : private MekTessCacheEngineBase {
 public:
  using MekTessCacheEngineBase::__GetExistingTessellationData;
};

template <class Cache>
MekStatus Create(MekCell* cell, const MekTessParamToken& token, Cache*& data, int& flag) {
  data = nullptr;
  flag = 0;
  if (!cell) return E_FAIL;
  MekTessCacheBuilder builder(cell, token);
  if (MekFailed(builder.Run())) return E_FAIL;
  const MekTessDataCache* existing = nullptr;
  if (Registry::__GetExistingTessellationData(cell, token, existing) != S_OK || !existing) return E_FAIL;
  // The cast is unchecked: Cache must match the cell's kind, as both callers ensure. The pointer
  // found is borrowed, hence the AddRef for the caller.
  data = static_cast<Cache*>(const_cast<MekTessDataCache*>(existing));
  data->AddRef();
  flag = 1;
  return S_OK;
}

}  // namespace

MekStatus MekTessCacheDataCreator::CreateDataForFace(MekFace* face, const MekTessParamToken& token,
                                                     MekTessFaceDataCache*& data, int& flag) {
  return Create(face, token, data, flag);
}

MekStatus MekTessCacheDataCreator::CreateDataForEdge(MekEdge* edge, const MekTessParamToken& token,
                                                     MekTessEdgeDataCache*& data, int& flag) {
  return Create(edge, token, data, flag);
}
