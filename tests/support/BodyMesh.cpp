/*
 * Meshes a sample body and judges the result against the body's exact surfaces, areas and volume.
 * A run hands its faces to a collecting store, which are then put in the order of the body's own
 * faces; the checks rely on that order to pair mesh and face by number. Faults come back as texts,
 * and an empty list means none was found. Area and volume checks allow for what chords lose at
 * rims and across bends, and checks of closedness first join points at equal positions, since each
 * face brings its own copies.
 */
#include "tests/support/BodyMesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <unordered_map>

#include "platform/geometry/curves/MekEdgeCurve.h"
#include "platform/geometry/surfaces/MekIRIXDistanceMinPtSur.h"
#include "samples/BodyReader.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/core/MekTessSwitches.h"
#include "tessellation/face/MekTessFace.h"
#include "tessellation/frontend/MekTessellate.h"
#include "tessellation/mesh/MekTessContainer.h"
#include "tessellation/store/MekTessStore.h"
#include "tests/support/MeshValidator.h"
#include "tests/support/Models.h"
#include "tests/support/RunState.h"

namespace {

using Triangle = std::array<int, 3>;
using Faults = std::vector<std::string>;

// The share of the exact area by which a mesh may be off without any allowance for rims or bends.
constexpr double kAreaTolerance = 0.03;
// How far from its face, in sags, a point inside a face's mesh may lie: the grid keeps the sag along its lines, and
// the diagonal of a cell may reach about twice as far.
constexpr double kInnerSags = 2;

std::string Join(const auto&... parts) {
  std::ostringstream text;
  (text << ... << parts);
  return text.str();
}

std::string ToText(const MekMathPoint& point) { return Join('(', point[0], ", ", point[1], ", ", point[2], ')'); }

// Keeps the mesh of each face under the face's address until it is taken. A second delivery of the
// same face replaces the first.
class FaceCollector : public MekTessStore {
 public:
  explicit FaceCollector(MekTessLocalMode localMode) : _LocalMode(localMode) {}

  // Moves the mesh out, so it can be taken once. A face that was never delivered gives an empty
  // mesh, which FindTriangleFaults reports as having no triangles.
  FaceMesh Take(const MekFace* face) { return std::move(_Faces[face]); }

  int UseLocalTessellation() override { return _LocalMode; }

  using MekTessStore::StoreFace;
  void StoreFace(MekGeometry* face, const MekTessFaceFlags& flags, int, MekTessPointIter* points, int,
                 MekTessStripeIter* strips, int, MekTessFanIter* fans, int, MekTessPolyIter* polygons, int,
                 MekTessTrianIter* triangles) override {
    if (points) _Faces[face] = FaceMesh(flags.orientation, *points, *strips, *fans, *polygons, *triangles);
  }

