/*
 * Meshes a body's cells for a token, answers queries for one cell's data and finds tokens by
 * parameter. The meshing entry points differ only in what they put into a Request; Generate checks
 * it against the mode of the token's parameter, runs a builder and then reports to the progress
 * bar. The single-cell queries go to the base with a creator that can compute a missing cell. The
 * search compares stored parameters one by one, and the remaining functions pass straight through
 * to the base.
 */
#include "tessellation/body/MekTessCacheEngine.h"

#include "platform/geometry/MekGeoFactory.h"
#include "platform/math/MekTolerance.h"
#include "platform/system/MekProgressBar.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "tessellation/body/MekTessCacheBuilder.h"
#include "tessellation/body/MekTessCacheDataCreator.h"

namespace {

constexpr int kMesh0Mode = 4;

}  // namespace

// What every entry point hands to the one that does the work.
struct MekTessCacheEngine::Request {
  // The request owns nothing: it borrows the body, the token, the lists, the discretizers and the
  // progress bar. The entry points build it as a temporary in the call to Generate, so it must not
  // be stored beyond that call.
  MekBody* _Body;
  const MekTessParamToken& _Token;
  const MekListPtrMekFace* _Faces = nullptr;
  const MekTessParamTokenList* _Tokens = nullptr;
  // Set by the forms that take discretizer pointers, even when the pointers are null. When it is
  // false, the check below looks at the mode alone.
  bool _HasDiscretizers = false;
  MekTessCurveDiscretizer* _CurveDiscretizer = nullptr;
  MekTessSurfaceDiscretizer* _SurfaceDiscretizer = nullptr;
  MekTessSurfaceRegularizer* _SurfaceRegularizer = nullptr;
  unsigned char _A = 0;
  unsigned char _B = 0;
  MekProgressBar* _Progress = nullptr;

  // Mode 4 takes the three discretizers, every other mode none.
  bool HasFittingDiscretizers(int mode) const {
    if (!_HasDiscretizers) return mode != kMesh0Mode;
    const bool all = _CurveDiscretizer && _SurfaceDiscretizer && _SurfaceRegularizer;
    // A partly filled set fits no mode: with a curve discretizer and the other two null, both all
    // and none are false, so Generate answers E_FAIL whatever the mode.
    const bool none = !_CurveDiscretizer && !_SurfaceDiscretizer && !_SurfaceRegularizer;
    return mode == kMesh0Mode ? all : none;
  }
};

MekStatus MekTessCacheEngine::Generate(const Request& request) {
  MekTessParam parameter;
  __GetTessParamForGivenToken(request._Token, parameter);  // without one, mode 1 stands
  // This refusal comes before the builder exists, so nothing is meshed and the progress bar is not
  // called.
  if (!request.HasFittingDiscretizers(parameter._Mode)) return E_FAIL;
  MekStatus result = E_FAIL;
  {
    // The builder lives in its own block, so that its destructor has finished before the progress
    // bar gets control.
    MekTessCacheBuilder builder(request._Body, request._Token, request._Tokens, request._CurveDiscretizer,
                                request._SurfaceDiscretizer, request._SurfaceRegularizer, request._A, request._B);
    // A null list and an empty one both leave the builder without a face limit, so a caller cannot
    // ask for no faces by passing an empty list.
    if (request._Faces && !request._Faces->IsEmpty()) builder.SetFaceList(*request._Faces);
    result = builder.Run();
  }
  // The report is made after a failed run too, so a refusal, which is an answer of 0, replaces
  // E_FAIL as well as S_OK. Nothing here takes back what the run has already filed in the caches.
  if (request._Progress && request._Progress->SetProgress(100.0, 100.0, 0, nullptr) == 0) return E_ABORT;
  return result;
}

MekStatus MekTessCacheEngine::GenerateTessCacheForEntireBody(MekBody* body, const MekTessParamToken& token,
                                                             unsigned char a, unsigned char b,
                                                             MekProgressBar* progress) {
  // Designated initializers must follow the order in which Request declares its members, so
  // reordering those members breaks the calls below. Members left out keep their defaults: here no
  // face list, no reference tokens and no discretizers.
  return Generate({._Body = body, ._Token = token, ._A = a, ._B = b, ._Progress = progress});
}

MekStatus MekTessCacheEngine::GenerateTessCacheForEntireBody(MekBody* body, const MekTessParamToken& token,
                                                             const MekListPtrMekFace& faces, unsigned char a,
                                                             unsigned char b, MekProgressBar* progress) {
  return Generate({._Body = body, ._Token = token, ._Faces = &faces, ._A = a, ._B = b, ._Progress = progress});
}

