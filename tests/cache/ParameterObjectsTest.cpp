/*
 * Checks the value objects that carry a tessellation request: how a parameter turns into mesher
 * settings and cache keys, how two parameters compare under tolerances, and how copies share a
 * reference-counted configuration. Tests typically build a parameter, change it through setters
 * and read it back through two small helpers that expect a zero status. Reference counts are
 * probed with AddRef, which returns the count including the probe itself, so a matching Release
 * has to follow. The last test covers the step from a configuration's level to the code level that
 * serves it.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <memory>

#include "platform/math/MekMathConstants.h"
#include "platform/math/MekTolerance.h"
#include "platform/model/MekRIXTessellateParam.h"
#include "platform/system/MekSoftwareConfiguration.h"
#include "tessellation/cache/MekRIXUVCommonSettings.h"
#include "tessellation/cache/MekRIXUVParam.h"
#include "tessellation/cache/MekRIXUVTessParam.h"
#include "tessellation/cache/MekTessellateParam.h"
#include "tessellation/cache/MekTessellateParamCache.h"
#include "tessellation/codec/MekRIXUVTessCodeVersion.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessSettings.h"

namespace {

using Format = MekTessellateParam::Format_T;

// Tolerances for comparisons that do not choose their own; differences elsewhere in the tests are
// sized against 0.001, such as 0.0009 to pass and 0.0011 to fail.
constexpr double kLength = 0.001;
constexpr double kAngle = 0.001;

// The sag of 1.0 is a placeholder that the call overwrites. A failed status does not stop the
// test, so callers expect sags other than 1.0 and settings left unfilled would show.
MekTessSettings SettingsOf(const MekTessellateParam& parameter) {
  MekTessSettings settings(1.0);
  EXPECT_EQ(parameter.GetTessSettings(settings), 0);
  return settings;
}

MekTessellateParamCache KeyOf(const MekTessellateParam& parameter) {
  MekTessellateParamCache key;
  EXPECT_EQ(parameter.GetTessellateParamCache(key), 0);
  return key;
}

// One non-zero count is enough to turn the iso lines on: (0, 3) and (4, 0) both give 1, and (0, 0)
// gives 0.
TEST(TessellateParam, BuildsSettingsThatComputeIsoLinesOnlyForNonZeroCounts) {
  struct Case {
    unsigned short u, v;
    int calIsopare;
  };
  for (const Case& c : {Case{0, 3, 1}, Case{4, 0, 1}, Case{0, 0, 0}}) {
    MekTessellateParam parameter(nullptr, 0.2);
    parameter.SetNbIsopars(c.u, c.v);
    parameter.SetTessRegularize(3);
    parameter.SetTessAdaptiveQuality(1);
    parameter.SetMaxStep(5.0);
    const MekTessSettings settings = SettingsOf(parameter);
    EXPECT_EQ(settings.GetCalIsopare(), c.calIsopare) << c.u << " " << c.v;
    // The counts are checked only when iso lines are computed; for (0, 0) the test leaves their
    // values open.
    if (c.calIsopare) {
      EXPECT_EQ(settings.GetNbIsoU(), c.u);
      EXPECT_EQ(settings.GetNbIsoV(), c.v);
    }
    EXPECT_FLOAT_EQ(settings.GetSag(), 0.2);
    EXPECT_FLOAT_EQ(settings.GetStep(), 5.0);
    // The angle was not set above, so this is the parameter's default of a quarter of pi reaching
    // the settings.
    EXPECT_FLOAT_EQ(settings.GetMaxAngle(), MekPI * 0.25);
    EXPECT_EQ(settings.GetTessRegularize(), 3);
    EXPECT_EQ(settings.GetTessAdaptiveQuality(), 1);
  }
}

// A parameter built from settings keeps them apart from its own values. Later setters change what
// the key and the comparison see, while GetTessSettings goes on returning the sag and step given
// at construction.
TEST(TessellateParam, KeepsHandingOutTheSettingsItWasBuiltFrom) {
  MekTessSettings original(0.5, 20.0, 0.3, 1, 4, 6);
  // A 1-D sag different from the sag of 0.5 lets the checks below tell which of the two was read.
  original.SetSag1D(0.25);
  original.SetTessRegularize(2);
  MekTessellateParam parameter(nullptr, original);
  unsigned short u = 0, v = 0;
  parameter.GetNbIsopars(u, v);
  EXPECT_EQ(u, 4);
  EXPECT_EQ(v, 6);
  EXPECT_EQ(parameter.GetTessRegularize(), 2);
  EXPECT_EQ(parameter.GetFormat(), MekTessellateParam::Classic);

  // From here the two sources disagree: the parameter says sag 0.1 and step 3, the settings it
  // holds say 0.5 and 20.
  parameter.SetMaxDeviation(0.1);
  parameter.SetMaxStep(3.0);
  const MekTessSettings handedOut = SettingsOf(parameter);
  EXPECT_EQ(handedOut.GetSag(), original.GetSag());
  EXPECT_EQ(handedOut.GetStep(), original.GetStep());
  EXPECT_EQ(handedOut.GetSag1D(), original.GetSag1D());

  const MekTessellateParamCache key = KeyOf(parameter);
  // The key mixes both sources: its deviation is the setter's 0.1, but its 1-D deviation is the
  // 0.25 of the settings.
  EXPECT_EQ(key.GetMaxDeviation(), 0.1);
  EXPECT_EQ(key.GetMaxDeviation1D(), original.GetSag1D());

  // The 1-D sag of comparisons comes from the settings too: a parameter without settings whose sag is that 1-D sag
  // still differs in its own 1-D sag.
  MekTessellateParam plain(nullptr, 0.1);
  // Step, angle, iso counts and regularisation are brought in line first, so that the inequality
  // rests on the 1-D sags: 0.1 against 0.25 is a gap of 0.15, far beyond 0.001.
  plain.SetMaxStep(3.0);
  plain.SetMaxAngle(parameter.GetMaxAngle());
  plain.SetNbIsopars(4, 6);
  plain.SetTessRegularize(2);
  EXPECT_EQ(plain.IsEqualTo(parameter, kLength, kAngle), 0);
  // A copy takes the held settings along, so its 1-D sag is 0.25 too and the two compare equal.
  MekTessellateParam copy(parameter);
  EXPECT_EQ(copy.IsEqualTo(parameter, kLength, kAngle), 1);
}

// Deviation, angle, step and the two iso counts are all different numbers, so a key filled in the
// wrong order would fail here.
TEST(TessellateParam, FillsTheCacheKeyInItsOwnOrder) {
  MekTessellateParam parameter(nullptr, 0.3);
  parameter.SetMaxAngle(0.4);
  parameter.SetMaxStep(7.0);
  parameter.SetNbIsopars(2, 5);
  // The key keeps the low eight bits of both options: 256 becomes 0, and 259 becomes 3, the same
  // as a plain 3. Option values 256 apart therefore share a key byte.
  for (const auto& [levels, bytes] : {std::pair{256, 0}, {3, 3}, {259, 3}}) {
    parameter.SetTessRegularize(levels);
    parameter.SetTessAdaptiveQuality(levels);
    const MekTessellateParamCache key = KeyOf(parameter);
    EXPECT_EQ(key.GetRegularizeOption(), bytes) << levels;
    EXPECT_EQ(key.GetAdaptiveQualityOption(), bytes) << levels;
    EXPECT_EQ(key.GetMaxDeviation(), 0.3);
    // Without settings the 1-D deviation falls back to the parameter's own sag.
    EXPECT_EQ(key.GetMaxDeviation1D(), 0.3);
    EXPECT_EQ(key.GetMaxAngle(), 0.4);
    EXPECT_EQ(key.GetMaxStep(), 7.0);
    EXPECT_EQ(key.GetNbIsoparU(), 2);
    EXPECT_EQ(key.GetNbIsoparV(), 5);
  }
}

// Formats 1 and 2 give keys with a refinement level of 7 and mode 2, and drop angle and step to 0.
// Format 0 and the values outside the tested formats, 5 and -1, keep angle and step, with level,
// mode and key format all 0.
TEST(UVCommonSettings, MapsEachFormatToItsKey) {
  struct Case {
    int format;
    double angle, step;
    unsigned char level, mode, keyFormat;
  };
  for (const Case& c : {Case{2, 0, 0, 7, 2, 2}, Case{1, 0, 0, 7, 2, 1}, Case{0, 0.5, 10, 0, 0, 0},
                        Case{5, 0.5, 10, 0, 0, 0}, Case{-1, 0.5, 10, 0, 0, 0}}) {
    MekTessellateParam parameter(nullptr, 0.2, static_cast<Format>(c.format));
    parameter.SetMaxAngle(0.5);
    parameter.SetMaxStep(10);
    parameter.SetNbIsopars(3, 3);
    parameter.DoGenerateVertexUVs(1);
    MekRIXUVParam key;
    EXPECT_EQ(MekRIXUVCommonSettings::GetParam(parameter, key), 0);
    EXPECT_EQ(key.GetMaxDeviation(), 0.2) << c.format;
    EXPECT_EQ(key.GetMaxAngle(), c.angle) << c.format;
    EXPECT_EQ(key.GetMaxStep(), c.step) << c.format;
    EXPECT_EQ(key.GetMaxRefinementLevel(), c.level) << c.format;
    EXPECT_EQ(key.GetRefinementMode(), c.mode) << c.format;
    EXPECT_EQ(key.GetFormat(), c.keyFormat) << c.format;
  }
}

TEST(UVCommonSettings, KeepsAKeyAConfigurationAndFlags) {
  const auto configuration = MekMakeRef<MekSoftwareConfiguration>(MekRIXLevel{5000});
  MekRIXUVCommonSettings settings;
  EXPECT_EQ(settings.GetSoftwareConfiguration(), nullptr);
  EXPECT_EQ(settings.GenerateVertexNormals(), 0);
  EXPECT_EQ(settings.SetSoftwareConfiguration(configuration.Get()), 0);
  // The arguments are deviation, refinement level, refinement mode and format, as the getters
  // below confirm.
  EXPECT_EQ(settings.SetParam(MekRIXUVParam(0.3, 5, 1, 2)), 0);
  settings.DoGenerateVertexUVs(1);
  {
    // The copy lives in an inner scope so that its reference is given back before the count is
    // taken.
    const MekRIXUVCommonSettings copy(settings);
    MekRIXUVParam key;
    EXPECT_EQ(copy.GetParam(key), 0);
    EXPECT_EQ(key.GetMaxDeviation(), 0.3);
    EXPECT_EQ(key.GetMaxRefinementLevel(), 5);
    EXPECT_EQ(key.GetRefinementMode(), 1);
    EXPECT_EQ(key.GetFormat(), 2);
    EXPECT_EQ(copy.GenerateVertexUVs(), 1);
    EXPECT_EQ(copy.GetSoftwareConfiguration(), configuration.Get());
  }
  EXPECT_EQ(configuration->AddRef(), 3);  // ours, the settings', and this one
  configuration->Release();
}

TEST(TessellateParam, ComparesFieldByField) {
  // Two separate objects at one level: their parameters must compare equal further down, which
  // shows that levels are compared and not addresses.
  const auto level7000 = MekMakeRef<MekSoftwareConfiguration>(MekRIXLevel{7000});
  const auto level7000Too = MekMakeRef<MekSoftwareConfiguration>(MekRIXLevel{7000});
  const MekTessellateParam base(nullptr, 1.0);
  struct Case {
    const char* change;
    void (*apply)(MekTessellateParam&);
    unsigned char equal;
  };
  // Each row after the first changes one property from its default. Normals and tangents start at
  // 1, UVs and Ws at 0, and the step starts infinite, so a step of 10 lies outside the tolerance.
  const Case cases[] = {
      {"nothing", [](MekTessellateParam&) {}, 1},
      {"format 1", [](MekTessellateParam& p) { p.SetFormat(MekTessellateParam::Compressed); }, 0},
      {"format 2", [](MekTessellateParam& p) { p.SetFormat(MekTessellateParam::Compressed2); }, 0},
      {"format 5", [](MekTessellateParam& p) { p.SetFormat(static_cast<Format>(5)); }, 0},
      {"step", [](MekTessellateParam& p) { p.SetMaxStep(10.0); }, 0},
      {"angle within", [](MekTessellateParam& p) { p.SetMaxAngle(MekPI * 0.25 + 0.0009); }, 1},
      {"angle beyond", [](MekTessellateParam& p) { p.SetMaxAngle(MekPI * 0.25 + 0.0011); }, 0},
      {"iso U", [](MekTessellateParam& p) { p.SetNbIsopars(1, 0); }, 0},
      {"iso V", [](MekTessellateParam& p) { p.SetNbIsopars(0, 1); }, 0},
      {"regularisation", [](MekTessellateParam& p) { p.SetTessRegularize(1); }, 0},
      {"adaptive quality", [](MekTessellateParam& p) { p.SetTessAdaptiveQuality(1); }, 0},
      {"normals", [](MekTessellateParam& p) { p.DoGenerateVertexNormals(0); }, 0},
      {"UVs", [](MekTessellateParam& p) { p.DoGenerateVertexUVs(1); }, 0},
      {"Ws", [](MekTessellateParam& p) { p.DoGenerateVertexWs(1); }, 0},
      {"tangents", [](MekTessellateParam& p) { p.DoGenerateVertexTangents(0); }, 0},
  };
  for (const Case& c : cases) {
    MekTessellateParam other(base);
    c.apply(other);
    // Both directions are checked, since the comparison has to be symmetric.
    EXPECT_EQ(base.IsEqualTo(other, kLength, kAngle), c.equal) << c.change;
    EXPECT_EQ(other.IsEqualTo(base, kLength, kAngle), c.equal) << c.change;
  }
  // Parameters differing in format alone never compare equal, whatever the tolerances.
  MekTessellateParam compressed(base);
  compressed.SetFormat(MekTessellateParam::Compressed);
  EXPECT_EQ(base.IsEqualTo(compressed, 1e9, 1e9), 0);

  // Lengths take the length tolerance and the angle the angle tolerance.
  MekTessellateParam longer(base), wider(base);
  // A difference of 0.005 lies between the two tolerances, 0.01 and 0.001. Swapping them must flip
  // the result, which would not happen if the wrong one were applied.
  longer.SetMaxDeviation(1.005);
  wider.SetMaxAngle(MekPI * 0.25 + 0.005);
  EXPECT_EQ(base.IsEqualTo(longer, 0.01, 0.001), 1);
  EXPECT_EQ(base.IsEqualTo(longer, 0.001, 0.01), 0);
  EXPECT_EQ(base.IsEqualTo(wider, 0.001, 0.01), 1);
  EXPECT_EQ(base.IsEqualTo(wider, 0.01, 0.001), 0);

  // Each side's modeller level, 0 without a configuration.
  const MekTessellateParam at7000(level7000.Get(), 1.0);
  const MekTessellateParam at7000Too(level7000Too.Get(), 1.0);
  const auto level0 = MekMakeRef<MekSoftwareConfiguration>(MekRIXLevel{0});
  const MekTessellateParam at0(level0.Get(), 1.0);
  EXPECT_EQ(base.IsEqualTo(MekTessellateParam(nullptr, 1.0), kLength, kAngle), 1);
  EXPECT_EQ(base.IsEqualTo(at7000, kLength, kAngle), 0);
  EXPECT_EQ(at7000.IsEqualTo(base, kLength, kAngle), 0);
  EXPECT_EQ(at7000.IsEqualTo(at7000Too, kLength, kAngle), 1);
  EXPECT_EQ(base.IsEqualTo(at0, kLength, kAngle), 1);
}

// The largest double on each side of a that the tolerant comparison still accepts, found step by step.
double LastAccepted(double a, double tolerance, double direction) {
  const double epsilon = MekGetDefaultTolerance().GetRelativeEpsilon();
  // This mirrors the arithmetic of the tolerant comparison, with a relative part scaled by the
  // larger magnitude plus the absolute tolerance. If that formula changes, this one must follow,
  // because the test depends on the exact last bit.
  const auto accepts = [&](double b) {
    return std::fabs(b - a) <= std::max(std::fabs(a), std::fabs(b)) * epsilon + tolerance;
  };
  const double outward = direction * 1e300, inward = -outward;
  // Starts at an estimate of the bound, for a = 1 and tolerance 0.001 just beyond 1.001 or 0.999.
  // The first loop steps inward until a value is accepted, the second outward while the neighbour
  // still is, so the result is accepted and the next double outward is not.
  double b = a + direction * (tolerance + (std::fabs(a) + tolerance) * epsilon);
  while (!accepts(b)) b = std::nextafter(b, inward);
  while (accepts(std::nextafter(b, outward))) b = std::nextafter(b, outward);
  return b;
}

TEST(TessellateParam, IncludesBothBoundsOfTheTolerance) {
  const MekTessellateParam a(nullptr, 1.0);
  for (const double direction : {1.0, -1.0}) {
    const double last = LastAccepted(1.0, kLength, direction);
    const double first = std::nextafter(last, direction * 1e300);
    for (auto set : {&MekTessellateParam::SetMaxDeviation, &MekTessellateParam::SetMaxStep}) {
      MekTessellateParam b(a);
      // The default step is infinite, so both sides get 1.0 before the chosen setter moves one
      // value to the bound; the value not under test stays equal.
      b.SetMaxStep(1.0);
      MekTessellateParam reference(a);
      reference.SetMaxStep(1.0);
      (b.*set)(last);
      EXPECT_EQ(reference.IsEqualTo(b, kLength, kAngle), 1) << direction;
      (b.*set)(first);
      EXPECT_EQ(reference.IsEqualTo(b, kLength, kAngle), 0) << direction;
    }
  }
}

TEST(TessellateParam, CopiesOwnTheirSettingsAndReferences) {
  const auto configuration = MekMakeRef<MekSoftwareConfiguration>(MekRIXLevel{5000});
  auto source = std::make_unique<MekTessellateParam>(configuration.Get(), MekTessSettings(0.7, 9.0));
  MekTessellateParam copy(*source);
  MekTessellateParam assigned(nullptr, 3.0);
  assigned = *source;
  // Four references are held, by this test, the source, the copy and the assigned parameter; the
  // probe makes five.
  EXPECT_EQ(configuration->AddRef(), 5);
  configuration->Release();
  // The source goes first, so the copies below cannot be reading settings that it owned.
  source.reset();
  for (const MekTessellateParam* parameter : {&copy, &assigned}) {
    EXPECT_FLOAT_EQ(SettingsOf(*parameter).GetSag(), 0.7);
    EXPECT_FLOAT_EQ(SettingsOf(*parameter).GetStep(), 9.0);
    EXPECT_EQ(parameter->GetSoftwareConfiguration(), configuration.Get());
  }
  // Assigning a parameter without settings must also discard those held before, or the sag would
  // still read 0.7. The configuration is let go as well, leaving two holders and the probe.
  assigned = MekTessellateParam(nullptr, 2.0);
  EXPECT_EQ(assigned.GetSoftwareConfiguration(), nullptr);
  EXPECT_FLOAT_EQ(SettingsOf(assigned).GetSag(), 2.0);
  EXPECT_EQ(configuration->AddRef(), 3);
  configuration->Release();
}

TEST(TessellateParam, CopiesTheModellersRequest) {
  MekRIXTessellateParam request;
  request._Sag = 0.4;
  request._Step = 12.0;
  request._Angle = 0.2;
  // The four flags are the opposite of the defaults checked for the plain parameter below, so a
  // flag that was not copied would show.
  request._VertexNormals = 0;
  request._VertexUVs = 1;
  request._VertexWs = 1;
  request._VertexTangents = 0;
  const MekTessellateParam parameter(nullptr, request);
  EXPECT_EQ(parameter.GetMaxDeviation(), 0.4);
  EXPECT_EQ(parameter.GetMaxStep(), 12.0);
  EXPECT_EQ(parameter.GetMaxAngle(), 0.2);
  EXPECT_EQ(parameter.GenerateVertexNormals(), 0);
  EXPECT_EQ(parameter.GenerateVertexUVs(), 1);
  EXPECT_EQ(parameter.GenerateVertexWs(), 1);
  EXPECT_EQ(parameter.GenerateVertexTangents(), 0);
  EXPECT_EQ(parameter.GetFormat(), MekTessellateParam::Classic);
  EXPECT_EQ(parameter.GetTessRegularize(), 0);

  const MekTessellateParam plain(nullptr, 0.4, MekTessellateParam::Compressed2);
  EXPECT_EQ(plain.GetMaxStep(), MekMathInfinite);
  EXPECT_EQ(plain.GetMaxAngle(), MekPI * 0.25);
  EXPECT_EQ(plain.GenerateVertexNormals(), 1);
  EXPECT_EQ(plain.GenerateVertexTangents(), 1);
  EXPECT_EQ(plain.GenerateVertexUVs() + plain.GenerateVertexWs(), 0);
  EXPECT_EQ(plain.GetFormat(), MekTessellateParam::Compressed2);
}

// Construction accepts the zero sag; the error appears only when settings are made from it, as an
// exception and not as a status.
TEST(TessellateParam, LetsTheSettingsRefuseASagOfZero) {
  const MekTessellateParam parameter(nullptr, 0.0);
  MekTessSettings settings(1.0);
  EXPECT_THROW(parameter.GetTessSettings(settings), MekTessInError);
}

TEST(UVTessParam, HoldsItsRequest) {
  const auto configuration = MekMakeRef<MekSoftwareConfiguration>();
  MekRIXUVTessParam parameter(configuration.Get(), 0.3, MekRIXUVTessParam::Compressed);
  parameter.SetMaxStep(4.0);
  parameter.DoGenerateVertexWs(1);
  const MekRIXUVTessParam copy(parameter);
  EXPECT_EQ(copy.GetMaxDeviation(), 0.3);
  EXPECT_EQ(copy.GetMaxStep(), 4.0);
  EXPECT_EQ(copy.GetMaxAngle(), MekPI * 0.25);
  EXPECT_EQ(copy.GetFormat(), MekRIXUVTessParam::Compressed);
  EXPECT_EQ(copy.GenerateVertexNormals(), 1);
  EXPECT_EQ(copy.GenerateVertexWs(), 1);
  EXPECT_EQ(copy.GetSoftwareConfiguration(), configuration.Get());
  // Held by this test, the parameter and its copy; the probe is the fourth.
  EXPECT_EQ(configuration->AddRef(), 4);
  configuration->Release();
}

// A level is served by the highest code level not above it: 7100 gives 7000, 5000 gives 4628, 4627
// gives 1, and 0 stays 0.
TEST(CodeVersion, GivesConfigurationsAtTheLevelsOfCodeLevels) {
  MekSoftwareConfiguration* latest = MekRIXUVTessCodeVersion::GetLatestRegisteredSoftConfig();
  ASSERT_NE(latest, nullptr);
  EXPECT_EQ(latest->GetLevel(), 7000);
  // The returned configuration carries a reference that the caller has to release; the same holds
  // for the synchronized ones below.
  latest->Release();
  for (const auto& [level, synchronized] :
       {std::pair<MekRIXLevel, MekRIXLevel>{5000, 4628}, {0, 0}, {4628, 4628}, {4627, 1}, {7100, 7000}}) {
    const auto configuration = MekMakeRef<MekSoftwareConfiguration>(level);
    MekSoftwareConfiguration* result = MekRIXUVTessCodeVersion::GetSynchronizedSoftConfig(*configuration);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetLevel(), synchronized) << level;
    // Even where the level already matches, as for 4628 and 0, the result is a different object
    // from the one passed in.
    EXPECT_NE(result, configuration.Get());
    result->Release();
  }
}

}  // namespace