 private:
  MekTessLocalMode _LocalMode;
  std::unordered_map<const MekGeometry*, FaceMesh> _Faces;
};

// Half the cross product of two sides: its length is the triangle's area, and its direction
// follows the order of the corners. Corners (0,0,0), (2,0,0), (0,1,0) give (0,0,1).
MekMathVector AreaVector(const FaceMesh& face, const Triangle& triangle) {
  const MekMathPoint& origin = face.points[triangle[0]].position;
  return Cross(face.points[triangle[1]].position - origin, face.points[triangle[2]].position - origin) / 2;
}

// Serves for the centroid of a triangle and, with two corners, for the middle of a side. The mean
// normal is not brought back to unit length, so only its direction is of use.
FaceMesh::Point MeanOf(const FaceMesh& face, std::span<const int> corners) {
  FaceMesh::Point mean;
  const double weight = 1.0 / static_cast<double>(corners.size());
  for (const int corner : corners) {
    const FaceMesh::Point& point = face.points[corner];
    mean.position += (point.position - MekMathO) * weight;
    mean.normal += point.normal * weight;
    mean.uv = mean.uv + (point.uv - MekMathPoint2D()) * weight;
  }
  return mean;
}

// The surface at the foot of the point, sought from the point's own (u, v).
MekSurEvalLocal NearestOnSurface(const MekSurface& surface, const FaceMesh::Point& point) {
  MekIRIXDistanceMinPtSur projector(surface);
  projector.Run(point.position, surface.CreateParam(point.uv[0], point.uv[1]));
  MekSurEvalLocal nearest;
  surface.Eval(projector.GetFoot(), MekSurEvalCommand::EvalUpToNormal, nearest);
  return nearest;
}

void FindTriangleFaults(const MekFace& face, const FaceMesh& mesh, double sag, const std::string& name,
                        Faults& faults) {
  if (mesh.triangles.empty()) faults.push_back(name + " has no triangles");
  if (mesh.hasPolygonsLeft) faults.push_back(name + " has polygons left");
  // Below this area the direction of a sliver is mostly rounding, so it is not judged. A sag of
  // 0.1 gives 1e-6.
  const double negligibleArea = 1e-4 * sag * sag;
  std::vector<MekMathPoint> flipped;
  for (const Triangle& triangle : mesh.triangles) {
    const MekMathVector area = AreaVector(mesh, triangle);
    if (area.Norm() <= negligibleArea) continue;
    const FaceMesh::Point centre = MeanOf(mesh, triangle);
    // The surface normal is turned by the face's orientation before it is compared. A face without
    // a surface is judged by its point normals alone.
    const bool followsSurface =
        !face.GetSurface() ||
        Dot(area, NearestOnSurface(*face.GetSurface(), centre).GetNormal()) * mesh.orientation > 0;
    // Written as a negated comparison so that a zero or a NaN counts as flipped too.
    if (!followsSurface || !(Dot(area, centre.normal) > 0)) flipped.push_back(centre.position);
  }
  if (!flipped.empty())
    faults.push_back(Join(name, " has ", flipped.size(), " flipped triangles, the first at ", ToText(flipped[0])));
}

// Makes GetBigBox callable from here, so that the container can be inspected after a run.
struct OpenMesher : MekTessellate {
  using MekTessellate::GetBigBox;
  using MekTessellate::MekTessellate;
};

// Stops at the first fault. Faces that did not come out OK are passed over but still counted, so
// the number is the place in the container's list.
std::string FindBrokenInvariant(const MekTessContainer& container) {
  int number = 0;
  for (const auto& face : container.GetListTessFaces()) {
    const std::string fault = face->GetFaceOK() ? FindMeshFault(*face) : "";
    if (!fault.empty()) return Join("in face ", number, ", ", fault);
    ++number;
  }
  return "";
}

Faults FindCommonFaults(const SampleBody& sample, const BodyMesh& mesh) {
  Faults faults;
  if (mesh.diagnostic != MekTessDiagnosticDone) faults.push_back(Join("the run answered ", int{mesh.diagnostic}));
  if (!mesh.firstReport.empty()) faults.push_back(mesh.firstReport);
  if (!mesh.brokenInvariant.empty()) faults.push_back(mesh.brokenInvariant);
  for (int number = 0; const MekFace* face : sample._Body->GetFaces()) {
    // The mesh must hold an entry for each face of the body, in the same order, as MeshBody fills
    // it.
    FindTriangleFaults(*face, mesh.faces[number], mesh.sag, Join("face ", number), faults);
    ++number;
  }
  return faults;
}

// The mesh after joining equal positions. Triangles that this collapses are left out.
struct WeldedMesh {
  // In a closed mesh each side is used once each way and balances to 0: triangle (0,1,2) adds 1 to
  // side 0-1 and its neighbour (1,0,3) takes it off again. Two triangles running the same way
  // leave 2, which shows as open.
  struct Side {
    int balance = 0;  // Uses from the lower point to the higher, less those the other way.
    int face = 0;
  };

  explicit WeldedMesh(const BodyMesh& mesh) {
    for (int number = 0; const FaceMesh& face : mesh.faces) {
      std::vector<int> joined;
      for (const FaceMesh::Point& point : face.points) joined.push_back(NumberOf(point.position));
      for (const auto& [a, b, c] : face.triangles) AddTriangle({joined[a], joined[b], joined[c]}, number);
      ++number;
    }
  }

