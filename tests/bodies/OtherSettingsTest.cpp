// Real bodies meshed with the settings a user may pick beside the sweeps' own: a coarser or finer sag, a tighter or
// looser angle, face by face. Each row is a setting at which a body was once meshed wrongly.

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "tests/support/BodyMesh.h"
#include "tests/support/RunState.h"

namespace {

using ::testing::IsEmpty;

struct Setting {
  const char* body;
  double sagFactor;
  double angleDegrees;
  bool faceByFace;
};

std::string NameOf(const Setting& setting) {
  std::string name = std::string(setting.body) + "_sag" + std::to_string(setting.sagFactor) + "_angle" +
                     std::to_string(setting.angleDegrees) + (setting.faceByFace ? "_FaceByFace" : "");
  std::ranges::replace_if(
      name, [](char letter) { return !std::isalnum(static_cast<unsigned char>(letter)); }, '_');
  return name;
}

bool HasBody(const std::string& name) { return std::ranges::count(AllBodyNames(), name) > 0; }

const Setting kSettings[] = {
    {"sample_crankarm", 0.5, 90, false},
    {"printer_x_end", 1, 11.25, false},
    {"shape_drilled_torus", 1, 15, false},
};

class OtherSettings : public RunStateTest, public ::testing::WithParamInterface<Setting> {};

TEST_P(OtherSettings, MeshTheBodySoundly) {
  const Setting& setting = GetParam();
  if (!HasBody(setting.body)) GTEST_SKIP() << setting.body << " is not in the models folder";
  const SampleBody sample = LoadBodyWithTrueFigures(setting.body);
  const BodyMesh mesh = MeshBody(sample, {.sagFactor = setting.sagFactor,
                                          .angle = setting.angleDegrees * MekPI / 180,
                                          .localMode = setting.faceByFace ? kLocalFaceByFace : kLocalOff});
  EXPECT_THAT(setting.faceByFace ? FindFaceFaults(sample, mesh) : FindBodyFaults(sample, mesh), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Bodies, OtherSettings, ::testing::ValuesIn(kSettings),
                         [](const auto& test) { return NameOf(test.param); });

}  // namespace
