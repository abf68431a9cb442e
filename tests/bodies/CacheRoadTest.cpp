// Every body along the cache road of mesh_body: cached by the body command, saved with its caches, loaded into a
// container of its own and rebuilt from them, then sent through the mesh codec.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "examples/CacheRoad.h"
#include "examples/CodecRoad.h"
#include "examples/ObjFile.h"
#include "platform/geometry/surfaces/MekCylinder.h"
#include "platform/polyhedral/MekIPolySurfaceVertexLine.h"
#include "platform/topology/MekDomain.h"
#include "platform/topology/MekEdge.h"
#include "samples/BodyBuilder.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/codec/MekRIXUVCompressedFaceMesh.h"
#include "tessellation/codec/MekRIXUVFaceMeshCompressor.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/PolyFaceViews.h"
#include "tests/support/RunState.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/codec/SpecialFaces.h"

namespace {

using ::testing::IsEmpty;

struct Case {
  std::string body;
  double sagFactor = 1;
};

std::vector<Case> EveryBodyAtBothSags() {
  std::vector<Case> cases;
  for (const std::string& name : AllBodyNames())
    for (const double factor : kSagFactors) cases.push_back({name, factor});
  return cases;
}

void PrintTo(const Case& value, std::ostream* out) { *out << value.body << " at " << value.sagFactor << " sag"; }

std::string NameOf(const ::testing::TestParamInfo<Case>& info) {
  return info.param.body + (info.param.sagFactor == 1 ? "_atItsSag" : "_atATenth");
}

std::string ObjText(const std::vector<FaceMesh>& faces) {
  std::ostringstream text;
  WriteObj(text, faces);
  return text.str();
}

// A model loaded from bytes into a container of its own, closed with it.
class LoadedModel {
 public:
  explicit LoadedModel(const std::vector<unsigned char>& bytes) {
    MekRIXStream stream(bytes.data(), bytes.size());
    _IsLoaded = MekIRIXObjectsLoad(stream, _Loaded) == S_OK && _Loaded._Body;
  }
  ~LoadedModel() { MekCloseRIXContainer(_Loaded._Container); }
  LoadedModel(const LoadedModel&) = delete;
  LoadedModel& operator=(const LoadedModel&) = delete;

  bool IsLoaded() const { return _IsLoaded; }
  MekBody& Body() const { return *_Loaded._Body; }

 private:
  MekIRIXLoadedBody _Loaded;
  bool _IsLoaded = false;
};

std::vector<MekEdge*> EdgesOf(const MekFace& face) {
  std::vector<MekEdge*> edges;
  for (const MekBoundary& boundary : face.GetBoundaries())
    for (const MekOrientedCell& use : boundary._Domain->GetCells())
      if (auto* edge = MekCast<MekEdge>(use._Cell); edge && std::ranges::count(edges, edge) == 0) edges.push_back(edge);
  return edges;
}

// A line for each edge whose faces the static tessellated body gives different vertices along it: every face of an
// edge must stand on the same positions, bit for bit, in one order or the other.
std::vector<std::string> FindEdgesApart(MekBody& body, const MekTessellateParam& parameter) {
  MekTessellateBodyBuilderStatic builder(&body, parameter);
  builder.SetWorkingMode(3);
  MekHZKTessBody* made = nullptr;
  if (MekFailed(builder.Run(made, 0, 1)) || !made) return {"no static tessellated body"};
  const MekRef<MekHZKTessBody> tessBody = MekRef<MekHZKTessBody>::Adopt(made);
  std::map<const MekEdge*, std::vector<std::pair<int, std::vector<PolyPosition>>>> linesOfEdge;
  for (int number = 0; MekFace * face : body.GetFaces()) {
    MekIPolySurface* surface = nullptr;
    if (tessBody->GetPolySurface(face, surface, nullptr) == S_OK && surface) {
      for (MekEdge* edge : EdgesOf(*face)) {
        MekIPolySurfaceVertexLine* line = nullptr;
        if (tessBody->GetPolySurfaceVertexLine(face, edge, *surface, line) != S_OK || !line) continue;
        linesOfEdge[edge].emplace_back(number, PositionsOf(*line));
        line->Release();
      }
      surface->Release();
    }
    ++number;
  }
  std::vector<std::string> apart;
  for (int number = 0; const MekEdge* edge : body.GetEdges()) {
    const auto& lines = linesOfEdge[edge];
    for (std::size_t other = 1; other < lines.size(); ++other) {
      const std::vector<PolyPosition>& first = lines[0].second;
      const std::vector<PolyPosition>& second = lines[other].second;
      if (first.empty() || !SamePoints(first, second))
        apart.push_back("edge " + std::to_string(number) + " has " + std::to_string(first.size()) + " points on face " +
                        std::to_string(lines[0].first) + " and " + std::to_string(second.size()) +
                        " other ones on face " + std::to_string(lines[other].first));
    }
    ++number;
  }
  return apart;
}

double LargestDeviation(const SampleBody& sample, const BodyMesh& mesh) {
  double largest = 0;
  for (int number = 0; const MekFace* face : sample._Body->GetFaces())
    largest = std::max(largest, DeviationOf(mesh.faces[number++], *face));
  return largest;
}

MekRef<MekSoftwareConfiguration> CommandConfiguration() {
  return MekRef<MekSoftwareConfiguration>::Adopt(MekRIXUVTessCodeVersion::GetLatestRegisteredSoftConfig());
}

class CacheRoad : public RunStateTest, public ::testing::WithParamInterface<Case> {
 protected:
  CacheRoad()
      : _Sample(LoadBodyWithTrueFigures(GetParam().body)), _Sag(_Sample._Sag * GetParam().sagFactor), _Settings(_Sag) {
    _Settings.SetMaxAngle(MekPI / 6);
  }

