// Real bodies meshed with the settings a user may pick beside the sweeps' own: a coarser or finer sag, a tighter or
// looser angle, face by face. Each row is a setting at which a body was once meshed wrongly.

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/BodyMesh.h"
#include "tests/support/RunState.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Matcher;
using ::testing::StartsWith;

struct Setting {
  const char* body;
  double sagFactor;
  double angleDegrees;
  bool faceByFace;
  double stepInSags = 0;  // The longest segment, in the run's sags; no limit when 0.
};

std::string NameOf(const Setting& setting) {
  std::string name = std::string(setting.body) + "_sag" + std::to_string(setting.sagFactor) + "_angle" +
                     std::to_string(setting.angleDegrees) + (setting.faceByFace ? "_FaceByFace" : "") +
                     (setting.stepInSags > 0 ? "_step" + std::to_string(setting.stepInSags) : "");
  std::ranges::replace_if(
      name, [](char letter) { return !std::isalnum(static_cast<unsigned char>(letter)); }, '_');
  return name;
}

bool HasBody(const std::string& name) { return std::ranges::count(AllBodyNames(), name) > 0; }

// One row a line, however short the rows.
// clang-format off
const Setting kSettings[] = {
    {"sample_crankarm", 0.5, 90, false},
    {"printer_x_end", 1, 11.25, false},
    {"shape_drilled_torus", 1, 15, false},
    {"sample_modern_cooker_1", 1.5, 11.25, true},
    // Meshed alone without a configuration, these took the first generation's paths and lost area.
    {"electronic_d_sod_123", 1, 11.25, true},
    {"printer_fan_spacer_clip", 0.7, 30, true},
    {"printer_x_end", 0.5, 20, false},
    // A step lays grid lines across plane faces at a fixed spacing; one that passes a hair from a point of an edge
    // leaves a sliver there once the crossing is taken out.
    {"cone", 1, 30, false, 5},
    {"printer_heatbed_cable_cover_bottom", 1, 30, false, 5},
    {"printer_heatbed_cable_cover_bottom", 1, 30, false, 20},
    {"shape_wavy_extrusion", 1, 30, false, 5},
    {"electronic_sata_amphenol_10029364_001lf_horizontal", 0.3, 30, false, 20},
    {"sample_propeller", 0.1, 11.25, false},
    // Judged against the true volume, where the file states one 1% short.
    {"shape_wavy_extrusion", 0.05, 11.25, false},
    // So coarse that the mesh misses, or gains, more than 3% of the area while it keeps within the sag.
    {"shape_sphere", 5, 30, false},
    {"shape_torus", 5, 45, false},
    {"shape_drilled_torus", 5, 90, false},
    {"electronic_testpoint_loop_d1_80mm_drill1_0mm_beaded", 5, 60, false},
    // Face by face as well: six chords round a wire of radius 2.5 keep within the sag and give 3/pi of its area.
    {"electronic_testpoint_loop_d1_80mm_drill1_0mm_beaded", 5, 90, true},
    {"shape_plate_8", 3, 60, false},
    {"shape_plate_16", 3, 90, false},
    {"printer_heatbed_cable_cover_bottom", 0.2, 11.25, true},
    {"printer_z_carriage_rear", 0.3, 11.25, true},
    // At the blade tips a flip to the shorter diagonal laid a triangle clockwise in (u, v) over its neighbour.
    {"sample_propeller", 1, 90, true},
    {"sample_propeller", 3, 90, true},
    // At the blade tips a triangle folded against its corners was flipped across its first bar into another folded
    // pair and back, and the flip across its last bar, which makes a sound pair, was never tried.
    {"sample_propeller", 0.5, 15, true},
    {"sample_propeller", 0.05, 11.25, true},
    // Where no such flip is offered, the walk as before: on faces 75 and 76 at five sags a folded triangle is put
    // right only by a flip into a worse pair and a second flip with another neighbour.
    {"sample_propeller", 5, 60, false},
    // At the blades' thin rims the sweep of the polygon round a crossing point taken out ended on a grid line's points
    // at one level, and the only fan over them, from an edge point beside the line's end, faced against its corners.
    {"sample_propeller", 0.1, 15, false},
    {"sample_propeller", 1, 15, false},
    {"sample_propeller", 5, 15, false},
    // On bands half a unit wide, a cone's and a flat ring's, the slide of a crossing point along the rim drew a chord
    // past the opposite corner, and the triangle faced into the material.
    {"printer_x_end", 5, 45, true},
    {"printer_z_carriage_rear", 5, 60, true},
    // A grid row lies nearer a tightly bent rim than the rim's chord strays, and a triangle from a grid point to the
    // chord stands upright on it. At the corners' mean (u, v) the surface leans towards it; at the foot of its centre,
    // beyond the rim, away.
    {"sample_modern_cooker_1", 2, 15, true},
    {"sample_modern_refrigerator_1_opened", 3, 15, true},
    {"shape_drilled_torus", 2, 30, false},
    {"shape_drilled_torus", 5, 15, true},
};
// clang-format on

class OtherSettings : public RunStateTest, public ::testing::WithParamInterface<Setting> {};

