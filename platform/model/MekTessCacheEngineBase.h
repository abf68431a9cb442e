#pragma once

#include <vector>

#include "platform/model/MekTessCacheRecords.h"
#include "platform/model/MekTessParam.h"
#include "platform/model/MekTessParamToken.h"
#include "platform/system/MekStatus.h"

class MekBody;
class MekCell;
class MekEdge;
class MekFace;
class MekGeometry;
class MekTessDataCache;
class MekTessDataCreatorBase;
class MekTessEdgeDataCache;
class MekTessFaceDataCache;

// The modeller's token-keyed tessellation cache. A token stands for one parameter; it is defined on a geometry (a
// body or a cell), which lists its tokens in the order of their creation. Every cell keeps at most one data cache per
// token: an edge cache for an edge, a face cache for a face. The caches are counted and may be shared by several
// tokens, as when an equal earlier tessellation is taken over. Everything is held by attributes of the cells, so it
// ends with them.
//
// The operations answer S_OK, S_FALSE when there is nothing to hand out, or E_FAIL for a null or cleared argument,
// an unknown token, or a geometry that refuses attributes.
class MekTessCacheEngineBase {
 protected:
  // A fresh token on every call, for equal parameters too: each holder removes its own token's data.
  static MekStatus __DefineTessellationParameters(MekGeometry* geometry, const MekTessParam& parameter,
                                                  MekTessParamToken& token);
  // The tokens defined on the geometry, oldest first.
  static MekStatus __GetExistingTessParamTokens(const MekGeometry* geometry, std::vector<MekTessParamToken>& tokens);
  static MekStatus __GetTessParamForGivenToken(const MekTessParamToken& token, MekTessParam& parameter);
  // Files an empty cache of the cell's kind under the token, in place of any earlier one, and hands it out with one
  // reference for the caller.
  static MekStatus __CreateNewBlankTessellationData(MekCell* cell, const MekTessParamToken& token,
                                                    MekTessDataCache*& data);
  // The cell's cache for the token, borrowed: no reference is taken. S_FALSE and null without one.
  static MekStatus __GetExistingTessellationData(const MekCell* cell, const MekTessParamToken& token,
                                                 const MekTessDataCache*& data);
  // Drops the cell's cache for the token.
  static MekStatus __RemoveLocalTessCache(MekCell* cell, const MekTessParamToken& token);
  // Drops the token's caches of every cell of the body, or of the cell, and the token itself when it was defined on
  // that geometry; its parameter is forgotten then.
  static MekStatus __RemoveTessCacheData(MekGeometry* geometry, const MekTessParamToken& token);
  // The cell's cache for the token with one reference for the caller; on a miss the creator computes it. A cleared
  // token answers S_FALSE and null without asking the creator.
  static MekStatus __GetTessellationData(MekEdge* edge, const MekTessParamToken& token, MekTessEdgeDataCache*& data,
                                         MekTessDataCreatorBase& creator);
  static MekStatus __GetTessellationData(MekFace* face, const MekTessParamToken& token, MekTessFaceDataCache*& data,
                                         MekTessDataCreatorBase& creator);

  // For the builders: files the cache under the token, in place of any earlier one. The cell takes a reference.
  static MekStatus FileTessellationData(MekCell* cell, const MekTessParamToken& token, MekTessDataCache* data);

  // An empty face or edge cache for the cell, with one reference for the caller; null for another cell.
  static MekTessDataCache* NewBlankCache(const MekCell& cell);

  friend class MekTessCacheBuilderBase;
  friend bool MekTessCacheRecords::Read(MekRIXStream& stream, MekGeoFactory& container,
                                        MekTessParamTokenRenaming& renaming);
};
