#pragma once

#include <string>

#include "tessellation/core/MekTessModes.h"
#include "tessellation/core/ReplayExtension.h"
#include "tessellation/core/RunRules.h"

class MekRIXOutput;
class MekTessSettings;

// Every numeric setting of one run. Callers reach it through the MekTessSettings that owns it.
//
// A length or angle can be read in double precision (_d), in single precision (_f_deprecated), or in whichever of the
// two the run's level puts in force (InForce). A setter that is given a value out of its range stores the default.
class MekTessParameters {
 public:
  // --- Defaults and limits ---

  static inline unsigned DefaultTrianglesThreshold = 10000000;
  static inline unsigned short DefaultNbIsoU = 2;
  static inline unsigned short DefaultNbIsoV = 3;
  static inline unsigned short DefaultNbIsoMax = 100;
  static unsigned short DefaultNbPtsIsoMax;
  static inline unsigned char CalIsopareMax = 2;
  static inline unsigned char DefaultDoctorMax = 255;
  static inline unsigned char DefaultStopError = 1;
  static inline unsigned char DefaultDoctor = 0;
  static inline unsigned char DefaultParamHlr = 0;
  static inline unsigned char DefaultTypeSortie = kOutputIterators;
  static inline unsigned char DefaultWysiwyg = 0;
  static inline unsigned char DefaultCalWTTMode = 0;
  static inline unsigned char DefaultCalCompUV = 0;
  static inline unsigned char DefaultCalIsopare = 0;
  static double DefaultStep_d;  // No limit.
  static float DefaultStep_f_deprecated;
  static double DefaultMaxAngle_d;  // pi/4
  static float DefaultMaxAngle_f_deprecated;
  static double DefaultMaxAngleMax_d;  // pi/2
  static float DefaultMaxAngleMax_f_deprecated;
  static double DefaultMaxAngleMin_d;  // pi/16
  static float DefaultMaxAngleMin_f_deprecated;

  // Any step below the default one is active here, zero included, whereas SetStep takes zero for no step.
  MekTessParameters(MekTessSettings* owner, double sag, double step, double maxAngle, int calIsopare, int nbIsoU,
                    int nbIsoV, const char* caller);
  MekTessParameters(MekTessSettings* owner, const MekTessParameters& other);
  MekTessParameters(const MekTessParameters&) = default;
  // Copies the values; the owner, the caller name and the extension stay.
  MekTessParameters& operator=(const MekTessParameters& other);

  // Throws "TessInInvalidSag" unless the face sag is positive.
  void Check() const;

  // --- Transactions ---

  // Mode 0 makes these the current parameters of the calling thread; any other mode ends that. Transactions nest.
  // Closing one that this thread did not open throws "TessInInvalidTransaction_ERR_101".
  void BeginEnd(short mode);
  // The parameters of the thread's innermost transaction. Without one: null, or the same error when `required`.
  static MekTessParameters* GetCurrentParameters(bool required);

  // A transaction that lasts as long as a scope.
  class Transaction {
   public:
    explicit Transaction(MekTessParameters& parameters);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

   private:
    MekTessParameters& _Parameters;
  };

  // --- Lengths and angles ---

  double GetSag1D_d() const { return _Values.sag1D; }
  double GetSag2D_d() const { return _Values.sag2D; }
  double GetSag_d() const { return _Values.sag2D; }
  double GetStep_d() const { return _Values.step; }
  double GetStepMin_d() const { return _Values.stepMin; }
  double GetMaxAngle_d() const { return _Values.maxAngle; }
  double GetTargetSagForMesh0_d() const { return _Values.targetSagForMesh0; }

  float GetSag1D_f_deprecated() const { return static_cast<float>(_Values.sag1D); }
  float GetSag2D_f_deprecated() const { return static_cast<float>(_Values.sag2D); }
  float GetSag_f_deprecated() const { return static_cast<float>(_Values.sag2D); }
  float GetStep_f_deprecated() const { return static_cast<float>(_Values.step); }
  float GetStepMin_f_deprecated() const { return static_cast<float>(_Values.stepMin); }
  float GetMaxAngle_f_deprecated() const { return static_cast<float>(_Values.maxAngle); }
  float GetTargetSagForMesh0_f_deprecated() const { return static_cast<float>(_Values.targetSagForMesh0); }

  double GetSag1DInForce() const { return InPrecision(_Values.sag1D); }
  double GetSag2DInForce() const { return InPrecision(_Values.sag2D); }
  double GetStepInForce() const { return InPrecision(_Values.step); }
  double GetStepMinInForce() const { return InPrecision(_Values.stepMin); }
  double GetMaxAngleInForce() const { return InPrecision(_Values.maxAngle); }

  bool IsStepActive() const { return _Values.stepActive; }
  bool IsStepMinActive() const { return _Values.stepMinActive; }

  void SetSag(double sag) { _Values.sag1D = _Values.sag2D = sag; }
  void SetSag1D(double sag) { _Values.sag1D = sag; }
  void SetSag2D(double sag) { _Values.sag2D = sag; }
  void SetMaxAngle(double angle) { _Values.maxAngle = angle; }
  void SetTargetSagForMesh0(double sag) { _Values.targetSagForMesh0 = sag; }
  // A step that is not positive, or not below the default one, switches the limit off.
  void SetStep(double step);
  void DisactivateStep();
  // Likewise; the minimum step is also capped at half the maximum one.
  void SetStepMin(double step);
  void DisactivateStepMin();

