#pragma once

// Meshes whole bodies, and judges the result as a caller would, from the delivered triangles, and with the mesh
// validator.

#include <optional>
#include <string>
#include <vector>

#include "examples/FaceMesh.h"
#include "platform/math/MekMathTransformation.h"
#include "platform/system/MekVersionLevels.h"
#include "samples/SampleBody.h"
#include "tessellation/core/MekTessModes.h"

// The sags of the sweeps over bodies, in the body's own: the finer one only where a run is not several times slower.
#ifdef __SANITIZE_ADDRESS__
inline constexpr double kSagFactors[] = {1};
#else
inline constexpr double kSagFactors[] = {1, 0.1};
#endif

struct MeshOptions {
  double sagFactor = 1;  // Times the body's own sag.
  double angle = MekPI / 6;
  std::optional<MekRIXLevel> level = {};  // Of the configuration; none by default.
  MekTessLocalMode localMode = kLocalOff;
  std::optional<double> step = {};
  MekTessOutputMode outputMode = MekTessOutputAll;
  bool degenerateStrips = true;
  int regularization = 0;
  int adaptiveQuality = 0;
  std::optional<double> minimumStep = {};  // In sags.
};

struct BodyMesh {
  double sag = 0;
  MekTessDiagnostic diagnostic = MekTessDiagnosticFailed;  // Of the run.
  std::vector<FaceMesh> faces;                             // In the order of the body's.
  std::string firstReport;                                 // What the platform's hooks were first told, and where.
  std::string brokenInvariant;  // The first that the mesh validator finds in the faces themselves.

  std::size_t TriangleCount() const;
};

BodyMesh MeshBody(const SampleBody& sample, const MeshOptions& options = {});
// What the platform's hooks were told since the run state was last reset, and where; empty when nothing.
std::string FirstReport();

// A line for each fault, none for a sound mesh. Judged alone, every face must be wholly triangulated, cover its area
// within 3% and what the sag allows it (see FaceAreaAllowanceOf: both shares for a loss, the rims' for a gain), and
// have no triangle that faces against its surface, and nothing may have been reported.
std::vector<std::string> FindFaceFaults(const SampleBody& sample, const BodyMesh& mesh);
// The same, but with the area of the whole, within 3% or within what the sag allows (see AreaAllowance), whichever is
// more; and a solid must be closed and have its volume.
std::vector<std::string> FindBodyFaults(const SampleBody& sample, const BodyMesh& mesh);

// How much area a mesh that keeps within the sag of the body may gain or lose, beside the flat share that every body is
// allowed. Chords cut or add a strip at most a sag wide along every use of an edge that is not straight. Inside a face
// the triangles' corners lie on the surface and their points within twice the sag of it; to first order, a sheet kept
// within a distance t of a surface covers the surface's area times at least 1 - (|k1| + |k2|) t, where k1 and k2 are
// the principal curvatures, and never more than the part of the surface that it spans. So a mesh may gain the rims'
// share and lose both shares.
struct AreaAllowance {
  double rims = 0;   // The sag times the length of the bent edges, once for each use.
  double bends = 0;  // Twice the sag times the integral of |k1| + |k2| over the mesh's triangles.
};
AreaAllowance AreaAllowanceOf(const SampleBody& sample, const BodyMesh& mesh);
// The same for one face judged alone: the sag times the length of its mesh's open sides, and its own bends.
AreaAllowance FaceAreaAllowanceOf(const SampleBody& sample, const BodyMesh& mesh, std::size_t face);

double AreaOf(const FaceMesh& face);
// Points, less edges, plus triangles, after joining equal positions.
int EulerCharacteristic(const BodyMesh& mesh);

// The largest distance from the face's surface, among the centres of the triangles and the midpoints of their sides.
double DeviationOf(const FaceMesh& mesh, const MekFace& face);

// Gives the points of a face rebuilt from its cache the (u, v) of the points it was meshed as, from which the measures
// seek their feet on the surface. The rebuild keeps the meshed points in their order, though an edge's or a vertex's
// may have moved to the position that its cache holds; it adds after them the points that the neighbours put on the
// face's edges, which take the (u, v) of the nearest meshed point.
void LendUVs(const FaceMesh& meshed, double sag, FaceMesh& rebuilt);

// The bodies of the tests: the built-in ones, then the files of the models folder without their extension.
std::vector<std::string> AllBodyNames();
SampleBody LoadNamedBody(const std::string& name, const MekMathTransformation& placement = {});
// The same, with the figures that a file states wrongly put right, for the checks that judge against them.
SampleBody LoadBodyWithTrueFigures(const std::string& name, const MekMathTransformation& placement = {});
