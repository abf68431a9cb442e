/*
 * Checks that text sinks, monitoring switches, body reference counts and the polyhedral question
 * answer as their callers rely on. The sink test takes one file in the temporary directory through
 * a chain of steps, where the content left by one step is the starting point of the next. The
 * monitoring switches are reached through static calls, so the name switched on is switched off
 * again before the test ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/system/MekInstrumentation.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/system/MekStatus.h"
#include "platform/system/MekUnicodeString.h"
#include "platform/topology/MekHZKTopTools.h"
#include "samples/BuiltInBodies.h"
#include "samples/PolyhedralCube.h"

namespace {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CaptureServices, ANamedSinkStartsItsFileAfreshOrAddsToItsEnd) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "MekCaptureServicesTest.txt";
  const MekUnicodeString name(file.string());
  { std::ofstream(file) << "left over\n"; }
  {
    MekRIXOutput fresh(name, MekRIXOutput::kTruncate);
    EXPECT_TRUE(fresh.IsOpen());
  }
  EXPECT_EQ(ReadFile(file), "");
  // A new sink is opened and destroyed in each pass, so "two" can follow "one" only if opening for
  // append keeps the earlier text.
  for (const char* line : {"one", "two"}) {
    MekRIXOutput added(name, MekRIXOutput::kAppend);
    added << line << ':' << 7 << '\n';
  }
  EXPECT_EQ(ReadFile(file), "one:7\ntwo:7\n");
  {
    // Mode 1 is expected to match neither constant: the sink stays closed, swallows what it gets
    // and leaves the file as it was.
    MekRIXOutput unknownMode(name, 1);
    EXPECT_FALSE(unknownMode.IsOpen());
    unknownMode << "lost";
  }
  EXPECT_EQ(ReadFile(file), "one:7\ntwo:7\n");
  std::filesystem::remove(file);
}

TEST(CaptureServices, ASinkWithoutANameDiscardsWhatItIsGiven) {
  for (const int mode : {MekRIXOutput::kAppend, MekRIXOutput::kTruncate}) {
    MekRIXOutput nowhere(MekUnicodeString(), mode);
    EXPECT_FALSE(nowhere.IsOpen());
    nowhere << "nothing" << 1.5 << '\n';
  }
}

TEST(CaptureServices, MonitoringIsOnOnlyForTheNamesSwitchedOn) {
  EXPECT_NE(MekechHandle::IsMonitoringEnabled("Watched", MekechHandle::kBeforeRun), S_OK);
  MekechHandle::SetMonitoring("Watched", true);
  EXPECT_EQ(MekechHandle::IsMonitoringEnabled("Watched", MekechHandle::kBeforeRun), S_OK);
  EXPECT_EQ(MekechHandle::IsMonitoringEnabled("Watched", MekechHandle::kAfterRun), S_OK);
  EXPECT_NE(MekechHandle::IsMonitoringEnabled("Other", MekechHandle::kBeforeRun), S_OK);
  EXPECT_NE(MekechHandle::IsMonitoringEnabled(nullptr, MekechHandle::kBeforeRun), S_OK);
  MekechHandle::SetMonitoring("Watched", false);
  EXPECT_NE(MekechHandle::IsMonitoringEnabled("Watched", MekechHandle::kBeforeRun), S_OK);
  // Playback stays off whatever is monitored, and no library is found at run time.
  EXPECT_TRUE(MekechHandle::Is_OmbrixInfra_PlayBack_Stream_Disabled());
  EXPECT_FALSE(MekechSetup::IsPlaybackActive(2));
  EXPECT_EQ(MekGetFunctionAddress("TessTestServices", "AnyFunction", 0, -1, 1, 0), nullptr);
}

TEST(BodyServices, ABodyCountsItsReferencesAndOutlivesTheLast) {
  const SampleBody box = MakeBuiltInBody("box");
  const MekBody& body = *box._Body;
  const int before = body.GetModellerReferenceCount();
  EXPECT_EQ(body.AddRef(), before + 1);
  EXPECT_EQ(body.AddRef(), before + 2);
  EXPECT_EQ(body.Release(), before + 1);
  EXPECT_EQ(body.Release(), before);
  // This gives up a reference that the test did not add. The closing AddRef restores the count, so
  // that the box still has its own reference to release.
  EXPECT_EQ(body.Release(), before - 1);
  EXPECT_EQ(body.GetFaces().size(), 6u);
  body.AddRef();
}

TEST(BodyServices, OnlyABodyOfPolyhedralCellsHasPolyhedralTopology) {
  EXPECT_FALSE(MekHZKTopTools::IsARIXPolyhedralTopology(*MakeBuiltInBody("box")._Body));
  EXPECT_TRUE(MekHZKTopTools::IsARIXPolyhedralTopology(*MakePolyhedralCube(1.0)._Body));
}

}  // namespace
