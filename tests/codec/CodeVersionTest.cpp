/*
 * Checks how modeller levels map to codec versions and stream versions, and how debug options and
 * switches are loaded from the environment. A level selects a band, the band gives a tessellation
 * code from 0 to 3, and MekRIXUVTessCodeVersion wraps that code with comparison, validity and
 * streaming. The options and switches are static state that Load rereads, so the tests that change
 * them put them back before they end.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <string>

#include "platform/stream/MekMathStream.h"
#include "platform/system/MekRIXOutput.h"
#include "platform/system/MekReports.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "tessellation/codec/MekRIXUVCacheDbg.h"
#include "tessellation/codec/MekRIXUVStreamVersion.h"
#include "tessellation/codec/MekRIXUVTessCodeLevels.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"

namespace {

TEST(CodeLevels, FollowTheModellerLevels) {
  // The pairs sit on both sides of each threshold: code 1 starts at level 1, code 2 at 4628 and
  // code 3 at 7000. Levels of zero or below give code 0, and levels above the last threshold keep
  // code 3.
  for (const auto& [level, code] : {std::pair<short, unsigned short>{0, 0},
                                    {1, 1},
                                    {4627, 1},
                                    {4628, 2},
                                    {6999, 2},
                                    {7000, 3},
                                    {32000, 3},
                                    {-5, 0}})
    EXPECT_EQ(MekRIXUVTessCodeLevels::GetTessCodeLevel(level), code) << level;
  EXPECT_EQ(MekRIXUVTessCodeLevels::GetLatestTessCodeLevel(), 3);
  EXPECT_EQ(MekRIXUVTessCodeLevels::GetRIXLevel(3), 7000);
  EXPECT_EQ(MekRIXUVTessCodeLevels::GetRIXLevel(2), 4628);
}

TEST(CodeLevels, StopAtTheLastReleasedLevel) {
  // With 32000 given for the last step, code 3 does not count as released and the latest falls
  // back to 2. The table below, with 32000 in all places after the first, falls back to 0.
  const auto unreleased = MekRIXUVTessCodeLevels::Make(32000);
  EXPECT_EQ(MekRIXUVTessCodeLevels::LatestOf(unreleased), 2);
  EXPECT_EQ(MekRIXUVTessCodeLevels::TessCodeLevelOf(unreleased, 5000), 2);
  EXPECT_EQ(MekRIXUVTessCodeLevels::LatestOf({0, 32000, 32000, 32000}), 0);
}

TEST(CodeVersion, SynchronisesWithLevelsAndConfigurations) {
  MekRIXUVTessCodeVersion version(3);
  // A level without a code does not leave the old value in place: the version drops from 3 to the
  // invalid 0, and the status reports it.
  EXPECT_EQ(version.SyncWithGivenRIXLevel(0), E_FAIL);
  EXPECT_EQ(version.GetValue(), 0);
  EXPECT_FALSE(version.IsValid());
  EXPECT_EQ(version.GetRIXLevel(), 0);
  EXPECT_EQ(version.SyncWithGivenRIXLevel(*MekMakeRef<MekSoftwareConfiguration>(MekRIXLevel{5000})), S_OK);
  EXPECT_TRUE(version == MekRIXUVTessCodeVersion::First());
  // Level 5000 lies in the band of code 2, and the way back gives the start of that band, 4628. A
  // level therefore does not survive the round trip through a version.
  EXPECT_EQ(version.GetRIXLevel(), 4628);
  version.SetLatest();
  EXPECT_TRUE(version == MekRIXUVTessCodeVersion::L17QX4_1() && version.IsValid());
  EXPECT_FALSE(MekRIXUVTessCodeVersion(4).IsValid());
  // A code beyond the known ones is invalid and maps to level 0, not to the nearest band.
  EXPECT_EQ(MekRIXUVTessCodeVersion(4).GetRIXLevel(), 0);
  EXPECT_TRUE(MekRIXUVTessCodeVersion::Dummy() < MekRIXUVTessCodeVersion::First());
  EXPECT_TRUE(MekRIXUVTessCodeVersion::L17QX4_1() >= MekRIXUVTessCodeVersion::L17QX4_1());
  EXPECT_TRUE(MekRIXUVTessCodeVersion() != MekRIXUVTessCodeVersion::Dummy());
}

TEST(CodeVersion, StreamsInOneByteBeforeStreamVersionOne) {
  // The reader must be given the same stream version as the writer, because the width of the
  // value, one byte or two, depends on it.
  for (const auto& [streamVersion, bytes] : {std::pair{0, 1u}, {1, 2u}}) {
    MekMathStream stream;
    MekRIXUVTessCodeVersion(3).Stream(stream, MekRIXUVStreamVersion(static_cast<unsigned char>(streamVersion)));
    EXPECT_EQ(stream.GetLength(), bytes);
    MekMathStream back(stream.GetData(), stream.GetLength());
    MekRIXUVTessCodeVersion read;
    EXPECT_TRUE(read.UnStream(back, MekRIXUVStreamVersion(static_cast<unsigned char>(streamVersion))));
    EXPECT_EQ(read.GetValue(), 3);
  }
}

TEST(StreamVersion, FollowsTheLevel) {
  MekClearReports();
  EXPECT_EQ(MekRIXUVStreamVersion::FromLevel(1679).GetValue(), 0);
  // Level 1679 gives version 0 and also leaves one report, which is why the reports are cleared
  // before this test and after it.
  EXPECT_EQ(MekGetReports().nullPointers, 1);
  EXPECT_EQ(MekRIXUVStreamVersion::FromLevel(1683).GetValue(), 0);
  // The option affects level 1683 only among those tried: it moves from version 0 to 1, while 1679
  // stays at 0. Being static, it is reset before the checks that follow.
  MekRIXUVCacheDbg::MekRIXUVCacheUseUnderDevUVStreamVersion = 1;
  EXPECT_EQ(MekRIXUVStreamVersion::FromLevel(1683).GetValue(), 1);
  EXPECT_EQ(MekRIXUVStreamVersion::FromLevel(1679).GetValue(), 0);
  MekRIXUVCacheDbg::MekRIXUVCacheUseUnderDevUVStreamVersion = 0;
  EXPECT_EQ(MekRIXUVStreamVersion::FromLevel(1686).GetValue(), 1);
  MekMathStream stream;
  MekRIXUVStreamVersion::Latest().Stream(stream);
  MekRIXUVStreamVersion read;
  MekMathStream back(stream.GetData(), stream.GetLength());
  EXPECT_TRUE(read.UnStream(back) && read == MekRIXUVStreamVersion::Latest());
  MekClearReports();
}

TEST(CacheDebugOptions, AreEchoedOnlyWithTheDebugFacility) {
  std::string text;
  MekRIXOutput sink(text);
  MekRIXOutput* earlier = MekRIXOutput::SetOut(&sink);
  setenv("MekRIXUVCacheSVertexStreamStrategy1", "2", 1);
  // The option is set in the environment, but without MekRIXDebug it is ignored and its value
  // stays 0. This step relies on MekRIXDebug not being set when the test starts.
  MekRIXUVCacheDbg::Load();
  EXPECT_EQ(text, "");
  EXPECT_EQ(MekRIXUVCacheDbg::MekRIXUVCacheSVertexStreamStrategy1, 0);

  setenv("MekRIXDebug", "", 1);
  MekRIXUVCacheDbg::Load();
  EXPECT_EQ(text, "Note (MekRIXUVCacheDbg): MekRIXUVCacheSVertexStreamStrategy1=2\n");
  EXPECT_EQ(MekRIXUVCacheDbg::MekRIXUVCacheSVertexStreamStrategy1, 2);

  unsetenv("MekRIXDebug");
  unsetenv("MekRIXUVCacheSVertexStreamStrategy1");
  // Loading again after both variables are gone returns the static option to 0, so later tests do
  // not inherit the 2.
  MekRIXUVCacheDbg::Load();
  // The sink is a local object, so the earlier output has to be back in place before the test
  // returns.
  MekRIXOutput::SetOut(earlier);
  EXPECT_EQ(MekRIXUVCacheDbg::MekRIXUVCacheSVertexStreamStrategy1, 0);
}

TEST(CacheSwitches, AreEnvironmentFlags) {
  setenv("UseActiveImplicitEvent", "", 1);
  MekRIXUVCacheSwitches::Load();
  EXPECT_TRUE(MekRIXUVCacheSwitches::UseActiveImplicitEvent);
  EXPECT_FALSE(MekRIXUVCacheSwitches::TestTessCacheAttribute);
  unsetenv("UseActiveImplicitEvent");
  // Unsetting the variable changes nothing by itself; the switch goes off only when Load runs
  // again.
  MekRIXUVCacheSwitches::Load();
  EXPECT_FALSE(MekRIXUVCacheSwitches::UseActiveImplicitEvent);
}

}  // namespace
