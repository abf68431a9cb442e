/*
 * Brackets the recorded queries of a tessellated body between a start and an end, and passes their
 * results to services looked up by name at run time. The first registered event starts the run if
 * nothing has started it yet, and once the run has ended further events are ignored. Both ends go
 * through one common step, which tells the monitoring handle and, when playback was active at the
 * start, the extension hook. Outputs take a separate path that does not look at the run's state:
 * one template opens the output stream, checks the name and calls the service. The observer is a
 * heap object that deletes itself when its extension is set in destroy mode.
 */
#include "tessellation/modeller/MekTessellateBodyStaticObserver.h"

// The capture file holds one line per recorded query: the event's name, then the cell's tag and, for the surface
// and curve queries, the flag word that says which maps came with the query, separated by ':'. The file is started
// afresh by the first event and every event reopens it to add its line, so that a capture cut short keeps what was
// recorded. An output is handed to the analysis service that its name and form call for; a missing service is
// reported on the trace stream and nothing else happens.

#include <string>
#include <string_view>

#include "platform/system/MekRIXOutput.h"
#include "tessellation/modeller/MekRIXModellerSwitches.h"
#include "tessellation/modeller/MekTessellateBodyStatic.h"

namespace {

constexpr int kPlaybackDomain = 2;
constexpr int kApplicativeDomain = 16;
constexpr const char* kServicesLibrary = "TessTestServices";

// Any result other than S_OK, including other success codes, counts as not monitored.
bool IsMonitored(unsigned moment) {
  return MekechHandle::IsMonitoringEnabled(MekTessellateBodyStaticObserver::GetName().CastToCharPtr(), moment) == S_OK;
}

unsigned MomentOf(int after) { return after ? MekechHandle::kAfterRun : MekechHandle::kBeforeRun; }

// How an event is written: with its tag and flag word, with its tag, bare, or not at all.
enum class LineForm { kTagAndFlags, kTag, kBare, kNone };

// Names must match exactly. An unlisted name yields kNone and its event is dropped silently, so a
// new kind of event has to be added here as well as at its caller. Edge buffers are known here as
// "GetEdgeArrays"; "GetEdgePolyBuffers" would not be written.
LineForm LineFormOf(std::string_view name) {
  for (const std::string_view withFlags :
       {"GetPolySurface", "GetPolyCurve", "GetPolySurfaceLocal", "GetPolyCurveLocal"})
    if (name == withFlags) return LineForm::kTagAndFlags;
  for (const std::string_view withTag : {"GetPolyBuffers", "GetEdgeArrays", "GetVertexCoordinates", "GetPolyPoint",
                                         "GetTessellateID", "GetRefCountedTessellateID"})
    if (name == withTag) return LineForm::kTag;
  return name == "RunGlobal" ? LineForm::kBare : LineForm::kNone;
}

// The services of the test-services library, each given the open output stream first.
using PolyCurveService = void (*)(MekRIXOutput&, MekGeoFactory*, const MekTessellateParam*, MekEdge*, MekIPolyCurve*,
                                  MekListPtrMekIPolyCurveVertex*, MekBody*);
using PolyCurveMapService = void (*)(MekRIXOutput&, MekGeoFactory*, const MekTessellateParam*, MekEdge*, MekIPolyCurve*,
                                     MekMapOfVertexToPolyCurveVertex*, MekBody*);
using EdgeBuffersService = void (*)(MekRIXOutput&, MekGeoFactory*, const MekTessellateParam*, MekEdge*,
                                    const MekMathPolyBuffers*, short, int);
using PolyMeshService = void (*)(MekRIXOutput&, MekGeoFactory*, const MekTessellateParam*, MekFace*, MekIPolySurface*,
                                 MekMapOfEdgeToPolySurfaceVertexLine*, MekMapOfVertexToPolySurfaceVertex*, MekBody*);
using FaceBuffersService = void (*)(MekRIXOutput&, MekGeoFactory*, const MekTessellateParam*, MekFace*,
                                    const MekMathPolyBuffers*, short, int);

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. The same
// text is the key for monitoring, for the behaviour calls and for finding the extension.
const MekString& MekTessellateBodyStaticObserver::GetName() {
  static const MekString kName("MekTessellateBodyStatic");
  return kName;
}

// Monitoring of the start is enough by itself; otherwise playback decides. An applicative stack
// narrows that second case: with domain 2 active and domain 16 inactive the result is 0 if there
// is a stack, but 1 if there is none.
unsigned char MekTessellateBodyStaticObserver::IsCaptureEnabled() {
  if (IsMonitored(MekechHandle::kBeforeRun)) return 1;
  if (MekechHandle::Is_OmbrixInfra_PlayBack_Stream_Disabled()) return 0;
  // Must come before the playback queries below; it is not reached when monitoring or the disabled
  // stream has already settled the answer.
  MekechSetup::InitializeIfNeeded();
  if (!MekechSetup::IsPlaybackActive(kPlaybackDomain)) return 0;
  if (!MekechSetup::HasApplicativeStack()) return 1;
  return MekechSetup::IsPlaybackActive(kApplicativeDomain) ? 1 : 0;
}

// The playback decision is taken once, at the start, and kept in _ReportFlag, so the end is
// reported exactly when the start was, even if playback is switched in between.
void MekTessellateBodyStaticObserver::RunStep(int after) {
  if (!after) {
    _ReportFlag = 0;
    MekechSetup::InitializeIfNeeded();
    if (MekechSetup::IsPlaybackActive(kPlaybackDomain) &&
        (!MekechSetup::HasApplicativeStack() || MekechSetup::IsPlaybackActive(kApplicativeDomain)))
      _ReportFlag = 1;
  }
  // Asked anew for each moment, unlike the playback flag, so the handle may be told of one end of
  // the run without the other.
  if (IsMonitored(MomentOf(after)))
    MekechHandle::ManageBehavior(GetName().CastToCharPtr(), MomentOf(after), this, _Extension.Get());
  if (_ReportFlag) MekechExt_mayday(after, this, GetName().CastToCharPtr(), _Extension.Get());
}

void MekTessellateBodyStaticObserver::BeforeRun() {
  if (_Started) return;
  // Set before the step runs, so that a call coming back in from the handlers returns at once
  // instead of starting twice.
  _Started = 1;
  RunStep(0);
}

// Does nothing unless a run has started, and acts only once, so repeated calls are harmless.
void MekTessellateBodyStaticObserver::AfterRun() {
  if (!_Started || _Ended) return;
  _Ended = 1;
  RunStep(1);
}

// Looks the extension up on demand and binds it to this observer. When none is found the result is
// null and nothing is remembered, so the next call with create set searches again.
MekechExt* MekTessellateBodyStaticObserver::HasOmbrixExtension(unsigned char create) {
  if (_Extension || !create) return _Extension.Get();
  if (MekechExt* const found = MekechBehavior_FromPlovLateType(GetName().CastToCharPtr())) {
    _Extension = MekRef<MekechExt>(found);
    found->BindObject(this);
  }
  return _Extension.Get();
}

// In destroy mode the observer is deleted whether or not an extension is given, so the caller must
// not use it afterwards. In other modes a given extension replaces the current one, and a null one
// changes nothing.
void MekTessellateBodyStaticObserver::SetOmbrixExtension(MekechExt* extension, unsigned char mode) {
  constexpr unsigned char kDestroy = 1;
  if (extension) {
    _Extension = MekRef<MekechExt>(extension);
  } else if (mode == kDestroy && _Extension) {
    // The outgoing extension is notified while the reference is still held, because letting go
    // first could leave nothing to call.
    _Extension->OverloadInvokeChangeComponentState(0, 2);
    _Extension = MekRef<MekechExt>();
  }
  if (mode != kDestroy) return;
  _Extension = MekRef<MekechExt>();
  // The body must not delete the observer a second time.
  if (_Body) _Body->ForgetObserver(this);
  // No member may be touched after this.
  delete this;
}

void MekTessellateBodyStaticObserver::RegisterEvent(const MekUnicodeString& name, int tag, int flags) {
  if (_Ended) return;
  if (!_Started) {
    BeforeRun();
    // This stream only empties the file and leaves scope before the append stream below is opened.
    // It comes before the check of the name, so even an event that writes no line starts the file
    // afresh.
    MekRIXOutput start(_CaptureFileName, MekRIXOutput::kTruncate);
  }
  const LineForm form = LineFormOf(name.ConvertToChar());
  if (form == LineForm::kNone) return;
  // With tag 12 and flags 3 the lines read "GetPolySurface:12:3", "GetPolyPoint:12" and
  // "RunGlobal".
  MekRIXOutput capture(_CaptureFileName, MekRIXOutput::kAppend);
  capture << name.ConvertToChar();
  if (form != LineForm::kBare) capture << ':' << tag;
  if (form == LineForm::kTagAndFlags) capture << ':' << flags;
  capture << '\n';
}

// Null when the observer has no body; the services that take a body then receive that null.
MekBody* MekTessellateBodyStaticObserver::ObservedBody() const { return _Body ? _Body->GetBody() : nullptr; }

template <class Service, class Call>
void MekTessellateBodyStaticObserver::HandOver(const MekUnicodeString& name, const char* trigger, const char* service,
                                               Call call) {
  // Opened before the name is checked, so the output file is opened even when nothing is handed
  // over.
  MekRIXOutput output(_OutputFileName, MekRIXOutput::kAppend);
  if (name.ConvertToChar() != trigger || MekRIXModellerSwitches::UseTessCPUConfiguration) return;
  // The cast is unchecked: each Service alias must match the signature of the exported function
  // exactly, or the call is undefined behaviour.
  if (void* const found = MekGetFunctionAddress(kServicesLibrary, service, 0, -1, 1, 0))
    call(reinterpret_cast<Service>(found), output);
  else
    MekRIXOutput::GetOut() << "Attention: Impossible de creer le StoreDisplayFct !" << '\n';
}

void MekTessellateBodyStaticObserver::RegisterEdgeOutput(MekGeoFactory* factory, const MekTessellateParam* parameters,
                                                         const MekUnicodeString& name, MekEdge* edge,
                                                         MekIPolyCurve* curve,
                                                         MekListPtrMekIPolyCurveVertex* vertices) {
  // The list and map overloads answer to the same trigger name; the type of the vertices argument
  // alone selects the service.
  HandOver<PolyCurveService>(name, "Output_GetPolyCurve", "RunPolyCurveAnalyseOnTessellationResult",
                             [&](PolyCurveService run, MekRIXOutput& output) {
                               // Capturing by reference is sound because HandOver calls the lambda
                               // before it returns and does not keep it.
                               run(output, factory, parameters, edge, curve, vertices, ObservedBody());
                             });
}

void MekTessellateBodyStaticObserver::RegisterEdgeOutput(MekGeoFactory* factory, const MekTessellateParam* parameters,
                                                         const MekUnicodeString& name, MekEdge* edge,
                                                         MekIPolyCurve* curve,
                                                         MekMapOfVertexToPolyCurveVertex* vertices) {
  HandOver<PolyCurveMapService>(name, "Output_GetPolyCurve", "RunPolyCurveMapAnalyseOnTessellationResult",
                                [&](PolyCurveMapService run, MekRIXOutput& output) {
                                  run(output, factory, parameters, edge, curve, vertices, ObservedBody());
                                });
}

void MekTessellateBodyStaticObserver::RegisterEdgeOutput(MekGeoFactory* factory, const MekTessellateParam* parameters,
                                                         const MekUnicodeString& name, MekEdge* edge,
                                                         const MekMathPolyBuffers* buffers, short orientation,
                                                         int alone) {
  HandOver<EdgeBuffersService>(name, "Output_GetEdgeArrays", "RunEdgePolyBufferAnalyseOnTessellationResult",
                               [&](EdgeBuffersService run, MekRIXOutput& output) {
                                 // The buffer services receive the orientation and the alone flag
                                 // in place of the body.
                                 run(output, factory, parameters, edge, buffers, orientation, alone);
                               });
}

void MekTessellateBodyStaticObserver::RegisterFaceOutput(MekGeoFactory* factory, const MekTessellateParam* parameters,
                                                         const MekUnicodeString& name, MekFace* face,
                                                         MekIPolySurface* surface,
                                                         MekMapOfEdgeToPolySurfaceVertexLine* lines,
                                                         MekMapOfVertexToPolySurfaceVertex* vertices) {
  HandOver<PolyMeshService>(name, "Output_GetPolySurface", "RunPolyMeshAnalyseOnTessellationResult",
                            [&](PolyMeshService run, MekRIXOutput& output) {
                              run(output, factory, parameters, face, surface, lines, vertices, ObservedBody());
                            });
}

void MekTessellateBodyStaticObserver::RegisterFaceOutput(MekGeoFactory* factory, const MekTessellateParam* parameters,
                                                         const MekUnicodeString& name, MekFace* face,
                                                         const MekMathPolyBuffers* buffers, short orientation,
                                                         int alone) {
  HandOver<FaceBuffersService>(name, "Output_GetPolyBuffers", "RunPolyBufferAnalyseOnTessellationResult",
                               [&](FaceBuffersService run, MekRIXOutput& output) {
                                 run(output, factory, parameters, face, buffers, orientation, alone);
                               });
}
