// The caches of every shape body, made by one family of modeller-side tessellators and read by the other and by the
// static tessellated body; and a face whose cache was cleared, meshed again alone beside its cached neighbours.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/model/MekHZKTessBody.h"
#include "samples/BuiltInBodies.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/modeller/MekRIXBodyCacheCommand.h"
#include "tessellation/modeller/MekRIXTessellator.h"
#include "tessellation/modeller/MekRIXZorTessellator.h"
#include "tessellation/modeller/MekTessellateBodyBuilderStatic.h"
#include "tests/support/BodyMesh.h"
#include "tests/support/MesherRuns.h"
#include "tests/support/PolyFaceViews.h"
#include "tests/support/RebuiltBody.h"

namespace {

// The parameters of the body command at the body's sag and 30 degrees.
MekTessellateParam CommandParameter(double sag) {
  MekTessSettings settings(sag);
  settings.SetMaxAngle(MekPI / 6);
  const MekRef<MekSoftwareConfiguration> configuration =
      MekRef<MekSoftwareConfiguration>::Adopt(MekRIXUVTessCodeVersion::GetLatestRegisteredSoftConfig());
  MekTessellateParam parameter(configuration.Get(), settings.GetSag(), MekTessellateParam::Classic);
  MekRIXBodyCacheCommand::FillParameters(settings, parameter);
  return parameter;
}

// Each family caches the whole body as its body command would, and holds the body for its queries.
MekStatus CacheWith(MekRIXTessellator& tessellator, MekBody& body) {
  tessellator.SetWorkingMode(3);
  return tessellator.UpdateCache(body, nullptr, 0);
}
MekStatus CacheWith(MekRIXZorTessellator& tessellator, MekBody& body) {
  tessellator.SetWorkingMode(3);
  return tessellator.UpdateCache(body, 0);
}
void Hold(MekRIXTessellator& tessellator, MekBody& body) { tessellator.SetBody(&body, 1); }
void Hold(MekRIXZorTessellator& tessellator, MekBody& body) { tessellator.SetBody(&body); }

// A line for every edge along which two faces do not stand on the same positions, bit for bit.
std::vector<std::string> FindEdgesApart(const MekBody& body, const std::map<const MekFace*, FaceView>& views) {
  std::vector<std::string> apart;
  for (const MekEdge* edge : body.GetEdges()) {
    const std::vector<MekFace*> faces = FacesAlong(body, *edge);
    if (faces.size() != 2 || !views.contains(faces[0]) || !views.contains(faces[1])) continue;
    const std::vector<PolyPosition> first = views.at(faces[0]).LineOf(*edge);
    const std::vector<PolyPosition> second = views.at(faces[1]).LineOf(*edge);
    if (first.size() < 2 || !SamePoints(first, second))
      apart.push_back("edge " + std::to_string(edge->GetPersistentTag()) + ": " + std::to_string(first.size()) +
                      " and " + std::to_string(second.size()) + " points");
  }
  return apart;
}

// Reads every face through the reader, which must mesh nothing: the faces meet along their edges, and a solid's
// faces weld into a closed body.
template <class Reader>
void ExpectEveryFaceRead(Reader& reader, const SampleBody& sample) {
  const MesherRuns runs;
  std::map<const MekFace*, FaceView> views;
  WeldedTriangles welded;
  for (MekFace* face : sample._Body->GetFaces()) {
    FaceView& view = views[face] = Query(reader, *face);
    ASSERT_EQ(view.status, S_OK) << "face " << face->GetPersistentTag();
    ASSERT_TRUE(view.surface);
    welded.Add(*view.surface);
  }
  EXPECT_EQ(runs.Count(), 0);
  EXPECT_EQ(FindEdgesApart(*sample._Body, views), std::vector<std::string>{});
  if (!sample._IsSolid) return;
  RebuiltBody rebuilt;
  welded.Finish(rebuilt);
  EXPECT_TRUE(rebuilt.IsClosed()) << rebuilt.openBars << " open bars, the first " << rebuilt.firstOpenBar;
}

// The static tessellated body over the cells' caches answers every face without meshing.
void ExpectTheStaticBodyAnswersEveryFace(MekBody& body, const MekTessellateParam& parameter) {
  MekTessellateBodyBuilderStatic builder(&body, parameter);
  builder.SetWorkingMode(3);
  MekHZKTessBody* made = nullptr;
  ASSERT_EQ(builder.Run(made, 0, 1), S_OK);
  const MekRef<MekHZKTessBody> tessBody = MekRef<MekHZKTessBody>::Adopt(made);
  const MesherRuns runs;
  for (MekFace* face : body.GetFaces()) {
    MekIPolySurface* surface = nullptr;
    EXPECT_EQ(tessBody->GetPolySurface(face, surface, nullptr), S_OK) << "face " << face->GetPersistentTag();
    EXPECT_NE(surface, nullptr);
    if (surface) surface->Release();
  }
  EXPECT_EQ(runs.Count(), 0);
}

// Clears the cache of the body's first face: reading it again meshes that face alone, and it still meets every
// neighbour, read from its own cache, bit for bit.
template <class Reader>
void ExpectAClearedFaceMeshedAloneAndMeetingItsNeighbours(Reader& reader, const MekBody& body) {
  MekFace& cleared = *body.GetFaces().front();
  ASSERT_EQ(reader.ClearFaceCache(cleared), S_OK);
  const MesherRuns runs;
  std::map<const MekFace*, FaceView> views;
  views[&cleared] = Query(reader, cleared);
  ASSERT_EQ(views[&cleared].status, S_OK);
  EXPECT_EQ(runs.Count(), 1);
  for (const MekEdge* edge : body.GetEdges()) {
    const std::vector<MekFace*> faces = FacesAlong(body, *edge);
    for (MekFace* face : faces)
      if (face != &cleared && std::ranges::count(faces, &cleared) > 0 && !views.contains(face))
        views[face] = Query(reader, *face);
  }
  EXPECT_EQ(runs.Count(), 1);
  EXPECT_EQ(FindEdgesApart(body, views), std::vector<std::string>{});
}

template <class Writer, class Reader>
void ExpectReadAcross(SampleBody& sample) {
  const MekTessellateParam parameter = CommandParameter(sample._Sag);
  Writer writer(parameter, sample._Factory.get());
  ASSERT_FALSE(MekFailed(CacheWith(writer, *sample._Body)));
  {
    Reader reader(parameter, sample._Factory.get());
    Hold(reader, *sample._Body);
    ExpectEveryFaceRead(reader, sample);
    ExpectTheStaticBodyAnswersEveryFace(*sample._Body, parameter);
    if (sample._Body->GetEdges().size() > 0)
      ExpectAClearedFaceMeshedAloneAndMeetingItsNeighbours(reader, *sample._Body);
  }
  writer.ClearBodyCache(*sample._Body);
}

// The built-in bodies and the made-up ones of the models folder, each with a kind of surface of its own.
std::vector<std::string> ShapeNames() {
  std::vector<std::string> names = BuiltInBodyNames();
  for (const std::string& name : AllBodyNames())
    if (name.starts_with("shape_")) names.push_back(name);
  return names;
}

class CrossFamilyCaches : public ::testing::TestWithParam<std::string> {};

TEST_P(CrossFamilyCaches, TheUVFamilyReadsTheClassicCaches) {
  SampleBody sample = LoadNamedBody(GetParam());
  if (sample._Body->GetFaces().empty()) GTEST_SKIP() << "no faces";
  ExpectReadAcross<MekRIXTessellator, MekRIXZorTessellator>(sample);
}

TEST_P(CrossFamilyCaches, TheClassicFamilyReadsTheUVCaches) {
  SampleBody sample = LoadNamedBody(GetParam());
  if (sample._Body->GetFaces().empty()) GTEST_SKIP() << "no faces";
  ExpectReadAcross<MekRIXZorTessellator, MekRIXTessellator>(sample);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CrossFamilyCaches, ::testing::ValuesIn(ShapeNames()),
                         [](const auto& test) { return test.param; });

}  // namespace
