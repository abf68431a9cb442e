/*
 * Keeps the numeric settings of a run and brings what callers pass into range before storing it.
 * Setters for counts and modes go through small range helpers, while the sags and the maximum
 * angle are stored as given, the face sag being tested later by Check. All settings sit in one
 * block of values, so copying and assigning move that block and leave ownership alone. The
 * defaults are mutable statics that are read at each call, so changing one affects later calls but
 * not values already stored.
 */
#include "tessellation/core/MekTessParameters.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "platform/math/MekMathConstants.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessSettings.h"

namespace {

constexpr int kDefaultPointsPerIsoLine = 60000;

int InRangeOr(int value, int highest, int fallback) { return 0 <= value && value <= highest ? value : fallback; }

// Validates first and caps second: with a limit of 65535, 150 becomes 100, whereas -1 or 70000
// yields the fallback.
int IsoCount(int count, int highestValid, int fallback) {
  if (count < 0 || count > highestValid) return fallback;
  return std::min<int>(count, MekTessParameters::DefaultNbIsoMax);
}

bool IsBelowDefaultStep(double step) {
  return step <
         (UsesDoublePrecision() ? MekTessParameters::DefaultStep_d : MekTessParameters::DefaultStep_f_deprecated);
}

bool IsDoctorMask(int bits) { return 1 <= bits && bits <= MekTessParameters::DefaultDoctorMax; }

}  // namespace

// Unlike the constants below, this needs the environment, so it is set during dynamic
// initialisation and cannot be constinit.
unsigned short MekTessParameters::DefaultNbPtsIsoMax = static_cast<unsigned short>(
    MekTessSwitches::ReadEnvironmentInteger("MekTessNbPtsIsoMax", kDefaultPointsPerIsoLine));
constinit double MekTessParameters::DefaultStep_d = MekMathInfinite;
constinit float MekTessParameters::DefaultStep_f_deprecated = static_cast<float>(MekMathInfinite);
constinit double MekTessParameters::DefaultMaxAngle_d = MekPI * 0.25;
constinit float MekTessParameters::DefaultMaxAngle_f_deprecated = static_cast<float>(MekPI * 0.25);
constinit double MekTessParameters::DefaultMaxAngleMax_d = MekPI * 0.5;
constinit float MekTessParameters::DefaultMaxAngleMax_f_deprecated = static_cast<float>(MekPI * 0.5);
constinit double MekTessParameters::DefaultMaxAngleMin_d = MekPI * 0.0625;
constinit float MekTessParameters::DefaultMaxAngleMin_f_deprecated = static_cast<float>(MekPI * 0.0625);

MekTessParameters::MekTessParameters(MekTessSettings* owner, double sag, double step, double maxAngle, int calIsopare,
                                     int nbIsoU, int nbIsoV, const char* caller)
    : _Owner(owner), _Caller(caller ? caller : "") {
  SetSag(sag);
  // The mesh 0 target starts equal to the sag, but a later SetSag leaves it unchanged.
  SetTargetSagForMesh0(sag);
  SetMaxAngle(maxAngle);
  SetCalIsopare(calIsopare);
  if (IsBelowDefaultStep(step)) {
    _Values.stepActive = true;
    _Values.step = step;
  }
  // With the limit at the largest int, a count of 70000 is capped at 100 here, whereas SetNbIsoU
  // would store the default.
  _Values.nbIsoU = IsoCount(nbIsoU, std::numeric_limits<int>::max(), DefaultNbIsoU);
  _Values.nbIsoV = IsoCount(nbIsoV, std::numeric_limits<int>::max(), DefaultNbIsoV);
}

// The copy belongs to the new owner and starts with an extension of its own instead of sharing the
// other's.
MekTessParameters::MekTessParameters(MekTessSettings* owner, const MekTessParameters& other)
    : _Values(other._Values), _Owner(owner), _Caller(other._Caller) {}

MekTessParameters& MekTessParameters::operator=(const MekTessParameters& other) {
  _Values = other._Values;
  return *this;
}

void MekTessParameters::Check() const {
  // The negated comparison also rejects NaN, and the sag in force is tested because a tiny
  // positive double can become zero in single precision.
  if (!(GetSag2DInForce() > 0.0)) ThrowTessError(MekTessInError::kInvalidSag, {GetSag2D_d(), 0.0});
}