  int NumberOf(const MekMathPoint& position) {
    // Positions join only when their coordinates are exactly equal. The next free number is
    // offered each time but used only for a new position.
    const auto [entry, isNew] = numbers.try_emplace({position[0], position[1], position[2]}, positions.size());
    if (isNew) positions.push_back(position);
    return entry->second;
  }

  void AddTriangle(const Triangle& corners, int face) {
    // A triangle with corners a, a, b would otherwise enter a side from a to itself, which nothing
    // could balance.
    if (corners[0] == corners[1] || corners[1] == corners[2] || corners[2] == corners[0]) return;
    ++triangleCount;
    for (int rank = 0; rank < 3; ++rank) {
      const int from = corners[rank], to = corners[(rank + 1) % 3];
      Side& side = sides[std::minmax(from, to)];
      // The face kept is the last one that used the side; FindOpenSides charges an open side to
      // it.
      side = {side.balance + (from < to ? 1 : -1), face};
    }
  }

  std::map<std::array<double, 3>, int> numbers;
  std::vector<MekMathPoint> positions;
  std::map<std::pair<int, int>, Side> sides;
  int triangleCount = 0;
};

// Gives one fault for each face with open sides, naming how many there are and the ends of the
// first.
void FindOpenSides(const BodyMesh& mesh, Faults& faults) {
  const WeldedMesh welded(mesh);
  std::map<int, std::vector<std::pair<int, int>>> openSidesOfFace;
  for (const auto& [ends, side] : welded.sides)
    if (side.balance != 0) openSidesOfFace[side.face].push_back(ends);
  for (const auto& [face, open] : openSidesOfFace)
    faults.push_back(Join("face ", face, " has ", open.size(), " open sides, the first from ",
                          ToText(welded.positions[open[0].first]), " to ", ToText(welded.positions[open[0].second])));
}

// Sums the signed volumes of the tetrahedra from the origin to each triangle. For a closed mesh
// the origin does not matter, and the sum is negative when the triangles face inwards. A unit cube
// seen from a corner gets 0 from the three faces there and 1/3 from each of the others.
double VolumeOf(const BodyMesh& mesh, const MekMathPoint& origin) {
  double volume = 0;
  for (const FaceMesh& face : mesh.faces)
    for (const Triangle& triangle : face.triangles)
      volume += Dot(face.points[triangle[0]].position - origin, AreaVector(face, triangle)) / 3;
  return volume;
}

// The length of the sides that only one triangle of the face has.
double PerimeterOf(const FaceMesh& face) {
  // Welding a single face makes the two sides of its seam cancel, so a seam whose points coincide
  // is not counted as rim.
  const WeldedMesh welded(BodyMesh{.faces = {face}, .firstReport = {}, .brokenInvariant = {}});
  double length = 0;
  for (const auto& [ends, side] : welded.sides)
    if (side.balance != 0) length += welded.positions[ends.first].DistanceTo(welded.positions[ends.second]);
  return length;
}

// The length of the edge, or 0 when it is straight: a chord then follows it exactly.
double BentLengthOf(const MekEdge& edge) {
  const MekEdgeCurve* curve = edge.GetCurve();
  if (!curve) return 0;
  constexpr int kSamples = 64;
  const double start = edge.GetStartPoint()->GetParam().GetParam(), end = edge.GetEndPoint()->GetParam().GetParam();
  std::vector<MekMathPoint> points;
  for (int rank = 0; rank <= kSamples; ++rank)
    points.push_back(curve->EvalPoint(curve->CreateParam(std::lerp(start, end, rank / double{kSamples}))));
  double length = 0, bend = 0;
  const MekMathVector chord = points.back() - points.front();
  const double span = chord.Norm();
  for (int rank = 1; rank <= kSamples; ++rank) {
    length += points[rank].DistanceTo(points[rank - 1]);
    const MekMathVector away = points[rank] - points.front();
    // Distance from the line through both ends. A closed edge has no such line, so the distance
    // from its start is taken.
    bend = std::max(bend, span > 0 ? Cross(away, chord).Norm() / span : away.Norm());
  }
  // The threshold is relative to the length, so rounding does not make a straight edge count as
  // bent. An edge of no length gives 0 as well.
  return bend > 1e-9 * length ? length : 0;
}

// The sum of the magnitudes of the surface's principal curvatures at (u, v); 0 where its first derivatives are
// parallel, as at a pole or an apex.
double AbsoluteCurvatureAt(const MekSurface& surface, const MekMathPoint2D& uv) {
  MekSurEvalLocal local;
  surface.Eval(surface.CreateParam(uv[0], uv[1]), MekSurEvalCommand::EvalUpToSecondDerivatives, local);
  const MekMathVector &su = local.GetFirstDerivativeU(), &sv = local.GetFirstDerivativeV(), &normal = local.GetNormal();
  const double e = Dot(su, su), f = Dot(su, sv), g = Dot(sv, sv), area = e * g - f * f;
  // The area here is the squared length of the cross product of su and sv, so the test is on the
  // squared sine of their angle. The negated form also catches vanishing derivatives and NaN.
  if (!(area > 1e-12 * e * g)) return 0;
  const double l = Dot(local.GetSecondDerivativeU2(), normal), m = Dot(local.GetSecondDerivativeUV(), normal),
               n = Dot(local.GetSecondDerivativeV2(), normal);
  // Mean and Gaussian curvature from the first and second fundamental forms. The principal
  // curvatures are then mean plus and minus spread: a cylinder of radius 2 has mean 0.25 and Gauss
  // 0, which gives 0.5 and 0. Turning the normal round changes their signs but not the sum of
  // magnitudes.
  const double mean = (e * n - 2 * f * m + g * l) / (2 * area), gauss = (l * n - m * m) / area;
  // On a sphere the difference is 0 and rounding may take it just below, hence the floor.
  const double spread = std::sqrt(std::max(0.0, mean * mean - gauss));
  return std::abs(mean + spread) + std::abs(mean - spread);
}

// Twice the sag times the integral of |k1| + |k2| over the face's triangles.
double BendsShareOf(const MekFace& face, const FaceMesh& mesh, double sag) {
  if (!face.GetSurface()) return 0;
  double share = 0;
  for (const Triangle& triangle : mesh.triangles)
    share += kInnerSags * sag * AbsoluteCurvatureAt(*face.GetSurface(), MeanOf(mesh, triangle).uv) *
             AreaVector(mesh, triangle).Norm();
  return share;
}

}  // namespace