  // --- Counts and modes ---

  int GetTargetRefinementLevelForMesh0() const { return _Values.targetRefinementLevelForMesh0; }
  unsigned GetTrianglesThreshold() const { return _Values.trianglesThreshold; }
  double GetScale() const { return _Values.scale; }
  int GetWTTMode() const { return _Values.wttMode; }
  int GetTessRegularize() const { return _Values.regularize; }
  int GetTessAdaptiveQuality() const { return _Values.adaptiveQuality; }
  int GetNbIsoU() const { return _Values.nbIsoU; }
  int GetNbIsoV() const { return _Values.nbIsoV; }
  void GetNbPtsIsoMax(int& inU, int& inV) const {
    inU = _Values.nbPtsIsoMaxU;
    inV = _Values.nbPtsIsoMaxV;
  }
  MekTessOutputMode GetOutputMode() const { return _Values.outputMode; }
  MekTessIncrMode GetIncrMode() const { return _Values.incrMode; }
  int GetCalIsopare() const { return _Values.calIsopare; }
  int GetParamHlr() const { return _Values.paramHlr; }
  int GetWysiwyg() const { return _Values.wysiwyg; }
  int GetStopError() const { return _Values.stopError; }
  int GetTypeSortie() const { return _Values.typeSortie; }
  int GetNuVersion() const { return 1; }
  int GetDoctor() const { return _Values.doctor; }
  const std::string& GetCaller() const { return _Caller; }

  void SetTargetRefinementLevelForMesh0(int level) { _Values.targetRefinementLevelForMesh0 = level; }
  void SetTrianglesThreshold(unsigned count) { _Values.trianglesThreshold = count; }
  void SetScale(double scale) { _Values.scale = scale; }
  void SetOutputMode(MekTessOutputMode mode) { _Values.outputMode = mode; }
  void SetIncrMode(MekTessIncrMode mode) { _Values.incrMode = mode; }
  void SetWTTMode(int mode);              // 0 or 1
  void SetTessRegularize(int mode);       // A MekTessRegularizeMode
  void SetTessAdaptiveQuality(int mode);  // 0 or more
  void SetNbIsoU(int count);              // 0 to 65535, then capped at DefaultNbIsoMax
  void SetNbIsoV(int count);
  void SetNbPtsIsoMax(int inU, int inV);  // 0 to DefaultNbPtsIsoMax
  void SetCalIsopare(int mode);           // 0 to CalIsopareMax
  void SetParamHlr(int mode);             // 0 or 1
  void SetWysiwyg(int mode);              // 0 to 2
  void SetStopError(int mode);            // 0 or 1
  // A MekTessOutputType. Hidden-line and index-only output reset the wysiwyg mode, the former the iso mode too.
  void SetTypeSortie(int type);

  void SetDoctor(int bits);
  // Toggles all the given bits, provided that at least one of them is set.
  void UnsetDoctor(int bits);
  void ResetDoctor() { _Values.doctor = 0; }

  // --- Record and replay ---

  MekechExt* HasOmbrixExtension(bool create);
  // With `dispose`, this object is deleted, and the settings that owned it are fit only to be destroyed.
  void SetOmbrixExtension(MekechExt* extension, bool dispose);

  void Dump(int, int) const {}
  void DumpStream(MekRIXOutput&, int, int) const {}
  void ImpactCalIsopare2() const {}

 protected:
  static double GetDefaultMaxAngleMax_d() { return DefaultMaxAngleMax_d; }
  static float GetDefaultMaxAngleMax_f_deprecated() { return DefaultMaxAngleMax_f_deprecated; }
  static double GetDefaultMaxAngleMin_d() { return DefaultMaxAngleMin_d; }
  static float GetDefaultMaxAngleMin_f_deprecated() { return DefaultMaxAngleMin_f_deprecated; }

 private:
  friend class MekTessSettings;

  struct Values {
    double sag1D = 0.0;
    double sag2D = 0.0;
    double step = DefaultStep_d;
    double stepMin = 0.0;
    double maxAngle = 0.0;
    double targetSagForMesh0 = 0.0;
    double scale = 1.0;
    bool stepActive = false;
    bool stepMinActive = false;
    int targetRefinementLevelForMesh0 = 7;
    unsigned trianglesThreshold = DefaultTrianglesThreshold;
    int wttMode = 0;
    int regularize = kRegularizeOff;
    int adaptiveQuality = 0;
    int nbIsoU = DefaultNbIsoU;
    int nbIsoV = DefaultNbIsoV;
    int nbPtsIsoMaxU = DefaultNbPtsIsoMax;
    int nbPtsIsoMaxV = DefaultNbPtsIsoMax;
    MekTessOutputMode outputMode = MekTessOutputAll;
    MekTessIncrMode incrMode = MekTessIncrOff;
    int calIsopare = DefaultCalIsopare;
    int paramHlr = DefaultParamHlr;
    int wysiwyg = DefaultWysiwyg;
    int stopError = DefaultStopError;
    int typeSortie = DefaultTypeSortie;
    int doctor = DefaultDoctor;
  };

  Values _Values;
  MekTessSettings* _Owner;
  std::string _Caller;
  ReplayExtension _Extension;
};
