#pragma once

#include "platform/model/MekTessDataCreatorBase.h"
#include "platform/system/MekStatus.h"

// Computes a missing face or edge for a token: runs a cache builder on that one cell and hands out what it filed,
// with one reference. S_OK and the flag 1 then; E_FAIL, null and 0 otherwise.
class MekTessCacheDataCreator final : public MekTessDataCreatorBase {
 public:
  MekStatus CreateDataForFace(MekFace* face, const MekTessParamToken& token, MekTessFaceDataCache*& data,
                              int& flag) override;
  MekStatus CreateDataForEdge(MekEdge* edge, const MekTessParamToken& token, MekTessEdgeDataCache*& data,
                              int& flag) override;
  using MekTessDataCreatorBase::CreateData;
};