std::size_t BodyMesh::TriangleCount() const {
  std::size_t count = 0;
  for (const FaceMesh& face : faces) count += face.triangles.size();
  return count;
}

BodyMesh MeshBody(const SampleBody& sample, const MeshOptions& options) {
  ResetRunState();
  // The switch is shared by all runs, so it is set on each call, whatever the one before left in
  // it.
  MekTessSwitches::StripesNonDegen = !options.degenerateStrips;
  BodyMesh mesh;
  mesh.sag = sample._Sag * options.sagFactor;
  // Stays null unless a level is given. It is declared before the mesher so that it outlives it.
  MekRef<MekSoftwareConfiguration> configuration;
  if (options.level) configuration = MekMakeRef<MekSoftwareConfiguration>(*options.level);

  MekTessSettings settings(mesh.sag, MekMathInfinite, options.angle);
  // The option counts in sags: 0.5 at a sag of 0.2 asks for a step of 0.1.
  if (options.minimumStep) settings.SetStepMin(*options.minimumStep * mesh.sag);
  OpenMesher mesher(sample._Body, settings, configuration.Get());
  if (options.step) mesher.SetStep(*options.step);
  mesher.SetOutputMode(options.outputMode);
  // Zero leaves the mesher's own setting alone, here and for the adaptive quality.
  if (options.regularization != 0) mesher.SetTessRegularize(options.regularization);
  if (options.adaptiveQuality != 0) mesher.SetTessAdaptiveQuality(options.adaptiveQuality);

  FaceCollector collector(options.localMode);
  mesh.diagnostic = mesher.Run(collector);
  // In face-by-face mode the faces must reach the collector during Run itself; otherwise they are
  // fetched afterwards.
  if (options.localMode != kLocalFaceByFace) mesher.GetFaces(collector);
  for (const MekFace* face : sample._Body->GetFaces()) mesh.faces.push_back(collector.Take(face));
  if (const MekTessContainer* container = mesher.GetBigBox()) mesh.brokenInvariant = FindBrokenInvariant(*container);
  mesh.firstReport = FirstReport();
  return mesh;
}

