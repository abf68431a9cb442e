#pragma once

#include "platform/system/MekBaseUnknown.h"
#include "platform/system/MekVersionLevels.h"

// Says at which behaviour level an operation runs, so that an old model can be computed again as it first was.
// Counted: make it with MekMakeRef<MekSoftwareConfiguration>().
class MekSoftwareConfiguration : public MekBaseUnknown {
 public:
  explicit MekSoftwareConfiguration(MekRIXLevel level = GetKvdRIXLevel()) : _Level(level) {}

  MekRIXLevel GetLevel() const { return _Level; }

 private:
  ~MekSoftwareConfiguration() override = default;

  MekRIXLevel _Level;
};

// The configuration's level, or the running one without a configuration. The caller's name is for tracing.
inline MekRIXLevel GetRIXLevel(const MekSoftwareConfiguration* configuration, const char* /*caller*/ = nullptr) {
  return configuration ? configuration->GetLevel() : GetKvdRIXLevel();
}

// A new configuration of the given kind, with one reference for the caller. Every kind has the running level.
inline MekSoftwareConfiguration* MekCreateSoftwareConfiguration(int /*kind*/) { return new MekSoftwareConfiguration; }

// A new configuration at that modeller level, with one reference for the caller, who releases it.
inline MekSoftwareConfiguration* GetRIXSoftwareConfiguration(MekRIXLevel level) {
  return new MekSoftwareConfiguration(level);
}
