#pragma once

// Runs the mesher and reads every result to the end, whatever the run answered. Unlike MeshBody it judges nothing and
// resets nothing, so what one run leaves behind meets the next.

#include <map>
#include <vector>

#include "examples/FaceMesh.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "platform/topology/MekBody.h"
#include "tessellation/core/MekTessModes.h"
#include "tessellation/core/MekTessSettings.h"
#include "tests/support/RunState.h"

// The three regimes, the local one in both its forms.
struct Road {
  const char* name;
  Regime regime;
  int localMode;
};

inline constexpr Road kAllRoads[] = {{"NoConfiguration", Regime::kNoConfiguration, kLocalOff},
                                     {"Configured", Regime::kConfigured, kLocalOff},
                                     {"Local", Regime::kLocal, kLocalEdgeCaches},
                                     {"FaceByFace", Regime::kLocal, kLocalFaceByFace}};

struct WholeRun {
  struct Face {
    FaceMesh mesh;
    bool isFailed = false;  // As the store was told.
  };

  WholeRun(MekBody& body, const MekTessSettings& settings, MekSoftwareConfiguration* configuration, int localMode);
  WholeRun(MekBody& body, const MekTessSettings& settings, const Road& road)
      : WholeRun(body, settings, ConfigurationOf(road.regime).Get(), road.localMode) {}

  bool HasSameMeshAs(const WholeRun& other) const;

  MekTessDiagnostic diagnostic = MekTessDiagnosticFailed;
  std::map<const MekGeometry*, Face> faces;  // Those that were delivered.
  std::vector<int> edgePoints;               // The numbers of all edges' points on their faces.
  // Whether every number that was delivered for a face with points names one of them, and that one is finite.
  bool isReadable = true;
};
