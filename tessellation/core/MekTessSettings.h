/*
 * Wraps one heap-allocated parameters object and forwards nearly every call to it. Setters pass
 * values through unchanged, so range checks and defaults are applied there and a getter may return
 * something other than what was set. Getters of lengths and angles additionally round to single
 * precision when doubles are not enabled, without altering the stored value. Copies are deep, so
 * two settings objects never share parameters.
 */
#pragma once

#include <memory>

#include "tessellation/core/MekTessParameters.h"

// The caller's description of a tessellation. An operator copies the settings it is given, so later changes to them
// do not reach it. MekTessParameters gives the range of each setter.
class MekTessSettings {
 public:
  // Constant-initialised in the source file, so it is already valid when another static object
  // uses it as a default argument.
  static const double DefaultMaxAngle;  // pi/4
  static const double DefaultStep;      // No limit.

  // sag: the largest distance between the geometry and the mesh. step: the longest segment. maxAngle: the largest
  // turn between neighbouring normals or tangents, in radians from pi/16 to pi/2.
  // Throws "TessInInvalidSag" unless the sag is positive; everything else is checked by the run.
  explicit MekTessSettings(double sag, double step = DefaultStep, double maxAngle = DefaultMaxAngle, int calIsopare = 0,
                           int nbIsoU = 2, int nbIsoV = 3, const char* caller = "Tessellation");
  MekTessSettings(const MekTessSettings& other);
  MekTessSettings& operator=(const MekTessSettings& other);
  ~MekTessSettings();

  // Gives direct access to the owned object, so changes made through the reference show in the
  // getters below. The reference lasts as long as these parameters do, and assigning other
  // settings keeps it valid.
  MekTessParameters& GetParameters() { return *_Parameters; }
  const MekTessParameters& GetParameters() const { return *_Parameters; }

  // --- Lengths and angles; rounded to single precision below the scale-compliance level ---

  double GetSag() const { return GetSag2D(); }
  double GetSag1D() const { return Rounded(_Parameters->GetSag1D_d()); }
  double GetSag2D() const { return Rounded(_Parameters->GetSag2D_d()); }
  // Without an active step this returns the default that means no limit, so test IsStepActive to
  // tell the cases apart.
  double GetStep() const { return Rounded(_Parameters->GetStep_d()); }
  double GetStepMin() const { return Rounded(_Parameters->GetStepMin_d()); }
  double GetMaxAngle() const { return Rounded(_Parameters->GetMaxAngle_d()); }
  double GetTargetSagForMesh0() const { return Rounded(_Parameters->GetTargetSagForMesh0_d()); }
  static double GetDefaultMaxAngleMax();
  static double GetDefaultMaxAngleMin();
  bool IsStepActive() const { return _Parameters->IsStepActive(); }
  bool IsStepMinActive() const { return _Parameters->IsStepMinActive(); }

  // Sets the curve and face sags together but not the mesh 0 target, which keeps its value from
  // construction. Positivity is not checked again here.
  void SetSag(double sag) { _Parameters->SetSag(sag); }
  void SetSag1D(double sag) { _Parameters->SetSag1D(sag); }
  void SetSag2D(double sag) { _Parameters->SetSag2D(sag); }
  void SetMaxAngle(double angle) { _Parameters->SetMaxAngle(angle); }
  void SetTargetSagForMesh0(double sag) { _Parameters->SetTargetSagForMesh0(sag); }
  void SetStep(double step) { _Parameters->SetStep(step); }
  // Depends on the current maximum step: set that first, because the cap at half of it is worked
  // out only during this call.
  void SetStepMin(double step) { _Parameters->SetStepMin(step); }
  void DisactivateStep() { _Parameters->DisactivateStep(); }
  void DisactivateStepMin() { _Parameters->DisactivateStepMin(); }

  // --- Counts and modes ---

