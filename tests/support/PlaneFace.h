#pragma once

#include <optional>
#include <vector>

#include "platform/geometry/MekGeoFactory.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/sampling/MekTessBodySamplerRIX.h"

using UvPolygon = std::vector<MekMathPoint2D>;

// What a face needs round it, and what must therefore be made before it.
struct PlaneFaceSurroundings {
  PlaneFaceSurroundings();

  MekGeoFactory _Factory;
  MekTessSettings _Settings;
  MekTessContainer _OwnContainer{nullptr};
  std::optional<MekTessBodySamplerRIX> _Sampler;
};

// A face over the plane z = 0, where (u, v) is (x, y), whose contours a test lays by hand. Enter the regime first:
// making one publishes a run of sag 0.1, whose tolerances are 1e-3, unless a run is published already.
//
// There is one point for each place, and bars that run opposite ways between two points become twins, so that polygons
// laid side by side make one mesh.
class PlaneFace : private PlaneFaceSurroundings, public MekTessFace {
 public:
  PlaneFace();

  MekTessContainer& Container() { return _OwnContainer; }

  // Counter-clockwise, at the end of `group`. By default a triangle joins the face's triangles, and anything else its
  // polygons. The entry bar starts at the first corner.
  MekTessContour* AddPolygon(const UvPolygon& corners, MekTessTypes::TypeContour type = MekTessTypes::ContourPiece,
                             MekTessAssCont* group = nullptr);
  MekTessContour* AddTriangle(const UvPolygon& corners) { return AddPolygon(corners, MekTessTypes::ContourTriangle); }

  // The outer contour, in a domain group of its own, and what hangs on it. A hole runs clockwise. A line is a cycle
  // that goes out and comes back, or with `open` just the chain that goes out.
  MekTessContour* AddDomain(const UvPolygon& corners);
  MekTessContour* AddHole(MekTessContour* outer, const UvPolygon& corners);
  MekTessContour* AddInnerLine(MekTessContour* outer, const UvPolygon& points, bool open = false);
  MekTessContour* AddInnerPoint(MekTessContour* outer, const MekMathPoint2D& uv);

  // Once everything is laid: gives each loop of bars without twins one edge contour, and each inner line that comes
  // back its pairs of segment contours. No edge of a model stands behind them.
  void AddEdgeContours();
  // Puts two iso slivers between two bars that run opposite ways, as a grid line along them leaves them; the two
  // become each other's neighbours across the slivers.
  void SlipSliversBetween(MekTessBarre* bar, MekTessBarre* reverse);

  // The point at that place, made with the given type if there is none.
  MekTessPoint* PointAt(const MekMathPoint2D& uv, MekTessTypes::TypePoint type = MekTessTypes::PointEdge);
  // Always a new point, without a bar.
  MekTessPoint* NewPoint(const MekMathPoint2D& uv, MekTessTypes::TypePoint type);
  // Null when there is none. Edge contours and slivers are not searched.
  MekTessPoint* FindPoint(const MekMathPoint2D& uv) const;
  MekTessBarre* FindBar(const MekMathPoint2D& from, const MekMathPoint2D& to) const;

  void SetCalIso(bool wanted) { _CalIso = wanted; }
  void SetCalTrian(bool wanted) { _CalTrian = wanted; }
  void SetFine(Thinness thinness) { _Fine = thinness; }

 private:
  void LayBars(MekTessContour* contour, const UvPolygon& points, bool closed);
  MekTessContour* AddInner(MekTessContour* outer, MekTessTypes::TypeContour type, const UvPolygon& points, bool closed);
  void AddEdgeContour(MekTessBarre* start);
  void AddSegmentPair(MekTessBarre* bar, MekTessAssCont* group);
  void SlipPairBetween(MekTessBarre* first, MekTessBarre* second, MekTessTypes::TypeContour type,
                       MekTessTypes::TypeBarre barType, MekTessAssCont* group);
};
