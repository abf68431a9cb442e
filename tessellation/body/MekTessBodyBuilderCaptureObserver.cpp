/*
 * Reports one builder run to the instrumentation through two independent channels: ManageBehavior
 * when the moment is monitored, and MekechExt_mayday when playback is out of step. BeforeRun must
 * come before AfterRun, since it determines the mismatch that both use. The builder and bodies are
 * held as plain, uncounted pointers.
 */
#include "tessellation/body/MekTessBodyBuilderCaptureObserver.h"

#include "platform/system/MekInstrumentation.h"

namespace {

constexpr int kPlaybackDomain = 2;
constexpr int kApplicativeDomain = 16;

bool IsMonitored(unsigned moment) {
  // An answer of 0 means that the moment is monitored.
  return MekechHandle::IsMonitoringEnabled(MekTessBodyBuilderCaptureObserver::GetName(), moment) == 0;
}

// Playback of the builder, out of step with the applicative stack: the replay is told, it may step in.
unsigned char PlaybackMismatch() {
  if (!MekechSetup::IsPlaybackActive(kPlaybackDomain)) return 0;
  // The conditional covers the whole "or": the result is 0 only when there is an applicative stack
  // and its domain is not in playback.
  return !MekechSetup::HasApplicativeStack() || MekechSetup::IsPlaybackActive(kApplicativeDomain) ? 1 : 0;
}

}  // namespace

MekTessBodyBuilderCaptureObserver::MekTessBodyBuilderCaptureObserver(const MekTessBodyBuilderCaptureObserver& other)
    : _PlaybackMismatch(other._PlaybackMismatch),
      _Extension(other._Extension),
      _Builder(other._Builder),
      _InputBody(other._InputBody),
      _OutputTessBody(other._OutputTessBody) {}

MekTessBodyBuilderCaptureObserver::~MekTessBodyBuilderCaptureObserver() {
  _InputBody = nullptr;
  _OutputTessBody = nullptr;
}

const char* MekTessBodyBuilderCaptureObserver::GetName() {
  static const char* const kName = "MekTessBodyBuilder";
  return kName;
}

bool MekTessBodyBuilderCaptureObserver::IsCaptureEnabled() {
  // Monitoring is enough by itself, whatever the playback state. Past this line, the answer is
  // true only in the cases where PlaybackMismatch gives 1.
  if (IsMonitored(MekechHandle::kBeforeRun)) return true;
  if (MekechHandle::Is_OmbrixInfra_PlayBack_Stream_Disabled()) return false;
  if (!MekechSetup::IsPlaybackActive(kPlaybackDomain)) return false;
  if (!MekechSetup::HasApplicativeStack()) return true;
  return MekechSetup::IsPlaybackActive(kApplicativeDomain);
}

void MekTessBodyBuilderCaptureObserver::BeforeRun(MekBody* body) {
  _InputBody = body;
  // Kept for AfterRun, so both reports agree even if the playback state changes during the run.
  _PlaybackMismatch = PlaybackMismatch();
  if (IsMonitored(MekechHandle::kBeforeRun))
    MekechHandle::ManageBehavior(GetName(), MekechHandle::kBeforeRun, this, _Extension.Get(), nullptr);
  if (_PlaybackMismatch) MekechExt_mayday(0, this, GetName(), _Extension.Get());
}

void MekTessBodyBuilderCaptureObserver::AfterRun(MekHZKTessBody* tessBody) {
  _OutputTessBody = tessBody;
  if (IsMonitored(MekechHandle::kAfterRun))
    MekechHandle::ManageBehavior(GetName(), MekechHandle::kAfterRun, this, _Extension.Get(), nullptr);
  if (_PlaybackMismatch) MekechExt_mayday(1, this, GetName(), _Extension.Get());
}

MekechExt* MekTessBodyBuilderCaptureObserver::HasOmbrixExtension(unsigned char create) {
  // With `create` at 0 this only looks up the extension, and the result may be null.
  if (!_Extension && create)
    if (MekechExt* found = MekechBehavior_FromPlovLateType(GetName())) {
      _Extension = MekRef<MekechExt>(found);
      found->BindObject(this);
      // The MekRef holds its own reference by now, so the one that came with `found` is given
      // back.
      found->Release();
    }
  return _Extension.Get();
}

void MekTessBodyBuilderCaptureObserver::SetOmbrixExtension(MekechExt* extension) {
  if (extension != _Extension.Get()) _Extension = MekRef<MekechExt>(extension);
}
