/*
 * Keeps tessellation caches by cell and token, and carries them through a stream. Defining a token
 * puts its parameter in a registry and lists the token in an attribute of the geometry; the
 * attribute of each cell pairs tokens with counted caches. A lookup reads that attribute, and a
 * request that finds nothing goes on to a creator. Filing refuses a token the registry does not
 * know, so a token must be defined first. The stream holds a token table, then the holders of the
 * tokens, then the data, and reading depends on that order: holders turn stored tokens into new
 * ones, which the data then needs.
 */
#include "platform/model/MekTessCacheEngineBase.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/model/MekTessCacheRecords.h"
#include "platform/model/MekTessCacheStreamSwitch.h"
#include "platform/model/MekTessDataCreatorBase.h"
#include "platform/model/MekTessEdgeDataCache.h"
#include "platform/model/MekTessFaceDataCache.h"
#include "platform/stream/MekRIXStream.h"
#include "platform/stream/MekStreamRecords.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"

// Each geometry that has tokens or data carries one plain attribute with them, so that both end with the geometry:
// its end forgets the tokens it lists. The parameters are known by token alone, as the modeller's registry knows them.

namespace {

struct Registry {
  std::uint64_t _LastToken = 0;
  std::map<std::uint64_t, MekTessParam> _Parameters;
};

// Never destroyed, so that attributes which end after the statics still find it.
Registry& TheRegistry() {
  static Registry* const registry = new Registry;
  return *registry;
}

class TokenAttribute final : public MekRIXAttribute {
 public:
  static constexpr MekRIXAttrId _UAID{"MekTessTokenAttribute", "InternalRIXAttr", &MekRIXAttribute::_UAID};
  const MekRIXAttrId& GetAttrId() const override { return _UAID; }

  TokenAttribute() = default;
  // A destructor's body runs before the members end, so _Tokens can still be read here. Caches
  // that other cells hold under these tokens stay in those cells' attributes, but nothing more can
  // be filed under the tokens.
  ~TokenAttribute() override {
    for (const MekTessParamToken& token : _Tokens) TheRegistry()._Parameters.erase(token._Value);
  }

  std::vector<MekTessParamToken> _Tokens;
  // At most one entry per token, because FileTessellationData replaces an entry it finds. One
  // cache may stand under several tokens, and each entry then has its own reference.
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

TokenAttribute* AttributeOf(const MekIRIXObject& geometry) {
  // The cast is unchecked and rests on the identifier: whatever is stored under _UAID must be a
  // TokenAttribute.
  return static_cast<TokenAttribute*>(geometry.GetAttribute(TokenAttribute::_UAID));
}

// Null when the geometry refuses attributes.
TokenAttribute* MakeAttributeOf(MekIRIXObject& geometry) {
  if (TokenAttribute* attribute = AttributeOf(geometry)) return attribute;
  return static_cast<TokenAttribute*>(geometry.PutAttribute(std::make_unique<TokenAttribute>()));
}

MekTessParamToken Register(const MekTessParam& parameter) {
  Registry& registry = TheRegistry();
  MekTessParamToken token;
  // Counting before use makes 1 the first value. Removing a token does not turn the count back, so
  // its value is not given out again and a stale token stays unknown.
  token._Value = ++registry._LastToken;
  registry._Parameters[token._Value] = parameter;
  return token;
}

bool IsKnown(const MekTessParamToken& token) {
  // A token whose parameter has been erased fails here, and so can no longer be given data or be
  // streamed.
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
      // The cast is unchecked, so a face must hold only face caches and an edge only edge caches.
      // NewBlankCache chooses the kind by the same rule.
      data = static_cast<Cache*>(found->Get());
      data->AddRef();
      return S_OK;
    }
  int flag = 0;
  // What the creator returns is passed on with its status. It is not filed here, and the flag is
  // dropped.
  return (creator.*create)(cell, token, data, flag);
}

}  // namespace

