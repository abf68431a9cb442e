#pragma once

// Whether a model's save carries the token-keyed tessellation cache: the tokens that its objects list, with their
// parameters, and the data caches that its cells file under them. Off unless a caller turns it on; process-wide.
class MekTessCacheStreamSwitch {
 public:
  static void EnableStreaming() { _Enabled = true; }
  static void DisableStreaming() { _Enabled = false; }
  static bool IsStreamingEnabled() { return _Enabled; }

 private:
  static inline bool _Enabled = false;
};
