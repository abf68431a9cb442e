#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "platform/geometry/surfaces/MekSurEvalLocal.h"
#include "platform/topology/MekBody.h"
#include "platform/topology/MekEdge.h"
#include "platform/topology/MekFace.h"
#include "platform/topology/MekVertex.h"

// A face's surface and its derivatives up to the second at one place, as an outside source gives them.
struct SurfaceProbe {
  MekFace* _Face;
  double _U;
  double _V;
  MekSurDerivatives _Expected;
};

// A body, the factory that owns it, and the figures to hold a mesh of it against.
struct SampleBody {
  std::string _Name;
  std::unique_ptr<MekGeoFactory> _Factory;
  MekBody* _Body = nullptr;
  bool _IsSolid = false;
  double _Sag = 0;                 // about a thousandth of the diagonal
  std::optional<double> _Area;     // exact, where known
  std::optional<double> _Volume;   // exact, where known; 0 unless solid
  std::vector<double> _FaceAreas;  // in the order of MekBody::GetFaces; empty where unknown
  std::vector<SurfaceProbe> _Probes;
};
