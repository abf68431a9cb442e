#include "platform/model/MekTessCacheEngineBase.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "platform/model/MekTessDataCreatorBase.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"

// Each geometry that has tokens or data carries one plain attribute with them, so that both end with the geometry.
// The parameters are known by token alone, as the modeller's registry knows them.

namespace {

class TokenAttribute final : public MekRIXAttribute {
 public:
  static constexpr MekRIXAttrId _UAID{"MekTessTokenAttribute", "InternalRIXAttr", &MekRIXAttribute::_UAID};
  const MekRIXAttrId& GetAttrId() const override { return _UAID; }

  std::vector<MekTessParamToken> _Tokens;
  std::vector<std::pair<MekTessParamToken, MekRef<MekTessDataCache>>> _Data;

  MekRef<MekTessDataCache>* DataOf(const MekTessParamToken& token) {
    for (auto& [owner, data] : _Data)
      if (owner == token) return &data;
    return nullptr;
  }
  void RemoveData(const MekTessParamToken& token) {
    std::erase_if(_Data, [&](const auto& entry) { return entry.first == token; });
  }
};

TokenAttribute* AttributeOf(const MekGeometry& geometry) {
  return static_cast<TokenAttribute*>(geometry.GetAttribute(TokenAttribute::_UAID));
}

// Null when the geometry refuses attributes.
TokenAttribute* MakeAttributeOf(MekGeometry& geometry) {
  if (TokenAttribute* attribute = AttributeOf(geometry)) return attribute;
  return static_cast<TokenAttribute*>(geometry.PutAttribute(std::make_unique<TokenAttribute>()));
}

struct Registry {
  std::uint64_t _LastToken = 0;
  std::map<std::uint64_t, MekTessParam> _Parameters;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

bool IsKnown(const MekTessParamToken& token) {
  return !token.IsCleared() && token._Byte == 0 && TheRegistry()._Parameters.contains(token._Value);
}

template <class Cell>
void RemoveDataOfCells(std::span<Cell* const> cells, const MekTessParamToken& token) {
  for (Cell* cell : cells)
    if (TokenAttribute* attribute = AttributeOf(*cell)) attribute->RemoveData(token);
}

template <class Cache, class Cell>
MekStatus GetOrCreate(Cell* cell, const MekTessParamToken& token, Cache*& data, MekTessDataCreatorBase& creator,
                      MekStatus (MekTessDataCreatorBase::*create)(Cell*, const MekTessParamToken&, Cache*&, int&)) {
  data = nullptr;
  if (!cell) return E_FAIL;
  if (token.IsCleared()) return S_FALSE;
  if (TokenAttribute* attribute = AttributeOf(*cell))
    if (MekRef<MekTessDataCache>* found = attribute->DataOf(token)) {
      data = static_cast<Cache*>(found->Get());
      data->AddRef();
      return S_OK;
    }
  int flag = 0;
  return (creator.*create)(cell, token, data, flag);
}

}  // namespace

MekStatus MekTessDataCreatorBase::CreateData(MekCell* cell, const MekTessParamToken& token, MekTessDataCache*& data,
                                             int& flag) {
  data = nullptr;
  flag = 0;
  MekStatus result = E_FAIL;
  if (auto* face = MekCast<MekFace>(cell)) {
    MekTessFaceDataCache* faceData = nullptr;
    result = CreateDataForFace(face, token, faceData, flag);
    data = faceData;
  } else if (auto* edge = MekCast<MekEdge>(cell)) {
    MekTessEdgeDataCache* edgeData = nullptr;
    result = CreateDataForEdge(edge, token, edgeData, flag);
    data = edgeData;
  }
  return result;
}

MekStatus MekTessCacheEngineBase::__DefineTessellationParameters(MekGeometry* geometry, const MekTessParam& parameter,
                                                                 MekTessParamToken& token) {
  token.Clear();
  TokenAttribute* attribute = geometry ? MakeAttributeOf(*geometry) : nullptr;
  if (!attribute) return E_FAIL;
  Registry& registry = TheRegistry();
  token._Value = ++registry._LastToken;
  registry._Parameters[token._Value] = parameter;
  attribute->_Tokens.push_back(token);
  return S_OK;
}

MekStatus MekTessCacheEngineBase::__GetExistingTessParamTokens(const MekGeometry* geometry,
                                                               std::vector<MekTessParamToken>& tokens) {
  tokens.clear();
  if (!geometry) return E_FAIL;
  if (const TokenAttribute* attribute = AttributeOf(*geometry)) tokens = attribute->_Tokens;
  return tokens.empty() ? S_FALSE : S_OK;
}

MekStatus MekTessCacheEngineBase::__GetTessParamForGivenToken(const MekTessParamToken& token, MekTessParam& parameter) {
  if (!IsKnown(token)) return E_FAIL;
  parameter = TheRegistry()._Parameters.at(token._Value);
  return S_OK;
}

MekStatus MekTessCacheEngineBase::__CreateNewBlankTessellationData(MekCell* cell, const MekTessParamToken& token,
                                                                   MekTessDataCache*& data) {
  data = nullptr;
  if (!cell || !IsKnown(token)) return E_FAIL;
  MekRef<MekTessDataCache> blank = MekRef<MekTessDataCache>::Adopt(NewBlankCache(*cell));
  if (!blank) return E_FAIL;
  const MekStatus filed = FileTessellationData(cell, token, blank.Get());
  if (MekFailed(filed)) return filed;
  data = blank.Detach();
  return S_OK;
}

MekStatus MekTessCacheEngineBase::__GetExistingTessellationData(const MekCell* cell, const MekTessParamToken& token,
                                                                const MekTessDataCache*& data) {
  data = nullptr;
  if (!cell) return E_FAIL;
  if (token.IsCleared()) return S_FALSE;
  if (TokenAttribute* attribute = AttributeOf(*cell))
    if (MekRef<MekTessDataCache>* found = attribute->DataOf(token)) data = found->Get();
  return data ? S_OK : S_FALSE;
}

MekStatus MekTessCacheEngineBase::__RemoveLocalTessCache(MekCell* cell, const MekTessParamToken& token) {
  if (!cell) return E_FAIL;
  if (TokenAttribute* attribute = AttributeOf(*cell)) attribute->RemoveData(token);
  return S_OK;
}

MekStatus MekTessCacheEngineBase::__RemoveTessCacheData(MekGeometry* geometry, const MekTessParamToken& token) {
  if (!geometry) return E_FAIL;
  if (const auto* body = MekCast<MekBody>(geometry)) {
    RemoveDataOfCells(body->GetFaces(), token);
    RemoveDataOfCells(body->GetEdges(), token);
    RemoveDataOfCells(body->GetVertices(), token);
  }
  TokenAttribute* attribute = AttributeOf(*geometry);
  if (!attribute) return S_OK;
  attribute->RemoveData(token);
  if (std::erase(attribute->_Tokens, token) > 0) TheRegistry()._Parameters.erase(token._Value);
  return S_OK;
}

MekStatus MekTessCacheEngineBase::__GetTessellationData(MekEdge* edge, const MekTessParamToken& token,
                                                        MekTessEdgeDataCache*& data, MekTessDataCreatorBase& creator) {
  return GetOrCreate(edge, token, data, creator, &MekTessDataCreatorBase::CreateDataForEdge);
}

MekStatus MekTessCacheEngineBase::__GetTessellationData(MekFace* face, const MekTessParamToken& token,
                                                        MekTessFaceDataCache*& data, MekTessDataCreatorBase& creator) {
  return GetOrCreate(face, token, data, creator, &MekTessDataCreatorBase::CreateDataForFace);
}

MekTessDataCache* MekTessCacheEngineBase::NewBlankCache(const MekCell& cell) {
  if (const auto* face = MekCast<MekFace>(&cell)) {
    int edgeCount = 0;
    for (const auto& [domain, location] : face->GetBoundaries())
      if (domain->GetDimension() == 1) edgeCount += domain->GetNbCells();
    return MekTessFaceDataCache::New(edgeCount);
  }
  if (MekCast<MekEdge>(&cell)) return MekTessEdgeDataCache::New();
  return nullptr;
}

MekStatus MekTessCacheEngineBase::FileTessellationData(MekCell* cell, const MekTessParamToken& token,
                                                       MekTessDataCache* data) {
  if (!cell || !data || !IsKnown(token)) return E_FAIL;
  TokenAttribute* attribute = MakeAttributeOf(*cell);
  if (!attribute) return E_FAIL;
  if (MekRef<MekTessDataCache>* found = attribute->DataOf(token))
    *found = MekRef<MekTessDataCache>(data);
  else
    attribute->_Data.emplace_back(token, MekRef<MekTessDataCache>(data));
  return S_OK;
}