  SampleBody _Sample;
  double _Sag;
  MekTessSettings _Settings;
  const ScopedValue<bool> _Carry{MekRIXUVCacheSwitches::TestTessCacheAttribute, true};
};

TEST_P(CacheRoad, RebuildsASoundMeshFromTheLoadedCachesAlone) {
  ASSERT_TRUE(cache_road::CacheBody(*_Sample._Body, _Settings));
  const std::vector<unsigned char> saved = cache_road::SavedBytes(*_Sample._Body);
  ASSERT_FALSE(saved.empty());

  const LoadedModel model(saved);
  ASSERT_TRUE(model.IsLoaded());
  ASSERT_EQ(model.Body().GetFaces().size(), _Sample._Body->GetFaces().size());
  ResetRunState();
  cache_road::Report rebuilt;
  const MekTessellateParam parameter = cache_road::CommandParameter(_Settings);
  cache_road::Rebuild(model.Body(), parameter, 1, rebuilt);
  EXPECT_EQ(rebuilt.error, "");
  EXPECT_EQ(rebuilt.firstFailure, S_OK);
  EXPECT_EQ(rebuilt.mesherRuns, 0);

  BodyMesh mesh{.sag = _Sag,
                .diagnostic = MekTessDiagnosticDone,
                .faces = rebuilt.meshes,
                .firstReport = FirstReport(),
                .brokenInvariant = {}};
  // The command meshed each face alone, at its level, which the measures compare with. A face meshed alone follows the
  // rules kept for such runs (at the newest levels its sag is halved on spheres, tori and round revolutions), so that
  // its triangles and deviation may differ from those of the body meshed as a whole.
  const BodyMesh byFace = MeshBody(_Sample, {.sagFactor = GetParam().sagFactor,
                                             .level = GetRIXLevel(CommandConfiguration().Get(), "CacheRoadTest"),
                                             .localMode = kLocalFaceByFace});
  ASSERT_EQ(mesh.faces.size(), byFace.faces.size());
  for (std::size_t face = 0; face < mesh.faces.size(); ++face) LendUVs(byFace.faces[face], _Sag, mesh.faces[face]);
  EXPECT_THAT(FindBodyFaults(_Sample, mesh), IsEmpty());
  EXPECT_THAT(FindEdgesApart(model.Body(), parameter), IsEmpty());

  EXPECT_LE(std::abs(static_cast<double>(mesh.TriangleCount()) - static_cast<double>(byFace.TriangleCount())),
            0.1 * static_cast<double>(byFace.TriangleCount()))
      << mesh.TriangleCount() << " triangles, " << byFace.TriangleCount() << " meshed";
  EXPECT_LE(LargestDeviation(_Sample, mesh), LargestDeviation(_Sample, byFace) + _Sag / 20);
}

// Items read back are not persistent: once the command has made them so again, the loaded model saves as it was
// saved, and a rebuild of that gives the same mesh.
TEST_P(CacheRoad, SavesTheLoadedModelAgainByteForByte) {
  ASSERT_TRUE(cache_road::CacheBody(*_Sample._Body, _Settings));
  const std::vector<unsigned char> saved = cache_road::SavedBytes(*_Sample._Body);
  const LoadedModel first(saved);
  ASSERT_TRUE(first.IsLoaded());
  const MekTessellateParam parameter = cache_road::CommandParameter(_Settings);
  cache_road::Report firstRebuild;
  cache_road::Rebuild(first.Body(), parameter, 1, firstRebuild);

  ASSERT_EQ(cache_road::MakePersistent(first.Body(), _Settings), S_OK);
  const std::vector<unsigned char> again = cache_road::SavedBytes(first.Body());
  EXPECT_TRUE(again == saved) << again.size() << " bytes, " << saved.size() << " first";
  const LoadedModel second(again);
  ASSERT_TRUE(second.IsLoaded());
  cache_road::Report secondRebuild;
  cache_road::Rebuild(second.Body(), parameter, 1, secondRebuild);
  EXPECT_EQ(secondRebuild.mesherRuns, 0);
  EXPECT_TRUE(ObjText(secondRebuild.meshes) == ObjText(firstRebuild.meshes));
}

// The rules by which the codec refuses a face: fewer than two edge uses, a loop of a single edge use, no loop at all,
// and a mesh of genus one or more, which the connectivity coding cannot walk. A face whose mesh does not close a loop
// is none of them.
const std::set<std::string> kRefusals = {"face:fewer_than_two_edges", "face:loop_of_one_edge", "face:no_loop",
                                         "face:end_op_on_longer_loop"};

TEST_P(CacheRoad, PassesTheCompressionCheckOnEveryMeshTheCodecTakes) {
  const codec_road::Report report = codec_road::Run(_Sample, _Settings);
  ASSERT_TRUE(report.cached);
  EXPECT_EQ(report.failed, 0U);
  EXPECT_EQ(report.checkFailed, 0U);
  for (const auto& [reason, count] : report.refused) {
    EXPECT_TRUE(kRefusals.contains(reason)) << count << " refused for " << reason;
    RecordProperty(reason, static_cast<int>(count));
  }
}

INSTANTIATE_TEST_SUITE_P(Bodies, CacheRoad, ::testing::ValuesIn(EveryBodyAtBothSags()), NameOf);

// A tube whose seam runs between two rims of two arcs each. The cache keeps the seam's points along one side only, and
// the codec takes the seam to lie inside the mesh: read back as the cache has it, the rims' loops would not close.
SampleBody SeamedTubeOfHalfRims() {
  constexpr double kRadius = 10, kHeight = 20, kHalf = MekPI * kRadius;
  BodyBuilder builder("seamed_tube_of_half_rims", 0.05);
  const auto level = [](double z) { return MekMathAxis({0, 0, z}, MekMathI, MekMathJ); };
  MekVertex &lowEast = builder.AddVertex({kRadius, 0, 0}), &lowWest = builder.AddVertex({-kRadius, 0, 0});
  MekVertex &highEast = builder.AddVertex({kRadius, 0, kHeight}), &highWest = builder.AddVertex({-kRadius, 0, kHeight});
  MekEdge& seam = builder.AddSegment(lowEast, highEast);
  MekEdge& lowNorth = builder.AddArc(lowEast, lowWest, level(0), kRadius, 0, MekPI);
  MekEdge& lowSouth = builder.AddArc(lowWest, lowEast, level(0), kRadius, MekPI, Mek2PI);
  MekEdge& highNorth = builder.AddArc(highEast, highWest, level(kHeight), kRadius, 0, MekPI);
  MekEdge& highSouth = builder.AddArc(highWest, highEast, level(kHeight), kRadius, MekPI, Mek2PI);
  const EdgeChain loop{{seam, 1, {2 * kHalf, 0}, {2 * kHalf, kHeight}},
                       {highSouth, -1, {2 * kHalf, kHeight}, {kHalf, kHeight}},
                       {highNorth, -1, {kHalf, kHeight}, {0, kHeight}},
                       {seam, -1, {0, kHeight}, {0, 0}},
                       {lowNorth, 1, {0, 0}, {kHalf, 0}},
                       {lowSouth, 1, {kHalf, 0}, {2 * kHalf, 0}}};
  builder.AddFace(builder.Make<MekCylinder>(level(0), kRadius), {{loop}, 1, 2 * kHalf * kHeight});
  return builder.FinishSheet();
}

struct RefusalCase {
  std::string body;
  std::map<std::string, std::size_t> refused;
};

void PrintTo(const RefusalCase& value, std::ostream* out) { *out << value.body; }

class CodecRefusals : public ::testing::TestWithParam<RefusalCase> {};

// Each refused face is counted by the rule that refuses it; the seamed tube, whose seam the road joins, is taken.
TEST_P(CodecRefusals, CountsEachRefusedFaceByItsRule) {
  const std::string& name = GetParam().body;
  if (name != "seamed_tube_of_half_rims" && std::ranges::count(AllBodyNames(), name) == 0)
    GTEST_SKIP() << "no " << name << " among the test bodies";
  SampleBody sample = name == "seamed_tube_of_half_rims" ? SeamedTubeOfHalfRims() : LoadNamedBody(name);
  MekTessSettings settings(sample._Sag);
  const codec_road::Report report = codec_road::Run(sample, settings);
  ASSERT_TRUE(report.cached);
  EXPECT_EQ(report.failed, 0U);
  EXPECT_EQ(report.checkFailed, 0U);
  EXPECT_EQ(report.refused, GetParam().refused);
  if (GetParam().refused.empty()) {
    EXPECT_GT(report.triangles, 0U);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faces, CodecRefusals,
    ::testing::Values(RefusalCase{"seamed_tube_of_half_rims", {}},
                      RefusalCase{"cylinder", {{"face:fewer_than_two_edges", 2}, {"face:loop_of_one_edge", 1}}},
                      RefusalCase{"plate_with_holes", {{"face:loop_of_one_edge", 5}}},
                      RefusalCase{"torus", {{"face:no_loop", 1}}},
                      RefusalCase{"shape_drilled_torus", {{"face:end_op_on_longer_loop", 1}}},
                      RefusalCase{"printer_heatsink", {{"face:loop_of_one_edge", 26}}}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.body; });

// A square with a hole of one closed edge, whose loop the record cannot describe. The compressor reaches that rule
// only once the record is complete: an edge mesh that the face cannot rely on refuses it first.
TestEdgeMesh& RimMesh(MeshedFace& face) {
  for (auto& [edge, mesh] : face._EdgeMeshes)
    if (mesh->_Coords.size() > 2) return *mesh;
  throw std::logic_error("no rim");
}

void DropRimPoint(TestEdgeMesh& rim, std::size_t k) {
  rim._Coords.erase(rim._Coords.begin() + static_cast<std::ptrdiff_t>(k));
  rim._Params.erase(rim._Params.begin() + static_cast<std::ptrdiff_t>(k));
  if (!rim._Tangents.empty()) rim._Tangents.erase(rim._Tangents.begin() + static_cast<std::ptrdiff_t>(k));
}

struct RuleRow {
  const char* name;
  void (*change)(MeshedFace&);
  std::string rule;
};

class CodecRefusalOrder : public ::testing::TestWithParam<RuleRow> {};

TEST_P(CodecRefusalOrder, NamesTheFirstRuleThatTheCompressorMeets) {
  const auto face = MakeDisc(true);
  GetParam().change(*face);
  MekRIXUVCompressedFaceMesh record;
  ASSERT_EQ(
      MekRIXUVFaceMeshCompressor::CompressFace(face->_Mesh, face->_Fetcher, MekRIXUVTessCodeVersion::Latest(), record),
      E_FAIL);
  EXPECT_EQ(codec_road::RefusalRule(*face->_Face, face->_Mesh, face->_Fetcher, ""), GetParam().rule);
}

INSTANTIATE_TEST_SUITE_P(Rows, CodecRefusalOrder,
                         ::testing::Values(RuleRow{"AsMeshed", [](MeshedFace&) {}, "loop_of_one_edge"},
                                           RuleRow{"ASideWithoutEdgeMesh",
                                                   [](MeshedFace& face) {
                                                     for (const auto& [edge, mesh] : face._EdgeMeshes)
                                                       if (mesh->_Coords.size() == 2)
                                                         face._Fetcher._Missing.insert(edge);
                                                   },
                                                   "no_edge_mesh"},
                                           RuleRow{"ARimMeshOfMorePoints",
                                                   [](MeshedFace& face) {
                                                     TestEdgeMesh& rim = RimMesh(face);
                                                     rim._Coords.insert(rim._Coords.begin() + 1, rim._Coords[1]);
                                                     rim._Params.insert(rim._Params.begin() + 1, rim._Params[1] / 2);
                                                     if (!rim._Tangents.empty())
                                                       rim._Tangents.insert(rim._Tangents.begin(), rim._Tangents[0]);
                                                   },
                                                   "edge_mesh_longer"},
                                           RuleRow{"ARimMeshWhosePointsDoNotMatch",
                                                   [](MeshedFace& face) {
                                                     TestEdgeMesh& rim = RimMesh(face);
                                                     DropRimPoint(rim, 4);
                                                     rim._Params[2] += 0.05;
                                                   },
                                                   "edge_points_unmatched"}),
                         [](const ::testing::TestParamInfo<RuleRow>& info) { return std::string(info.param.name); });
}  // namespace