  double GetScale() const { return _Parameters->GetScale(); }
  int GetTargetRefinementLevelForMesh0() const { return _Parameters->GetTargetRefinementLevelForMesh0(); }
  // The threshold, scale and refinement level are stored without a range check, so these getters
  // return exactly what was set.
  unsigned GetTrianglesThreshold() const { return _Parameters->GetTrianglesThreshold(); }
  int GetWTTMode() const { return _Parameters->GetWTTMode(); }
  int GetTessRegularize() const { return _Parameters->GetTessRegularize(); }
  int GetTessAdaptiveQuality() const { return _Parameters->GetTessAdaptiveQuality(); }
  MekTessOutputMode GetOutputMode() const { return _Parameters->GetOutputMode(); }
  int GetNbIsoU() const { return _Parameters->GetNbIsoU(); }
  int GetNbIsoV() const { return _Parameters->GetNbIsoV(); }
  void GetNbPtsIsoMax(int& inU, int& inV) const { _Parameters->GetNbPtsIsoMax(inU, inV); }
  int GetCalIsopare() const { return _Parameters->GetCalIsopare(); }
  int GetParamHlr() const { return _Parameters->GetParamHlr(); }
  int GetWysiwyg() const { return _Parameters->GetWysiwyg(); }
  int GetStopError() const { return _Parameters->GetStopError(); }
  int GetTypeSortie() const { return _Parameters->GetTypeSortie(); }
  int GetNuVersion() const { return _Parameters->GetNuVersion(); }
  int GetDoctor() const { return _Parameters->GetDoctor(); }

  void SetScale(double scale) { _Parameters->SetScale(scale); }
  void SetTargetRefinementLevelForMesh0(int level) { _Parameters->SetTargetRefinementLevelForMesh0(level); }
  void SetTrianglesThreshold(unsigned count) { _Parameters->SetTrianglesThreshold(count); }
  void SetWTTMode(int mode) { _Parameters->SetWTTMode(mode); }
  void SetTessRegularize(int mode) { _Parameters->SetTessRegularize(mode); }
  void SetTessAdaptiveQuality(int mode) { _Parameters->SetTessAdaptiveQuality(mode); }
  void SetOutputMode(MekTessOutputMode mode) { _Parameters->SetOutputMode(mode); }
  // A count of 150 reads back as 100, but 70000 is out of range and reads back as the default of
  // 2.
  void SetNbIsoU(int count) { _Parameters->SetNbIsoU(count); }
  void SetNbIsoV(int count) { _Parameters->SetNbIsoV(count); }
  void SetNbPtsIsoMax(int inU, int inV) { _Parameters->SetNbPtsIsoMax(inU, inV); }
  void SetCalIsopare(int mode) { _Parameters->SetCalIsopare(mode); }
  void SetParamHlr(int mode) { _Parameters->SetParamHlr(mode); }
  void SetWysiwyg(int mode) { _Parameters->SetWysiwyg(mode); }
  void SetStopError(int mode) { _Parameters->SetStopError(mode); }
  // May also reset the wysiwyg and iso modes, so set those after the type if they are to differ
  // from their defaults.
  void SetTypeSortie(int type) { _Parameters->SetTypeSortie(type); }
  void SetDoctor(int bits) { _Parameters->SetDoctor(bits); }
  void UnsetDoctor(int bits) { _Parameters->UnsetDoctor(bits); }
  void ResetDoctor() { _Parameters->ResetDoctor(); }

  // Switch the process-wide new-configuration mode of MekTessInfo.
  static void TemporaryActiveNewModeWithVersionning() { MekTessInfo::ActiveNouvoMode(); }
  static void DesactiveNewModeWithVersionning() { MekTessInfo::DesactiveNouvoMode(); }

  void Dump(int level, int indent) const { _Parameters->Dump(level, indent); }
  void DumpStream(MekRIXOutput& out, int level, int indent) const { _Parameters->DumpStream(out, level, indent); }

 private:
  // Lets the parameters clear the pointer below when they are disposed of through
  // SetOmbrixExtension.
  friend class MekTessParameters;

  // The variable widens only what this class returns. The parameters' own test of a step against
  // the default asks UsesDoublePrecision alone.
  static bool GivesDoubles() { return UsesDoublePrecision() || MekTessVars::tess_settings_getdouble == 1; }
  // In single precision a stored 0.1 is returned as about 0.1000000015, so compare results with a
  // tolerance and not with the value that was set.
  static double Rounded(double value) { return GivesDoubles() ? value : static_cast<float>(value); }

  // Set by each constructor and dereferenced without a test. It becomes null only when the
  // parameters are disposed of, after which no forwarding call may be made.
  std::unique_ptr<MekTessParameters> _Parameters;
};
