#pragma once

#include "platform/model/MekTessCacheEngineBase.h"
#include "platform/topology/MekTopologyLists.h"

class MekProgressBar;
class MekTessCurveDiscretizer;
class MekTessSurfaceDiscretizer;
class MekTessSurfaceRegularizer;

// The library's side of the modeller's token-keyed tessellation cache: the forwarders to the platform, the entry
// points that mesh a body's cells into their caches for a token, the on-demand query of one cell, and the search for
// a token of an equal parameter.
//
// The request bytes a and b of the entry points ask for no edge data and no face data. The forms with discretizers
// need all three in mode 4 and none in any other mode; the others refuse mode 4. A progress bar that refuses the
// final report turns the result into E_ABORT.
class MekTessCacheEngine : public MekTessCacheEngineBase {
 public:
  static MekStatus CreateNewBlankTessellationData(MekCell* cell, const MekTessParamToken& token,
                                                  MekTessDataCache*& data);
  static MekStatus DefineTessellationParameters(MekBody* body, const MekTessParam& parameter, MekTessParamToken& token);
  static MekStatus DefineTessellationParameters(MekEdge* edge, const MekTessParam& parameter, MekTessParamToken& token);
  static MekStatus DefineTessellationParameters(MekFace* face, const MekTessParam& parameter, MekTessParamToken& token);
  static MekStatus GetExistingTessParamTokens(const MekBody* body, MekTessParamTokenList& tokens);
  static MekStatus GetExistingTessParamTokens(const MekEdge* edge, MekTessParamTokenList& tokens);
  static MekStatus GetExistingTessParamTokens(const MekFace* face, MekTessParamTokenList& tokens);
  // Borrowed: no reference is taken.
  static MekStatus GetExistingTessellationData(const MekCell* cell, const MekTessParamToken& token,
                                               const MekTessDataCache*& data);
  // The cell is not looked at: a token names its parameter alone.
  static MekStatus GetTessParamForGivenToken(const MekBody* body, const MekTessParamToken& token,
                                             MekTessParam& parameter);
  static MekStatus GetTessParamForGivenToken(const MekCell* cell, const MekTessParamToken& token,
                                             MekTessParam& parameter);
  static MekStatus GetTessParamForGivenToken(const MekTessParamToken& token, MekTessParam& parameter);
  static MekStatus RemoveLocalTessCache(MekCell* cell, const MekTessParamToken& token);
  static MekStatus RemoveTessCacheData(MekBody* body, const MekTessParamToken& token);
  static MekStatus RemoveTessCacheData(MekEdge* edge, const MekTessParamToken& token);
  static MekStatus RemoveTessCacheData(MekFace* face, const MekTessParamToken& token);

  static MekStatus GenerateTessCacheForEntireBody(MekBody* body, const MekTessParamToken& token, unsigned char a,
                                                  unsigned char b, MekProgressBar* progress);
  // Limited to the listed faces when the list is not empty.
  static MekStatus GenerateTessCacheForEntireBody(MekBody* body, const MekTessParamToken& token,
                                                  const MekListPtrMekFace& faces, unsigned char a, unsigned char b,
                                                  MekProgressBar* progress);
  // The faces that have data under one of the listed tokens take it as their reference mesh.
  static MekStatus GenerateTessCacheForEntireBody(MekBody* body, const MekTessParamToken& token,
                                                  const MekTessParamTokenList& tokens,
                                                  MekTessCurveDiscretizer* curveDiscretizer,
                                                  MekTessSurfaceDiscretizer* surfaceDiscretizer,
                                                  MekTessSurfaceRegularizer* surfaceRegularizer, unsigned char a,
                                                  unsigned char b, MekProgressBar* progress);
  static MekStatus GenerateTessCacheForEntireBody(MekBody* body, const MekTessParamToken& token,
                                                  const MekListPtrMekFace& faces, const MekTessParamTokenList& tokens,
                                                  MekTessCurveDiscretizer* curveDiscretizer,
                                                  MekTessSurfaceDiscretizer* surfaceDiscretizer,
                                                  MekTessSurfaceRegularizer* surfaceRegularizer, unsigned char a,
                                                  unsigned char b, MekProgressBar* progress);
  // Derives the token's caches from those of the listed tokens: what they hold and the run leaves unchanged is
  // shared, not made again.
  static MekStatus GenerateIncrTessCacheForEntireBody(MekBody* body, const MekTessParamTokenList& tokens,
                                                      const MekTessParamToken& token, unsigned char a, unsigned char b,
                                                      MekProgressBar* progress);
  static MekStatus GenerateUVTessCacheForEntireBody(MekBody* body, const MekTessParamToken& token,
                                                    MekTessCurveDiscretizer* curveDiscretizer,
                                                    MekTessSurfaceDiscretizer* surfaceDiscretizer,
                                                    MekTessSurfaceRegularizer* surfaceRegularizer);

  // The cell's data with one reference for the caller, computed on a miss. A cleared token answers S_FALSE.
  static MekStatus GetTessellationData(MekEdge* edge, const MekTessParamToken& token, MekTessEdgeDataCache*& data);
  static MekStatus GetTessellationData(MekFace* face, const MekTessParamToken& token, MekTessFaceDataCache*& data);

  // S_OK and the first of the geometry's tokens whose parameter equals this one, within the resolution and the angle
  // tolerance of the geometry's factory in single precision; S_FALSE otherwise. The geometry is a body or a cell.
  static MekStatus FindExistingTessParamToken(const MekGeometry* geometry, const MekTessParam& parameter,
                                              MekTessParamToken& token);

 private:
  struct Request;
  static MekStatus Generate(const Request& request);
};
