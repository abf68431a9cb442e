#pragma once

// The switches that are read once, when the library is loaded, and tested in more than one place.
// docs/switches.md describes them.
struct MekTessSwitches {
  static bool BypassLocalTess;   // Tess_TempBypassLocalTess
  static bool PreviousRegul2;    // TESS_PreviousRegul2
  static bool CurvatureProfile;  // Tess_Curvature_Profile
  static bool DiscretLineCurve;  // Tess_DiscretLineCurve
  static bool DiagonalCriteria;  // MekTessDiagonalCriteria
  static bool BreakFullEdge;     // TESS_BREAK_FULLEDGE
  static bool StripesNonDegen;   // TESS_STRIPES_NONDEGEN
  static bool OnlyStripes;       // TESS_ONLY_STRIPES
  static bool StripesPropagate;  // TESS_STRIPES_PROPAGATE
  static bool OldStrip;          // MekTessOldStrip

  // A flag is on when its variable is set, to whatever value. Debug switches need the platform's debug facility.
  static bool ReadEnvironmentFlag(const char* name);
  static int ReadEnvironmentInteger(const char* name, int fallback);
  static bool ReadDebugFlag(const char* name);
  static int ReadDebugInteger(const char* name);
};
