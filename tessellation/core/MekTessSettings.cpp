/*
 * Creates, copies and assigns the parameters object that each settings object owns, and picks the
 * precision of the default angle limits.
 */
#include "tessellation/core/MekTessSettings.h"

#include "platform/math/MekMathConstants.h"

constinit const double MekTessSettings::DefaultMaxAngle = MekPI * 0.25;
constinit const double MekTessSettings::DefaultStep = MekMathInfinite;

MekTessSettings::MekTessSettings(double sag, double step, double maxAngle, int calIsopare, int nbIsoU, int nbIsoV,
                                 const char* caller)
    : _Parameters(std::make_unique<MekTessParameters>(this, sag, step, maxAngle, calIsopare, nbIsoU, nbIsoV, caller)) {
  // If this throws, the parameters built above are freed by their unique_ptr and no settings
  // object comes into being.
  _Parameters->Check();
}

MekTessSettings::MekTessSettings(const MekTessSettings& other)
    : _Parameters(std::make_unique<MekTessParameters>(this, *other._Parameters)) {}

// Assigns into the existing parameters object, so references obtained from GetParameters stay
// valid.
MekTessSettings& MekTessSettings::operator=(const MekTessSettings& other) {
  *_Parameters = *other._Parameters;
  return *this;
}

MekTessSettings::~MekTessSettings() = default;

double MekTessSettings::GetDefaultMaxAngleMax() {
  return GivesDoubles() ? MekTessParameters::GetDefaultMaxAngleMax_d()
                        : MekTessParameters::GetDefaultMaxAngleMax_f_deprecated();
}

double MekTessSettings::GetDefaultMaxAngleMin() {
  return GivesDoubles() ? MekTessParameters::GetDefaultMaxAngleMin_d()
                        : MekTessParameters::GetDefaultMaxAngleMin_f_deprecated();
}
