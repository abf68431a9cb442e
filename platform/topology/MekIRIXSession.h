#pragma once

// A query session of the modeller: the span within which what the modeller answers stays valid. Sessions are never
// destroyed while the process runs, so that a session's address is never taken by another.
class MekIRIXSession {
 public:
  MekIRIXSession() = default;
  MekIRIXSession(const MekIRIXSession&) = delete;
  MekIRIXSession& operator=(const MekIRIXSession&) = delete;

  // Counts from 1 in the order the sessions start.
  int GetNumber() const { return _Number; }

 private:
  friend MekIRIXSession* MekRIXStartNewQuerySession();
  int _Number = 0;
};

// The current query session; the first call starts one.
MekIRIXSession* MekRIXQuerySession();

// For tests: ends the current session and starts a new one, which it answers.
MekIRIXSession* MekRIXStartNewQuerySession();
