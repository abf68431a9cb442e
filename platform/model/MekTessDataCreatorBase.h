#pragma once

#include "platform/model/MekTessParamToken.h"
#include "platform/system/MekStatus.h"

class MekCell;
class MekEdge;
class MekFace;
class MekTessDataCache;
class MekTessEdgeDataCache;
class MekTessFaceDataCache;

// Computes the data of one cell for a token when the cache has none (MekTessCacheEngineBase::__GetTessellationData).
// Each operation writes null and 0 first; on success it hands out the cell's data with one reference for the caller
// and sets the flag to 1.
class MekTessDataCreatorBase {
 public:
  virtual ~MekTessDataCreatorBase() = default;

  virtual MekStatus CreateDataForFace(MekFace* face, const MekTessParamToken& token, MekTessFaceDataCache*& data,
                                      int& flag) = 0;
  virtual MekStatus CreateDataForEdge(MekEdge* edge, const MekTessParamToken& token, MekTessEdgeDataCache*& data,
                                      int& flag) = 0;
  // Goes to the face or the edge form by the cell's dimension; E_FAIL for any other cell.
  virtual MekStatus CreateData(MekCell* cell, const MekTessParamToken& token, MekTessDataCache*& data, int& flag);
};
