/*
 * Keeps one process-wide set of names, which SetMonitoring edits and IsMonitoringEnabled looks up.
 */
#include "platform/system/MekInstrumentation.h"

#include <set>
#include <string>

#include "platform/system/MekStatus.h"

namespace {

std::set<std::string, std::less<>>& MonitoredNames() {
  // Built on first use, so calls during static initialisation find it ready.
  static std::set<std::string, std::less<>> names;
  return names;
}

}  // namespace

int MekechHandle::IsMonitoringEnabled(const char* name, unsigned /*moment*/) {
  return name && MonitoredNames().contains(std::string_view(name)) ? S_OK : S_FALSE;
}

void MekechHandle::SetMonitoring(const char* name, bool on) {
  if (!name) return;
  // Names are held once, so one switch-off undoes repeated switch-ons.
  if (on)
    MonitoredNames().emplace(name);
  else
    MonitoredNames().erase(std::string(name));
}
