/*
 * Keeps the sessions of the process in one function-local store and hands out the current one,
 * starting it when there is none.
 */
#include "platform/topology/MekIRIXSession.h"

#include <memory>
#include <vector>

namespace {

struct Sessions {
  std::vector<std::unique_ptr<MekIRIXSession>> _All;
  MekIRIXSession* _Current = nullptr;
};

Sessions& TheSessions() {
  static Sessions sessions;
  return sessions;
}

}  // namespace

MekIRIXSession* MekRIXQuerySession() {
  Sessions& sessions = TheSessions();
  return sessions._Current ? sessions._Current : MekRIXStartNewQuerySession();
}

MekIRIXSession* MekRIXStartNewQuerySession() {
  Sessions& sessions = TheSessions();
  // Each session has its own allocation, so its address holds when the vector grows.
  MekIRIXSession* session = sessions._All.emplace_back(std::make_unique<MekIRIXSession>()).get();
  session->_Number = static_cast<int>(sessions._All.size());
  return sessions._Current = session;
}
