/*
 * Announces the start, end or failure of an operation under a given name. Before and After call
 * the monitoring if it is enabled for that moment, then report to a replay if one is active;
 * Failed reports to the replay alone. Operation and name are not copied and must outlive the
 * notifier.
 */
#pragma once

#include "platform/system/MekInstrumentation.h"

// Tells the platform's record and replay where the run of an operation starts and ends.
template <class Operation>
class ReplayNotifier {
 public:
  ReplayNotifier(Operation& operation, const char* name) : _Operation(operation), _Name(name) {}

  bool IsListening() const { return IsMonitored(MekechHandle::kBeforeRun) || _IsReplaying; }
  void Before() const { Notify(MekechHandle::kBeforeRun, kBefore); }
  void After() const { Notify(MekechHandle::kAfterRun, kAfter); }
  void Failed() const { Mayday(kFailed); }

 private:
  enum Moment { kBefore = 0, kAfter = 1, kFailed = 2 };
  static constexpr int kModellerDomain = 2;
  static constexpr int kApplicationDomain = 16;

  // Zero is the answer that means enabled.
  bool IsMonitored(unsigned when) const { return MekechHandle::IsMonitoringEnabled(_Name, when) == 0; }

  void Notify(unsigned when, Moment moment) const {
    if (IsMonitored(when)) MekechHandle::ManageBehavior(_Name, when, &_Operation, _Operation.HasOmbrixExtension(false));
    Mayday(moment);
  }

  void Mayday(Moment moment) const {
    if (_IsReplaying) MekechExt_mayday(moment, &_Operation, _Name, _Operation.HasOmbrixExtension(false));
  }

  Operation& _Operation;
  const char* _Name;
  // Decided once, at construction; a playback that starts later is not noticed.
  bool _IsReplaying = MekechSetup::IsPlaybackActive(kModellerDomain) &&
                      !(MekechSetup::HasApplicativeStack() && MekechSetup::IsPlaybackActive(kApplicationDomain));
};