MekStatus MekTessCacheEngine::GenerateTessCacheForEntireBody(
    MekBody* body, const MekTessParamToken& token, const MekTessParamTokenList& tokens,
    MekTessCurveDiscretizer* curveDiscretizer, MekTessSurfaceDiscretizer* surfaceDiscretizer,
    MekTessSurfaceRegularizer* surfaceRegularizer, unsigned char a, unsigned char b, MekProgressBar* progress) {
  return Generate({._Body = body,
                   ._Token = token,
                   ._Tokens = &tokens,
                   ._HasDiscretizers = true,
                   ._CurveDiscretizer = curveDiscretizer,
                   ._SurfaceDiscretizer = surfaceDiscretizer,
                   ._SurfaceRegularizer = surfaceRegularizer,
                   ._A = a,
                   ._B = b,
                   ._Progress = progress});
}

MekStatus MekTessCacheEngine::GenerateTessCacheForEntireBody(
    MekBody* body, const MekTessParamToken& token, const MekListPtrMekFace& faces, const MekTessParamTokenList& tokens,
    MekTessCurveDiscretizer* curveDiscretizer, MekTessSurfaceDiscretizer* surfaceDiscretizer,
    MekTessSurfaceRegularizer* surfaceRegularizer, unsigned char a, unsigned char b, MekProgressBar* progress) {
  return Generate({._Body = body,
                   ._Token = token,
                   ._Faces = &faces,
                   ._Tokens = &tokens,
                   ._HasDiscretizers = true,
                   ._CurveDiscretizer = curveDiscretizer,
                   ._SurfaceDiscretizer = surfaceDiscretizer,
                   ._SurfaceRegularizer = surfaceRegularizer,
                   ._A = a,
                   ._B = b,
                   ._Progress = progress});
}

// The reference tokens come before the target token here, unlike in the forms above. The request
// names no discretizers, so a target token whose parameter has mode 4 is refused.
MekStatus MekTessCacheEngine::GenerateIncrTessCacheForEntireBody(MekBody* body, const MekTessParamTokenList& tokens,
                                                                 const MekTessParamToken& token, unsigned char a,
                                                                 unsigned char b, MekProgressBar* progress) {
  return Generate({._Body = body, ._Token = token, ._Tokens = &tokens, ._A = a, ._B = b, ._Progress = progress});
}

// Apart from the discretizers, nothing in the request sets this form apart: what is meshed follows
// from the token's parameter. It passes no face list, reference tokens or progress bar, and both
// request bytes stay 0.
MekStatus MekTessCacheEngine::GenerateUVTessCacheForEntireBody(MekBody* body, const MekTessParamToken& token,
                                                               MekTessCurveDiscretizer* curveDiscretizer,
                                                               MekTessSurfaceDiscretizer* surfaceDiscretizer,
                                                               MekTessSurfaceRegularizer* surfaceRegularizer) {
  return Generate({._Body = body,
                   ._Token = token,
                   ._HasDiscretizers = true,
                   ._CurveDiscretizer = curveDiscretizer,
                   ._SurfaceDiscretizer = surfaceDiscretizer,
                   ._SurfaceRegularizer = surfaceRegularizer});
}

MekStatus MekTessCacheEngine::GetTessellationData(MekEdge* edge, const MekTessParamToken& token,
                                                  MekTessEdgeDataCache*& data) {
  // The creator lives for this call alone. On a miss it runs a builder on this one edge and
  // returns the filed data with a reference already taken.
  MekTessCacheDataCreator creator;
  return __GetTessellationData(edge, token, data, creator);
}

MekStatus MekTessCacheEngine::GetTessellationData(MekFace* face, const MekTessParamToken& token,
                                                  MekTessFaceDataCache*& data) {
  MekTessCacheDataCreator creator;
  return __GetTessellationData(face, token, data, creator);
}