void MekTessParameters::SetStep(double step) {
  _Values.stepActive = step > 0.0 && IsBelowDefaultStep(step);
  _Values.step = _Values.stepActive ? step : DefaultStep_d;
}

void MekTessParameters::DisactivateStep() { SetStep(0.0); }

// The cap uses the maximum step stored at this moment, so call SetStep first. With a step of 10, a
// minimum of 8 is stored as 5 and a minimum of 3 stays 3.
void MekTessParameters::SetStepMin(double step) {
  _Values.stepMinActive = step > 0.0 && IsBelowDefaultStep(step);
  if (!_Values.stepMinActive)
    _Values.stepMin = 0.0;
  else if (IsStepActive() && GetStepInForce() * 0.5 < step)
    _Values.stepMin = _Values.step * 0.5;
  else
    _Values.stepMin = step;
}

void MekTessParameters::DisactivateStepMin() { SetStepMin(0.0); }

void MekTessParameters::SetWTTMode(int mode) { _Values.wttMode = InRangeOr(mode, 1, DefaultCalWTTMode); }

void MekTessParameters::SetTessRegularize(int mode) {
  _Values.regularize = InRangeOr(mode, kRegularizeChordalGrid, kRegularizeOff);
}

void MekTessParameters::SetTessAdaptiveQuality(int mode) { _Values.adaptiveQuality = std::max(mode, 0); }

void MekTessParameters::SetNbIsoU(int count) {
  _Values.nbIsoU = IsoCount(count, std::numeric_limits<unsigned short>::max(), DefaultNbIsoU);
}

void MekTessParameters::SetNbIsoV(int count) {
  _Values.nbIsoV = IsoCount(count, std::numeric_limits<unsigned short>::max(), DefaultNbIsoV);
}

// The same number is limit and fallback: with 60000, both -5 and 70000 give 60000, while 0 is
// kept.
void MekTessParameters::SetNbPtsIsoMax(int inU, int inV) {
  _Values.nbPtsIsoMaxU = InRangeOr(inU, DefaultNbPtsIsoMax, DefaultNbPtsIsoMax);
  _Values.nbPtsIsoMaxV = InRangeOr(inV, DefaultNbPtsIsoMax, DefaultNbPtsIsoMax);
}

void MekTessParameters::SetCalIsopare(int mode) {
  _Values.calIsopare = InRangeOr(mode, CalIsopareMax, DefaultCalIsopare);
}

void MekTessParameters::SetParamHlr(int mode) { _Values.paramHlr = InRangeOr(mode, 1, DefaultParamHlr); }

void MekTessParameters::SetWysiwyg(int mode) { _Values.wysiwyg = InRangeOr(mode, 2, DefaultWysiwyg); }

void MekTessParameters::SetStopError(int mode) { _Values.stopError = InRangeOr(mode, 1, DefaultStopError); }

// The resets happen only during this call, so an iso or wysiwyg mode set afterwards stays in
// place.
void MekTessParameters::SetTypeSortie(int type) {
  _Values.typeSortie = InRangeOr(type, kOutputIndexOnly, DefaultTypeSortie);
  if (type == kOutputHiddenLine) _Values.calIsopare = DefaultCalIsopare;
  if (type == kOutputHiddenLine || type == kOutputIndexOnly) _Values.wysiwyg = DefaultWysiwyg;
}

// Bits accumulate, 1 followed by 4 giving 5. A mask outside 1 to 255 is ignored instead of being
// replaced by a default.
void MekTessParameters::SetDoctor(int bits) {
  if (IsDoctorMask(bits)) _Values.doctor |= bits;
}

void MekTessParameters::UnsetDoctor(int bits) {
  if (IsDoctorMask(bits) && (_Values.doctor & bits)) _Values.doctor ^= bits;
}

MekechExt* MekTessParameters::HasOmbrixExtension(bool create) {
  return _Extension.Find(create, "MekTessSettings", this);
}

void MekTessParameters::SetOmbrixExtension(MekechExt* extension, bool dispose) {
  _Extension.Set(extension, dispose);
  if (!dispose) return;
  // Resetting the owner's pointer destroys this object, so no member may be touched afterwards.
  // Going through the owner keeps its unique_ptr from deleting the object a second time.
  if (_Owner && _Owner->_Parameters.get() == this)
    _Owner->_Parameters.reset();
  else
    delete this;
}