MekStatus MekTessDataCreatorBase::CreateData(MekCell* cell, const MekTessParamToken& token, MekTessDataCache*& data,
                                             int& flag) {
  data = nullptr;
  flag = 0;
  MekStatus result = E_FAIL;
  if (auto* face = MekCast<MekFace>(cell)) {
    // The typed call takes its pointer by reference and needs a variable of exactly that type, so
    // the result passes through a local and is converted afterwards. A cell that is neither face
    // nor edge keeps null and E_FAIL.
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
  // The attribute is obtained before the token is registered, so a null or refusing geometry
  // leaves no parameter behind in the registry.
  TokenAttribute* attribute = geometry ? MakeAttributeOf(*geometry) : nullptr;
  if (!attribute) return E_FAIL;
  token = Register(parameter);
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
  // Adopt takes over the reference the new cache comes with. Filing adds the cell's own, and
  // Detach passes the first one on to the caller. When filing fails, the handle releases the
  // cache.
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
    // The cells keep their caches in their own attributes, so clearing the body's attribute alone
    // would not reach them.
    RemoveDataOfCells(body->GetFaces(), token);
    RemoveDataOfCells(body->GetEdges(), token);
    RemoveDataOfCells(body->GetVertices(), token);
  }
  TokenAttribute* attribute = AttributeOf(*geometry);
  if (!attribute) return S_OK;
  attribute->RemoveData(token);
  // Only the geometry that lists the token forgets the parameter. When the token was defined on a
  // body and the call names one of its faces, nothing is erased here: that face loses its cache
  // and the token stays usable.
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
    // The edge counts of all one-dimensional boundaries are added up for the new cache: an outer
    // loop of 4 edges and a hole of 1 edge give 5. Boundaries of other dimensions add nothing.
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
  // Assigning to the entry found releases the earlier cache and keeps the token to a single entry.
  if (MekRef<MekTessDataCache>* found = attribute->DataOf(token))
    *found = MekRef<MekTessDataCache>(data);
  else
    attribute->_Data.emplace_back(token, MekRef<MekTessDataCache>(data));
  return S_OK;
}

namespace {

// A token's 9 bytes and its parameter's fields.
constexpr std::size_t kTokenRecordBytes = 9 + 4 + 4 + 4 * 4 + 5 * 2;
// A holder or a data entry: a tag and a count.
constexpr std::size_t kListHeadBytes = 8;

// The order and widths here are the stream's format: two 32-bit numbers, four floats, five 16-bit
// numbers. ReadParameter takes them in the same order, so both must change together, and
// kTokenRecordBytes with them.
void WriteParameter(MekMathStream& out, const MekTessParam& parameter) {
  out.WriteLong(parameter._Mode);
  out.WriteLong(parameter._OutputKind);
  const float lengths[] = {parameter._Sag1D, parameter._Sag2D, parameter._Step, parameter._MaxAngle};
  out.WriteFloat(lengths, 4);
  // The signed level travels as 16 unsigned bits and is cast back on reading: -1 is written as
  // 65535 and read as -1 again.
  const std::uint16_t counts[] = {parameter._CalIsopar, parameter._NbIsoU, parameter._NbIsoV,
                                  parameter._TargetLevelForMesh0, static_cast<std::uint16_t>(parameter._ModellerLevel)};
  out.WriteUShort(counts, 5);
}

bool ReadParameter(MekMathStream& in, MekTessParam& parameter) {
  std::int32_t mode = 0, outputKind = 0;
  float lengths[4] = {};
  std::uint16_t counts[5] = {};
  if (!in.ReadLong(mode) || !in.ReadLong(outputKind) || !in.ReadFloat(lengths, 4) || !in.ReadUShort(counts, 5))
    return false;
  // A NaN or an infinity refuses the record before parameter is touched.
  for (const float length : lengths)
    if (!std::isfinite(length)) return false;
  parameter = {};
  parameter._Mode = mode;
  parameter._OutputKind = outputKind;
  parameter._Sag1D = lengths[0];
  parameter._Sag2D = lengths[1];
  parameter._Step = lengths[2];
  parameter._MaxAngle = lengths[3];
  parameter._CalIsopar = counts[0];
  parameter._NbIsoU = counts[1];
  parameter._NbIsoV = counts[2];
  parameter._TargetLevelForMesh0 = counts[3];
  parameter._ModellerLevel = static_cast<std::int16_t>(counts[4]);
  return true;
}

void WritePositions(MekMathStream& out, const std::vector<std::uint32_t>& positions) {
  out.WriteULong(static_cast<std::uint32_t>(positions.size()));
  out.WriteULong(positions.data(), positions.size());
}

// The tokens that the objects list, known to the registry, in the order of the objects and of their lists.
class TokenTable {
 public:
  // A position is the size of _Tokens before the token is added, so the first token gets 0. A
  // token listed twice keeps its first position, since emplace then inserts nothing. Tokens
  // unknown to the registry are left out, which lets Write fetch each parameter without another
  // test.
  explicit TokenTable(std::span<const MekIRIXObject* const> objects) {
    for (const MekIRIXObject* object : objects)
      if (const TokenAttribute* attribute = AttributeOf(*object))
        for (const MekTessParamToken& token : attribute->_Tokens)
          if (IsKnown(token) && _Positions.emplace(token, static_cast<std::uint32_t>(_Tokens.size())).second)
            _Tokens.push_back(token);
  }
  const std::vector<MekTessParamToken>& Tokens() const { return _Tokens; }
  // Its position, or -1 for a token that no object lists.
  long long PositionOf(const MekTessParamToken& token) const {
    const auto found = _Positions.find(token);
    return found == _Positions.end() ? -1 : found->second;
  }