// Answers an empty text when nothing was reported, which FindCommonFaults takes as no fault.
std::string FirstReport() {
  const MekReportRecord& reports = MekGetReports();
  if (reports.Count() == 0) return "";
  return Join(reports.Count(), " reports, the first: ", reports.firstText, " at ", reports.firstPlace.file_name(), ':',
              reports.firstPlace.line());
}

// Chords may cut a strip as wide as the sag off a face's rim, which on a small face is much of its area; and on a bent
// face, chords across the bends lose area as they do on a whole body.
Faults FindFaceFaults(const SampleBody& sample, const BodyMesh& mesh) {
  Faults faults = FindCommonFaults(sample, mesh);
  // Only as many faces are checked as have an exact area, so a sample without face areas gets the
  // common checks alone.
  for (std::size_t number = 0; number < sample._FaceAreas.size(); ++number) {
    const double area = AreaOf(mesh.faces[number]), exact = sample._FaceAreas[number];
    const double change = area - exact;
    if (std::abs(change) <= kAreaTolerance * exact) continue;
    const AreaAllowance allowance = FaceAreaAllowanceOf(sample, mesh, number);
    // Only a loss is excused by bends. With an exact area of 100, rims of 2 and bends of 4, the
    // mesh may have from 91 to 105.
    const double allowed = kAreaTolerance * exact + allowance.rims + (change < 0 ? allowance.bends : 0);
    if (!(std::abs(change) <= allowed)) faults.push_back(Join("face ", number, " has area ", area, ", not ", exact));
  }
  return faults;
}

Faults FindBodyFaults(const SampleBody& sample, const BodyMesh& mesh) {
  Faults faults = FindCommonFaults(sample, mesh);
  double area = 0;
  for (const FaceMesh& face : mesh.faces) area += AreaOf(face);
  if (sample._Area) {
    const AreaAllowance allowance = AreaAllowanceOf(sample, mesh);
    const double change = area - *sample._Area;
    const double allowed = change > 0 ? allowance.rims : allowance.rims + allowance.bends;
    // Here the larger of tolerance and allowance counts, not their sum: an exact area of 100 with
    // rims of 2 and bends of 4 admits 94 to 103.
    if (!(std::abs(change) <= std::max(kAreaTolerance * *sample._Area, allowed)))
      faults.push_back(Join("the area is ", area, ", not ", *sample._Area));
  }
  // An open body has no inside, so closedness and volume are checked for solids only.
  if (!sample._IsSolid) return faults;

  FindOpenSides(mesh, faults);
  // A vertex of the body serves as origin to keep the terms small when the body is placed far from
  // zero.
  const double volume = VolumeOf(mesh, sample._Body->GetVertices().front()->GetPoint()->GetMathPoint());
  // Without a known volume the difference below is 0, so only the sign is checked.
  const double exact = sample._Volume.value_or(volume);
  // The slack is a layer one and a half sags thick over the whole area: a cube of side 10 at sag
  // 0.1 may be off by 90.
  if (!(volume > 0 && std::abs(volume - exact) <= 1.5 * sample._Area.value_or(area) * mesh.sag))
    faults.push_back(Join("the volume is ", volume, ", not ", exact));
  return faults;
}

AreaAllowance AreaAllowanceOf(const SampleBody& sample, const BodyMesh& mesh) {
  AreaAllowance allowance;
  // Each use of an edge may cost its face a strip one sag wide, so an edge between two faces
  // counts twice.
  for (const MekEdge* edge : sample._Body->GetEdges())
    allowance.rims += mesh.sag * BentLengthOf(*edge) * static_cast<double>(edge->GetUses().size());
  for (int number = 0; const MekFace* face : sample._Body->GetFaces())
    allowance.bends += BendsShareOf(*face, mesh.faces[number++], mesh.sag);
  return allowance;
}

