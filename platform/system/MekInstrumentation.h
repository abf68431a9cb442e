#pragma once

#include <chrono>
#include <ctime>

#include "platform/system/MekBaseUnknown.h"

// The modeller's record-and-replay, transaction and measuring services. The library calls them where a modeller wants
// to know; here nobody listens, and all but the timer do nothing.

// The record-and-replay extension of one object.
class MekechExt : public MekBaseUnknown {
 public:
  void BindObject(void* /*object*/) {}
  void OverloadInvokeChangeComponentState(int /*from*/, int /*to*/) {}
};

// The extension registered for a type, if any. The caller takes its own reference.
inline MekechExt* MekechBehavior_FromPlovLateType(const char* /*lateType*/) { return nullptr; }

// Says what role a recorded input plays.
struct MekechMeta {
  int kind;
  int count;
  int rank;
};

// Receives the inputs of a recorded operation.
class MekechAttribute {
 public:
  virtual ~MekechAttribute() = default;
  virtual void RecordInput(const MekechMeta& meta, const void* const* objects) = 0;
};

class MekechSetup {
 public:
  static constexpr int kNeutralInput = 0;

  // Nothing to set up: nobody replays here.
  static void InitializeIfNeeded() {}
  // Playback is never active, in any domain, and no applicative stack is current.
  static bool IsPlaybackActive(int /*domain*/) { return false; }
  static bool HasApplicativeStack() { return false; }
};

class MekechHandle {
 public:
  static constexpr unsigned kBeforeRun = 0x1000000;
  static constexpr unsigned kAfterRun = 0x2000000;

  // A status: S_OK means that monitoring is on. It is on, at every moment, only for the names that SetMonitoring
  // switched on, as a test does to watch an object's captured queries.
  static int IsMonitoringEnabled(const char* name, unsigned moment);
  static void SetMonitoring(const char* name, bool on);
  static void ManageBehavior(const char* /*name*/, unsigned /*moment*/, void* /*object*/, MekechExt* /*extension*/) {}
  static void ManageBehavior(const char* /*name*/, unsigned /*moment*/, void* /*object*/, MekechExt* /*extension*/,
                             void* /*context*/) {}
  // Playback is off: its stream is disabled.
  static bool Is_OmbrixInfra_PlayBack_Stream_Disabled() { return true; }
};

// Lets a replay step in before (0) and after (1) an operation.
inline void MekechExt_mayday(int /*after*/, void* /*object*/, const char* /*name*/, MekechExt* /*extension*/) {}

// The address of a function of a library loaded at run time, by the library's and the function's names. No such
// library comes with this layer: it finds nothing.
inline void* MekGetFunctionAddress(const char* /*library*/, const char* /*function*/, int /*flags*/, int /*version*/,
                                   int /*load*/, int /*report*/) {
  return nullptr;
}

class MekechCheckPoint {
 public:
  // A status: 0 means that the check point is available.
  static int IsAvailable(unsigned /*id*/) { return 1; }
  static void Start(unsigned /*id*/, const void* /*object*/, const char* /*name*/) {}
  static void End(unsigned /*id*/, const void* /*object*/, const char* /*name*/) {}
  static void OneShot(unsigned /*id*/, const void* /*object*/, const char* /*name*/, const char* /*comment*/) {}
};

// Brackets the work on one object, from construction to destruction.
class [[maybe_unused]] MekRIXTransaction {
 public:
  static constexpr unsigned kTessellation = 0x8000;

  MekRIXTransaction(unsigned kind, int /*flags*/, unsigned objectType, unsigned /*tag*/) {
    if (kind == kTessellation && objectType == kBodyObjectType) ++_RunsOpened;
  }

  // The tessellation brackets opened on a body, or on no body, in the process so far: one for each run of the mesher,
  // whose faces open brackets of their own. Not locked.
  static long GetNbTessellationRuns() { return _RunsOpened; }

 private:
  // The geometric type of a body, which a run's bracket names whether or not it has one.
  static constexpr unsigned kBodyObjectType = 0x8000004;
  static inline long _RunsOpened = 0;
};

class MekBody;

class MekHZKTopBodyTools {
 public:
  // Tells the modeller that the mesher has started on a body.
  static void IsRunningTessOperator(const MekBody& /*body*/) {}
};

inline constexpr const char* MekVQDMeasureDomain_Polyhedral = "Polyhedral";
inline constexpr const char* MekVQDMeasureOperation_Tessellation = "Tessellation";

// Measures one operation, from construction to destruction.
class [[maybe_unused]] MekVQDMeasure {
 public:
  MekVQDMeasure(const char* /*domain*/, const char* /*operation*/) {}
};

// A stopwatch that adds up the spans between Start and Stop, in milliseconds.
class MekechTimer {
 public:
  void Start() {
    _CpuStart = std::clock();
    _WallStart = Clock::now();
  }
  void Stop() {
    _Cpu += 1000.0 * static_cast<double>(std::clock() - _CpuStart) / CLOCKS_PER_SEC;
    _Elapsed += std::chrono::duration<double, std::milli>(Clock::now() - _WallStart).count();
  }
  void Reset() { _Cpu = _Elapsed = 0; }

  double GetCPU() const { return _Cpu; }
  double GetElapsed() const { return _Elapsed; }

 private:
  using Clock = std::chrono::steady_clock;

  std::clock_t _CpuStart = 0;
  Clock::time_point _WallStart;
  double _Cpu = 0;
  double _Elapsed = 0;
};