 private:
  std::vector<MekTessParamToken> _Tokens;
  std::map<MekTessParamToken, std::uint32_t> _Positions;
};

// One data cache of one cell, with the tokens it is filed under.
struct DataEntry {
  const MekIRIXObject* _Cell;
  const MekTessDataCache* _Data;
  std::vector<std::uint32_t> _Tokens;
};

// A cache that a cell holds under several tokens makes one entry. With cache X under the tokens at
// positions 0 and 1, and Y under 2, the cell gives X [0, 1] and Y [2]. Data under tokens outside
// the table is skipped.
std::vector<DataEntry> DataEntries(std::span<const MekIRIXObject* const> objects, const TokenTable& table) {
  std::vector<DataEntry> entries;
  for (const MekIRIXObject* object : objects) {
    const TokenAttribute* attribute = MekCast<MekCell>(object) ? AttributeOf(*object) : nullptr;
    if (!attribute) continue;
    // This is an index and not an iterator, because push_back may move the entries. The search
    // below starts here, so entries of different cells are not merged even when they share a
    // cache: an entry carries the tag of one cell.
    const std::size_t first = entries.size();
    for (const auto& [token, data] : attribute->_Data) {
      const long long position = table.PositionOf(token);
      if (position < 0 || !data) continue;
      const auto same = std::find_if(entries.begin() + static_cast<std::ptrdiff_t>(first), entries.end(),
                                     [&](const DataEntry& entry) { return entry._Data == data.Get(); });
      if (same != entries.end())
        same->_Tokens.push_back(static_cast<std::uint32_t>(position));
      else
        entries.push_back({object, data.Get(), {static_cast<std::uint32_t>(position)}});
    }
  }
  return entries;
}

// Reads the stored tokens of the table with their parameters. Nothing is registered yet.
bool ReadTable(MekRIXStream& stream, std::vector<std::pair<MekTessParamToken, MekTessParam>>& table) {
  MekMathStream& in = *stream.GetImpl();
  std::uint32_t count = 0;
  // A record takes 9 + 4 + 4 + 16 + 10 = 43 bytes. The count is read with that size before the
  // table is sized by it.
  if (!MekStreamRecords::ReadCount(in, kTokenRecordBytes, count)) return false;
  table.resize(count);
  for (auto& [token, parameter] : table) {
    token.UnStream(stream);
    if (in.HasFailed() || token.IsCleared() || !ReadParameter(in, parameter)) return false;
  }
  return true;
}

// A position in the table, read and checked.
bool ReadPosition(MekMathStream& in, std::size_t tableSize, std::uint32_t& position) {
  return in.ReadULong(position) && position < tableSize;
}

}  // namespace

void MekTessCacheRecords::Write(MekRIXStream& stream, std::span<const MekIRIXObject* const> objects) {
  // With streaming switched off all three sections are still written, each with a count of 0, so
  // Read meets the same layout.
  const std::span<const MekIRIXObject* const> streamed =
      MekTessCacheStreamSwitch::IsStreamingEnabled() ? objects : std::span<const MekIRIXObject* const>{};
  const TokenTable table(streamed);
  MekMathStream& out = *stream.GetImpl();
  out.WriteULong(static_cast<std::uint32_t>(table.Tokens().size()));
  for (const MekTessParamToken& token : table.Tokens()) {
    token.Stream(stream);
    WriteParameter(out, TheRegistry()._Parameters.at(token._Value));
  }

  // The holders are gathered first because their number precedes them in the stream. Objects that
  // list no token of the table are left out.
  std::vector<std::pair<const MekIRIXObject*, std::vector<std::uint32_t>>> holders;
  for (const MekIRIXObject* object : streamed)
    if (const TokenAttribute* attribute = AttributeOf(*object)) {
      std::vector<std::uint32_t> positions;
      for (const MekTessParamToken& token : attribute->_Tokens)
        if (const long long position = table.PositionOf(token); position >= 0)
          positions.push_back(static_cast<std::uint32_t>(position));
      if (!positions.empty()) holders.emplace_back(object, std::move(positions));
    }
  out.WriteULong(static_cast<std::uint32_t>(holders.size()));
  for (const auto& [object, positions] : holders) {
    out.WriteULong(static_cast<std::uint32_t>(object->GetPersistentTag()));
    WritePositions(out, positions);
  }

  const std::vector<DataEntry> entries = DataEntries(streamed, table);
  out.WriteULong(static_cast<std::uint32_t>(entries.size()));
  for (const DataEntry& entry : entries) {
    out.WriteULong(static_cast<std::uint32_t>(entry._Cell->GetPersistentTag()));
    WritePositions(out, entry._Tokens);
    // The cache's content comes after the tag, because Read must find the cell before it can make
    // a cache of the right kind to read into.
    entry._Data->Stream(stream);
  }
}