// Takes the rim from the mesh itself, so straight sides count here too, unlike in AreaAllowanceOf.
// A face number beyond the mesh throws.
AreaAllowance FaceAreaAllowanceOf(const SampleBody& sample, const BodyMesh& mesh, std::size_t face) {
  const FaceMesh& faceMesh = mesh.faces.at(face);
  return {.rims = mesh.sag * PerimeterOf(faceMesh),
          .bends = BendsShareOf(*sample._Body->GetFaces()[face], faceMesh, mesh.sag)};
}

// Adds magnitudes, so a flipped triangle counts as much as any other.
double AreaOf(const FaceMesh& face) {
  double area = 0;
  for (const Triangle& triangle : face.triangles) area += AreaVector(face, triangle).Norm();
  return area;
}

// Points less sides plus triangles, after welding. A box of twelve triangles gives 8 - 18 + 12 =
// 2, and a torus gives 0. A point that no triangle uses still counts.
int EulerCharacteristic(const BodyMesh& mesh) {
  const WeldedMesh welded(mesh);
  return static_cast<int>(welded.positions.size()) - static_cast<int>(welded.sides.size()) + welded.triangleCount;
}

// Gives a rebuilt mesh the (u, v) it lacks. The point of the same number is tried first, as long
// as it lies within a sag; failing that, the nearest meshed point lends its own. With no meshed
// points the values stay as they are.
void LendUVs(const FaceMesh& meshed, double sag, FaceMesh& rebuilt) {
  for (std::size_t point = 0; point < rebuilt.points.size(); ++point) {
    const MekMathPoint& position = rebuilt.points[point].position;
    if (point < meshed.points.size() && position.DistanceTo(meshed.points[point].position) <= sag) {
      rebuilt.points[point].uv = meshed.points[point].uv;
      continue;
    }
    const auto nearest = std::ranges::min_element(
        meshed.points, {}, [&](const FaceMesh::Point& other) { return other.position.DistanceTo(position); });
    if (nearest != meshed.points.end()) rebuilt.points[point].uv = nearest->uv;
  }
}

// The largest distance from the surface found at the centroid and the side middles of each
// triangle; corners are not measured. The face must have a surface, and a mesh without triangles
// gives 0.
double DeviationOf(const FaceMesh& mesh, const MekFace& face) {
  double deviation = 0;
  const auto measure = [&](std::span<const int> corners) {
    const FaceMesh::Point point = MeanOf(mesh, corners);
    deviation = std::max(deviation, NearestOnSurface(*face.GetSurface(), point).GetPoint().DistanceTo(point.position));
  };
  for (const Triangle& triangle : mesh.triangles) {
    measure(triangle);
    for (int rank = 0; rank < 3; ++rank) measure(std::array{triangle[rank], triangle[(rank + 1) % 3]});
  }
  return deviation;
}

std::vector<std::string> AllBodyNames() {
  std::vector<std::string> names = BuiltInBodyNames();
  for (const std::filesystem::path& file : ModelFiles()) names.push_back(file.stem().string());
  return names;
}

SampleBody LoadNamedBody(const std::string& name, const MekMathTransformation& placement) {
  // A built-in body wins over a model file of the same name.
  if (std::ranges::count(BuiltInBodyNames(), name) > 0) return MakeBuiltInBody(name, placement);
  return ReadBodyFile(ModelsFolder() / (name + ".body"), placement);
}

SampleBody LoadBodyWithTrueFigures(const std::string& name, const MekMathTransformation& placement) {
  SampleBody sample = LoadNamedBody(name, placement);
  // The file states 141797, 1% too little. Its own curves give a section of 3009.018 over 50, less a bore of 7267.574
  // (the profile integrated over the bore's disc). The file's own areas agree with that reading: the bore's wall,
  // integrated from the profile the same way, comes to 1628.13281, the file's figure for that face to nine digits.
  // And the meshes close in on it as the sag falls: 143226 at the body's sag, 143190 at a tenth, 143184.0 at a
  // hundredth.
  constexpr double kVolumeOfWavyExtrusion = 3009.018218 * 50 - 7267.574;
  // Replaces the stated volume before any check sees it, so FindBodyFaults compares with about
  // 143183.3. Other bodies keep the figures they were loaded with.
  if (name == "shape_wavy_extrusion") sample._Volume = kVolumeOfWavyExtrusion;
  return sample;
}
