#pragma once

#include <string>
#include <vector>

// The mesher's debug variables. They are read from the debug environment once, at the start of the first run;
// docs/switches.md describes them.
class MekTessVars {
 public:
  static inline const char* tessxscalefix01 = "16,272615424";
  static inline int tessratiomodelsag = 0;
  static inline double tessprotoratio = 100000.0;
  static inline double tessprotosagmultiplier = -1.0;
  static inline int TessXScaleCells = 0;
  static inline int tess_double = 0;
  static inline int tess_arrondis = 0;
  static inline int tess_settings_getdouble = 0;
  static inline int tess_toltests = 0;

  // Reads the variables the first time it is called.
  static void MekTessVars_Init();
  // Drops the instance, so that the next MekTessVars_Init reads the variables again. Always gives 0.
  static int MekTessVars_DeleteAtExit();
  // Null until the variables have been read.
  static MekTessVars* GetStaticTessVars() { return _TessVars; }

  // Reads all the variables. One that is not set keeps its value.
  static void GetVariables();
  static void TraceVariables() {}

  // The value of a debug variable; `fallback` when it is not set or the debug facility is off.
  static const char* GetVarChr(const char* name, const char* fallback);
  static const char* GetVarEnv(const char* name, const char* fallback) { return GetVarChr(name, fallback); }
  static int GetVarInt(const char* name, int fallback);
  static double GetVarDouble(const char* name, double fallback);

  // Appends the pieces of `text` between separators, empty ones included. A null text has no piece.
  static void SplitStringCCS(const char* text, std::vector<std::string>& pieces, const char* separator);
  // Counts the comma-separated numbers of `text` and stores the last two, the last one first.
  static void InitializeVariableData(const char* text, int& count, int (&values)[2]);

 private:
  static inline MekTessVars* _TessVars = nullptr;
};

// The same as MekTessVars::GetVarInt.
int MekTessDebugInit(const char* name, int fallback);
// The value of a debug variable, or null.
const char* MekTessDebugGetString(const char* name);