bool MekTessCacheRecords::Read(MekRIXStream& stream, MekGeoFactory& container, MekTessParamTokenRenaming& renaming) {
  MekMathStream& in = *stream.GetImpl();
  const auto fail = [&] {
    in.SetFailed();
    return false;
  };
  // The stored tokens are read as they stand, whatever renaming the stream carries.
  const MekTessParamTokenRenaming* const earlier = stream.GetTokenRenaming();
  stream.SetTokenRenaming(nullptr);
  std::vector<std::pair<MekTessParamToken, MekTessParam>> table;
  const bool tableRead = ReadTable(stream, table);
  // The renaming is put back before the result is looked at, so the stream gets it back after a
  // failed read too.
  stream.SetTokenRenaming(earlier);
  if (!tableRead) return fail();

  // A stored token becomes a token of this process when its holder lists it; a second holder is refused.
  std::vector<MekTessParamToken> made(table.size());
  std::uint32_t count = 0;
  if (!MekStreamRecords::ReadCount(in, kListHeadBytes, count)) return false;
  for (std::uint32_t holder = 0; holder < count; ++holder) {
    std::uint32_t tag = 0, listed = 0;
    if (!in.ReadULong(tag) || !MekStreamRecords::ReadCount(in, 4, listed)) return fail();
    MekIRIXObject* object = container.FindObjectFromTag(static_cast<int>(tag));
    TokenAttribute* attribute = object ? MakeAttributeOf(*object) : nullptr;
    if (!attribute) return fail();
    for (std::uint32_t rank = 0; rank < listed; ++rank) {
      std::uint32_t position = 0;
      if (!ReadPosition(in, table.size(), position) || !made[position].IsCleared()) return fail();
      // The token gets a new value, since the stored one may already stand for another parameter
      // in this process. The renaming records which new token replaces the stored one.
      made[position] = Register(table[position].second);
      attribute->_Tokens.push_back(made[position]);
      if (!renaming.Add(table[position].first, made[position])) return fail();
    }
  }

  if (!MekStreamRecords::ReadCount(in, kListHeadBytes, count)) return false;
  for (std::uint32_t entry = 0; entry < count; ++entry) {
    std::uint32_t tag = 0, filed = 0;
    if (!in.ReadULong(tag) || !MekStreamRecords::ReadCount(in, 4, filed) || filed == 0) return fail();
    auto* cell = MekCast<MekCell>(container.FindObjectFromTag(static_cast<int>(tag)));
    std::vector<MekTessParamToken> tokens;
    for (std::uint32_t rank = 0; rank < filed; ++rank) {
      std::uint32_t position = 0;
      // The range test runs first, so made is not indexed beyond its end. A token still cleared
      // was listed by no holder, and there is nothing registered to file the data under.
      if (!ReadPosition(in, table.size(), position) || made[position].IsCleared()) return fail();
      tokens.push_back(made[position]);
    }
    // Each filing below adds its own reference to this one cache, so tokens that shared a cache
    // when written share one again. The handle's reference goes at the end of the round.
    const MekRef<MekTessDataCache> data =
        MekRef<MekTessDataCache>::Adopt(cell ? MekTessCacheEngineBase::NewBlankCache(*cell) : nullptr);
    if (!data) return fail();
    // The cache is filled before it is filed, so a cell does not receive one whose reading failed.
    data->UnStream(stream);
    if (in.HasFailed()) return false;
    for (const MekTessParamToken& token : tokens)
      if (MekFailed(MekTessCacheEngineBase::FileTessellationData(cell, token, data.Get()))) return fail();
  }
  return true;
}
