#pragma once

// One-face bodies drawn in (u, v), and a run that a test can take through its steps one at a time.

#include <iosfwd>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "samples/SampleBody.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/sampling/MekTessBodySamplerRIX.h"
#include "tests/support/PlaneFace.h"

// Every edge is straight in (u, v), and equal places are one vertex. Keep within 12 of the origin on a sphere.
struct SheetPlan {
  enum Support { kPlane, kCylinder, kSphere };

  UvPolygon outer;                    // counter-clockwise
  std::vector<UvPolygon> holes = {};  // clockwise
  std::vector<UvPolygon> lines = {};  // chains of inner edges
  UvPolygon vertices = {};            // inner vertices
  Support support = kPlane;
  short orientation = 1;

  double Area() const;
};

std::ostream& operator<<(std::ostream& out, const SheetPlan& plan);

SampleBody MakeSheet(const SheetPlan& plan);

// A square or a star with holes, lines and vertices that do not touch. With `onLattice` all coordinates are small whole
// numbers, so that points often lie on the lines of the grid and in line with each other.
SheetPlan RandomSheet(std::mt19937& random, bool onLattice);

// Samples the edges of a body and builds the boundaries of its faces, in the regime that has been entered.
class SteppedRun {
 public:
  SteppedRun(const SampleBody& sample, const MekTessSettings& settings);

  MekTessFace& Face(int index = 0) const { return *_Container.GetListTessFaces()[index]; }
  int FaceCount() const { return static_cast<int>(_Container.GetListTessFaces().size()); }

 private:
  MekTessSettings _Settings;
  MekTessParameters::Transaction _Transaction;
  MekTessContainer _Container{nullptr};
  std::optional<MekTessBodySamplerRIX> _Sampler;
};

// What is wrong with the finished mesh of a sheet, or nothing: it must be sound, be tiled by triangles that have an
// area, and pass through every inner edge and vertex.
// With `allowsPieces`, pieces that the general triangulation left, which a caller receives as polygons, may take the
// place of triangles.
std::string FindSheetFault(const SheetPlan& plan, const MekTessFace& face, bool allowsPieces = false);
