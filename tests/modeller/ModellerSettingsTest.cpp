// The settings of the modeller-side tessellators, made from a cache-side request.

#include <gtest/gtest.h>

#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/core/MekTessSettings.h"
#include "tessellation/modeller/MekRIXZorSettings.h"

// Tangents are asked for with the opposite of the UV flag, so settings that mixed the two up would
// fail in both rounds. The round with 0 is the one that shows normals and Ws being forced on,
// since there the request declines both.
TEST(ModellerSettings, WantNormalsAndWsWhateverTheRequestAndUVsAndTangentsAsItSays) {
  for (const unsigned char wanted : {0, 1}) {
    MekTessellateParam parameter(nullptr, 0.01);
    parameter.DoGenerateVertexNormals(wanted);
    parameter.DoGenerateVertexWs(wanted);
    parameter.DoGenerateVertexUVs(wanted);
    parameter.DoGenerateVertexTangents(static_cast<unsigned char>(1 - wanted));
    const MekRIXZorSettings settings(parameter, nullptr);
    EXPECT_EQ(settings.GenerateVertexNormals(), 1);
    EXPECT_EQ(settings.GenerateVertexWs(), 1);
    EXPECT_EQ(settings.GenerateVertexUVs(), wanted);
    EXPECT_EQ(settings.GenerateVertexTangents(), 1 - wanted);
  }
}

// A request built from settings hands those settings out, iso lines and all, and the run takes them rather than the
// request's three values.
TEST(ModellerSettings, TakeTheRequestsOwnTessellationSettingsAndKey) {
  // The iso counts differ, 4 along U and 6 along V, so that swapped directions would show in the
  // checks below.
  MekTessSettings own(0.02, 5.0, 0.5, 1, 4, 6, "Tessellation");
  const MekTessellateParam parameter(nullptr, own);
  const MekRIXZorSettings settings(parameter, nullptr);
  EXPECT_DOUBLE_EQ(settings.GetTessSettings().GetSag(), own.GetSag());
  EXPECT_DOUBLE_EQ(settings.GetTessSettings().GetStep(), own.GetStep());
  EXPECT_EQ(settings.GetTessSettings().GetParameters().GetNbIsoU(), 4);
  EXPECT_EQ(settings.GetTessSettings().GetParameters().GetNbIsoV(), 6);

  // The expected key comes from the request itself, so both ways of making a key are held against
  // each other. The literal 4 and 6 further down also catch iso counts lost on both sides alike,
  // which a comparison alone would let through.
  MekTessellateParamCache expected, key;
  parameter.GetTessellateParamCache(expected);
  EXPECT_EQ(settings.GetTessellateParamCache(key), S_OK);
  EXPECT_TRUE(key.IsMatching(expected, 0.0));
  EXPECT_EQ(key.GetNbIsoparU(), 4);
  EXPECT_EQ(key.GetNbIsoparV(), 6);
  EXPECT_DOUBLE_EQ(key.GetMaxStep(), expected.GetMaxStep());

  // The UV key is held against the deviation and angle that the request reports, not against the
  // numbers given to the settings above.
  MekRIXUVParam uvKey;
  settings.GetParam(uvKey);
  EXPECT_DOUBLE_EQ(uvKey.GetMaxDeviation(), parameter.GetMaxDeviation());
  EXPECT_DOUBLE_EQ(uvKey.GetMaxAngle(), parameter.GetMaxAngle());
  EXPECT_EQ(uvKey.GetFormat(), 0);
}
