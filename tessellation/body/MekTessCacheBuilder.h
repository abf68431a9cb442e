#pragma once

#include "platform/model/MekTessCacheBuilderBase.h"
#include "platform/model/MekTessParam.h"
#include "tessellation/core/MekTessModes.h"

class MekTessCurveDiscretizer;
class MekTessSurfaceDiscretizer;
class MekTessSurfaceRegularizer;

// Tessellates a request for a token: runs the mesher with settings taken from the token's parameter and has a
// MekTessCacheStore write the results into the cells' caches. Its step answers S_OK, or E_FAIL when the parameter
// cannot be fetched, a mode needs one cell and the request has more, the facade cannot be made, a reference mesh is
// missing, the run fails, or the store refused a result. Running out of memory reaches the caller.
class MekTessCacheBuilder final : public MekTessCacheBuilderBase {
 public:
  // The values that the step hands to the settings.
  struct Sizes {
    double _Sag1D = 0;
    double _Sag2D = 0;
    double _Step = 0;
    double _MaxAngle = 0;
    MekTessOutputMode _OutputMode = MekTessOutputAll;
  };

  MekTessCacheBuilder(MekBody* body, const MekTessParamToken& token, const MekTessParamTokenList* referenceTokens,
                      MekTessCurveDiscretizer* curveDiscretizer, MekTessSurfaceDiscretizer* surfaceDiscretizer,
                      MekTessSurfaceRegularizer* surfaceRegularizer, unsigned char noEdgeData,
                      unsigned char noFaceData);
  // One face or one edge, as the data creator asks.
  MekTessCacheBuilder(MekCell* cell, const MekTessParamToken& token);

  // Limits the request to these faces; an empty list means all.
  void SetFaceList(const MekListPtrMekFace& faces);
  const MekListPtrMekFace& GetFaceList() const { return _Faces; }

  // The sizes of a parameter's mode for the request's single cell, which may be null. E_FAIL when the mode needs a
  // cell that is missing, or one without a factory.
  static MekStatus ComputeSizes(const MekTessParam& parameter, const MekCell* singleCell, Sizes& sizes);

 protected:
  MekStatus TessellationStep() override;

 private:
  class Step;

  bool _Ok = true;
  MekTessCurveDiscretizer* _CurveDiscretizer = nullptr;
  MekTessSurfaceDiscretizer* _SurfaceDiscretizer = nullptr;
  MekTessSurfaceRegularizer* _SurfaceRegularizer = nullptr;
  MekListPtrMekFace _Faces;
};
