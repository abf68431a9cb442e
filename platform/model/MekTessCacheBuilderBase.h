#pragma once

#include <utility>
#include <vector>

#include "platform/model/MekTessParamToken.h"
#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekStatus.h"
#include "platform/topology/MekTopologyLists.h"

class MekBody;
class MekTessDataCache;
class MekTessFaceDataCache;
struct MekTessVertexIndexCache;

// Builds the caches of a request for one token. The request is sorted into disjoint lists: the faces to mesh, the
// faces that have a reference mesh under one of the listed tokens, and the wire edges (edges that bound no face of
// the body). Run calls the tessellation step, and files what the step built only when it succeeds: a failed step
// leaves every cell's data as it was.
//
// The two request bytes are the arguments a and b of the entry points: a asks for no edge data, b for no face data.
class MekTessCacheBuilderBase {
 public:
  // The whole body.
  MekTessCacheBuilderBase(MekBody* body, const MekTessParamToken& token,
                          const std::vector<MekTessParamToken>* referenceTokens, unsigned char noEdgeData,
                          unsigned char noFaceData);
  // One face, whose neighbours that already have data for the token become its reference faces, so that the edges
  // they share keep their points; or one edge.
  MekTessCacheBuilderBase(MekCell* cell, const MekTessParamToken& token);
  MekTessCacheBuilderBase(const MekTessCacheBuilderBase&) = delete;
  MekTessCacheBuilderBase& operator=(const MekTessCacheBuilderBase&) = delete;
  virtual ~MekTessCacheBuilderBase();

  MekStatus Run();

  // The cell's data under the first listed token that has some, borrowed. E_FAIL without.
  MekStatus GetRefMesh(MekCell* cell, const MekTessDataCache*& mesh) const;
  // The one cache of the cell under construction, made blank on the first call, borrowed.
  MekStatus GetFinalMesh(MekCell* cell, MekTessDataCache*& mesh);
  // The cache under construction when there is one, without making it; null otherwise.
  MekTessDataCache* FindFinalMesh(const MekCell* cell) const;
  // The reference mesh becomes the cell's result, shared and not copied. E_FAIL without a reference mesh.
  MekStatus SetRefAsFinal(MekCell* cell);
  bool IsRefSetAsFinal(const MekCell* cell) const;

  // A new line of count points of the mesh along the edge; null when the mesh has one for the edge already.
  MekTessVertexIndexCache* NewVertexIndexCache(MekTessFaceDataCache& mesh, const MekEdge* edge, int count,
                                               bool sameSense) const;
  // Sizes the triangles (three indexes each) and empties the strips and fans, which take the given totals.
  MekStatus NewTriangleStripFanCache(MekTessFaceDataCache& mesh, int triangles, int strips, int stripIndexes, int fans,
                                     int fanIndexes) const;

  MekBody* GetBody() const { return _Body; }
  const MekTessParamToken& GetToken() const { return _Token; }
  const MekListPtrMekCell& GetCells() const { return _Cells; }
  const MekListPtrMekCell& GetReferenceCells() const { return _ReferenceCells; }
  const MekListPtrMekEdge& GetEdgesToTessellate() const { return _Edges; }
  unsigned char GetNoEdgeDataByte() const { return _NoEdgeData; }
  unsigned char GetNoFaceDataByte() const { return _NoFaceData; }

 protected:
  virtual MekStatus TessellationStep() = 0;

 private:
  struct Result {
    MekCell* _Cell;
    MekRef<MekTessDataCache> _Data;
    bool _IsReference;
  };

  bool HasReferenceMesh(const MekCell& cell) const;
  Result* FindResult(const MekCell* cell);
  const Result* FindResult(const MekCell* cell) const;

  MekBody* _Body;
  MekTessParamToken _Token;
  std::vector<MekTessParamToken> _ReferenceTokens;
  unsigned char _NoEdgeData = 0;
  unsigned char _NoFaceData = 0;
  MekListPtrMekCell _Cells;
  MekListPtrMekCell _ReferenceCells;
  MekListPtrMekEdge _Edges;
  std::vector<Result> _Results;
};