MekStatus MekTessCacheEngine::FindExistingTessParamToken(const MekGeometry* geometry, const MekTessParam& parameter,
                                                         MekTessParamToken& token) {
  // Cleared first, so that a search without a match leaves no earlier token in the caller's
  // variable.
  token.Clear();
  const MekGeoFactory* factory = geometry ? geometry->GetFactory() : nullptr;
  // A null geometry, or one without a factory, is compared with the default tolerances.
  const MekTolerance& tolerance = factory ? factory->GetTolerance() : MekGetDefaultTolerance();
  // The round trip through float changes the tolerance slightly: 0.001 comes back as about
  // 0.00100000005. A difference right at the limit can therefore be judged otherwise than with the
  // plain double.
  const double length = static_cast<float>(tolerance.GetResolution());
  const double angle = static_cast<float>(tolerance.GetAngleTolerance());
  MekTessParamTokenList tokens;
  // The status is not looked at; if the list stays empty, the loop does not run and the answer is
  // S_FALSE.
  __GetExistingTessParamTokens(geometry, tokens);
  for (const MekTessParamToken& candidate : tokens) {
    MekTessParam existing;
    // A token whose parameter cannot be fetched is passed over and the search goes on. Among
    // several equal parameters, the first in the list's order wins.
    if (MekSucceeded(__GetTessParamForGivenToken(candidate, existing)) &&
        existing.IsEqualTo(parameter, length, angle)) {
      token = candidate;
      return S_OK;
    }
  }
  // The token is still cleared here. Callers should compare the result with S_OK to recognise a
  // match.
  return S_FALSE;
}

// --- Forwarders ---

MekStatus MekTessCacheEngine::CreateNewBlankTessellationData(MekCell* cell, const MekTessParamToken& token,
                                                             MekTessDataCache*& data) {
  // Like the other forwarders below, this adds no check of its own: the arguments go to the base
  // as they came, and the status and the output are the base's.
  return __CreateNewBlankTessellationData(cell, token, data);
}
MekStatus MekTessCacheEngine::DefineTessellationParameters(MekBody* body, const MekTessParam& parameter,
                                                           MekTessParamToken& token) {
  return __DefineTessellationParameters(body, parameter, token);
}
MekStatus MekTessCacheEngine::DefineTessellationParameters(MekEdge* edge, const MekTessParam& parameter,
                                                           MekTessParamToken& token) {
  return __DefineTessellationParameters(edge, parameter, token);
}
MekStatus MekTessCacheEngine::DefineTessellationParameters(MekFace* face, const MekTessParam& parameter,
                                                           MekTessParamToken& token) {
  return __DefineTessellationParameters(face, parameter, token);
}
MekStatus MekTessCacheEngine::GetExistingTessParamTokens(const MekBody* body, MekTessParamTokenList& tokens) {
  return __GetExistingTessParamTokens(body, tokens);
}
MekStatus MekTessCacheEngine::GetExistingTessParamTokens(const MekEdge* edge, MekTessParamTokenList& tokens) {
  return __GetExistingTessParamTokens(edge, tokens);
}
MekStatus MekTessCacheEngine::GetExistingTessParamTokens(const MekFace* face, MekTessParamTokenList& tokens) {
  return __GetExistingTessParamTokens(face, tokens);
}
MekStatus MekTessCacheEngine::GetExistingTessellationData(const MekCell* cell, const MekTessParamToken& token,
                                                          const MekTessDataCache*& data) {
  return __GetExistingTessellationData(cell, token, data);
}
MekStatus MekTessCacheEngine::GetTessParamForGivenToken(const MekBody* /*body*/, const MekTessParamToken& token,
                                                        MekTessParam& parameter) {
  // The body is ignored, so a null one makes no difference; the three overloads give the same
  // answer for the same token.
  return __GetTessParamForGivenToken(token, parameter);
}
MekStatus MekTessCacheEngine::GetTessParamForGivenToken(const MekCell* /*cell*/, const MekTessParamToken& token,
                                                        MekTessParam& parameter) {
  return __GetTessParamForGivenToken(token, parameter);
}
MekStatus MekTessCacheEngine::GetTessParamForGivenToken(const MekTessParamToken& token, MekTessParam& parameter) {
  return __GetTessParamForGivenToken(token, parameter);
}
MekStatus MekTessCacheEngine::RemoveLocalTessCache(MekCell* cell, const MekTessParamToken& token) {
  return __RemoveLocalTessCache(cell, token);
}
MekStatus MekTessCacheEngine::RemoveTessCacheData(MekBody* body, const MekTessParamToken& token) {
  return __RemoveTessCacheData(body, token);
}
MekStatus MekTessCacheEngine::RemoveTessCacheData(MekEdge* edge, const MekTessParamToken& token) {
  return __RemoveTessCacheData(edge, token);
}
MekStatus MekTessCacheEngine::RemoveTessCacheData(MekFace* face, const MekTessParamToken& token) {
  return __RemoveTessCacheData(face, token);
}