TEST_P(OtherSettings, MeshTheBodySoundly) {
  const Setting& setting = GetParam();
  if (!HasBody(setting.body)) GTEST_SKIP() << setting.body << " is not in the models folder";
  const SampleBody sample = LoadBodyWithTrueFigures(setting.body);
  const double sag = sample._Sag * setting.sagFactor;
  const BodyMesh mesh =
      MeshBody(sample, {.sagFactor = setting.sagFactor,
                        .angle = setting.angleDegrees * MekPI / 180,
                        .localMode = setting.faceByFace ? kLocalFaceByFace : kLocalOff,
                        .step = setting.stepInSags > 0 ? std::optional(setting.stepInSags * sag) : std::nullopt});
  EXPECT_THAT(setting.faceByFace ? FindFaceFaults(sample, mesh) : FindBodyFaults(sample, mesh), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Bodies, OtherSettings, ::testing::ValuesIn(kSettings),
                         [](const auto& test) { return NameOf(test.param); });

// Settings at which faces meshed alone once strayed further from their surfaces than a grid cell's diagonal may: the
// points where the grid's lines meet the rims slid each to its nearest edge point, and lines became chords across.
const Setting kCloseSettings[] = {
    {"printer_x_end", 0.1, 30, true},
    {"shape_loft", 0.05, 30, true},
};

class CloseSettings : public OtherSettings {};

TEST_P(CloseSettings, KeepEveryFaceWithinTwiceTheSag) {
  const Setting& setting = GetParam();
  if (!HasBody(setting.body)) GTEST_SKIP() << setting.body << " is not in the models folder";
  const SampleBody sample = LoadBodyWithTrueFigures(setting.body);
  const BodyMesh mesh = MeshBody(sample, {.sagFactor = setting.sagFactor,
                                          .angle = setting.angleDegrees * MekPI / 180,
                                          .localMode = setting.faceByFace ? kLocalFaceByFace : kLocalOff});
  for (std::size_t face = 0; face < mesh.faces.size(); ++face)
    EXPECT_LE(DeviationOf(mesh.faces[face], *sample._Body->GetFaces()[face]) / mesh.sag, 2.1) << "face " << face;
}

INSTANTIATE_TEST_SUITE_P(Bodies, CloseSettings, ::testing::ValuesIn(kCloseSettings),
                         [](const auto& test) { return NameOf(test.param); });

// An older configuration slides each point to its nearest good neighbour, as the meshes stored at that level have it.
TEST_F(CloseSettings, AreLeftToTheNewestBehaviour) {
  if (!HasBody("printer_x_end")) GTEST_SKIP() << "printer_x_end is not in the models folder";
  const SampleBody sample = LoadBodyWithTrueFigures("printer_x_end");
  const BodyMesh mesh = MeshBody(
      sample, {.sagFactor = 0.1, .level = MekRIXVersionLevel_Tess_XScaleCompliance, .localMode = kLocalFaceByFace});
  EXPECT_GT(DeviationOf(mesh.faces[87], *sample._Body->GetFaces()[87]) / mesh.sag, 2.5);
}

// With a configuration the mesher keeps the rules on which stored meshes rest, and some of their results are wrong.
// Each row is such a setting, with the faults that those rules leave; a change in them is a change in the meshes of
// configured runs.
struct ConfiguredSetting {
  Setting setting;
  std::vector<const char*> faults;  // How each fault begins, in the order in which they are found.
};

const ConfiguredSetting kConfiguredSettings[] = {
    // At the pole of a spline face, a fan triangle on three points of the rim edge stands straight across the
    // surface. The older check flips a triangle only past the fold angle, and this one is a right angle away.
    {{"sample_crankarm", 0.05, 11.25, false}, {"face 35 has 1 flipped triangles", "face 41 has 1 flipped triangles"}},
    // Triangles turned against the surface by less than the fold angle, which is all that the older check looks for;
    // on the torus, two at the rim of a hole, one of them in a fan.
    {{"shape_drilled_torus", 1, 15, false}, {"face 0 has 2 flipped triangles"}},
    {{"shape_loft", 1, 15, false}, {"face 3 has 1 flipped triangles"}},
    {{"unit_spline_sheet", 5, 45, false}, {"face 1 has 1 flipped triangles"}},
    // Three points of one grid line: a triangle that has no area in (u, v) and stands across the surface.
    {{"sample_propeller", 0.5, 11.25, false}, {"face 10 has 1 flipped triangles"}},
    // On the fillets, strips take pairs in whose implied diagonal makes a triangle turned against the surface: a pair
    // is rated by the diagonal it was cut with. The last four faults show without a configuration as well.
    {{"electronic_dsub_26_hd_male_vertical_p2_29x1_98mm_mounti", 2, 45, false},
     {"face 114 has 2 flipped triangles", "face 115 has 2 flipped triangles", "face 118 has 2 flipped triangles",
      "face 119 has 2 flipped triangles", "face 134 has 2 flipped triangles", "face 135 has 2 flipped triangles",
      "face 138 has 2 flipped triangles", "face 139 has 2 flipped triangles"}},
};

class ConfiguredOtherSettings : public RunStateTest, public ::testing::WithParamInterface<ConfiguredSetting> {};

TEST_P(ConfiguredOtherSettings, LeaveOnlyTheFaultsOfTheOlderRules) {
  const Setting& setting = GetParam().setting;
  if (!HasBody(setting.body)) GTEST_SKIP() << setting.body << " is not in the models folder";
  const SampleBody sample = LoadBodyWithTrueFigures(setting.body);
  const BodyMesh mesh = MeshBody(
      sample, {.sagFactor = setting.sagFactor, .angle = setting.angleDegrees * MekPI / 180, .level = GetKvdRIXLevel()});
  std::vector<Matcher<std::string>> faults;
  for (const char* fault : GetParam().faults) faults.push_back(StartsWith(fault));
  EXPECT_THAT(FindBodyFaults(sample, mesh), ElementsAreArray(faults));
}

INSTANTIATE_TEST_SUITE_P(Bodies, ConfiguredOtherSettings, ::testing::ValuesIn(kConfiguredSettings),
                         [](const auto& test) { return NameOf(test.param.setting); });

}  // namespace
