/*
 * Checks the settings and parameters of a tessellation: which values they refuse or clamp, what
 * copying and assignment carry over, who holds the extension, and which transaction is current.
 * Settings own a parameters object, and a transaction on it is opened with BeginEnd(0) and closed
 * with BeginEnd(1), or by the scope of a Transaction object. Open transactions are kept for each
 * thread, so the current one depends on the calling thread.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <thread>
#include <vector>

#include "platform/system/MekInstrumentation.h"
#include "tessellation/core/MekTessInError.h"
#include "tessellation/core/MekTessSettings.h"
#include "tests/support/RunState.h"

namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::Property;
using testing::Throws;

using ParametersTest = RunStateTest;

// Matches both the exception type and its message key, so an error of the same type for another
// reason fails the test.
auto ThrowsKey(const char* key) { return Throws<MekTessInError>(Property(&MekError::GetMsgId, key)); }

TEST_F(ParametersTest, RefusesASagThatIsNotPositive) {
  try {
    MekTessSettings settings(-0.25);
    FAIL();
  } catch (const MekError& error) {
    EXPECT_TRUE(error.IsAKindOf("MekTessInError") && error.IsAKindOf("MekError"));
    EXPECT_EQ(error.GetMsgCatalog(), "MekTessellation");
    EXPECT_THAT(error.GetNLSParameters(), ElementsAre("-0.25", "0"));
    EXPECT_THAT(error.GetSourceFileName(), EndsWith("MekTessParameters.cpp"));
    // Named from the source root, whatever folder the library was built in.
    EXPECT_STREQ(error.GetSourceFileName(), "tessellation/core/MekTessParameters.cpp");
    EXPECT_THAT(error.what(), testing::HasSubstr("(tessellation/core/MekTessParameters.cpp:"));
    const auto clone = error.CloneSelf();
    EXPECT_STREQ(clone->IsA(), "MekTessInError");
    EXPECT_STREQ(clone->what(), error.what());
  }
  // NaN compares false with everything, so a check for sag <= 0 would let it through; the rule has
  // to be that the sag is greater than zero.
  for (const double sag : {0.0, std::nan("")})
    EXPECT_THAT([&] { MekTessSettings settings(sag); }, ThrowsKey("TessInInvalidSag"));
}

TEST_F(ParametersTest, StepRules) {
  MekTessSettings settings(0.1, 0.0);
  EXPECT_TRUE(settings.IsStepActive()) << "only the constructor takes zero for a step";
  settings.SetStep(0.0);
  EXPECT_FALSE(settings.IsStepActive());
  EXPECT_EQ(settings.GetStep(), MekTessSettings::DefaultStep);

  settings.SetStepMin(5.0);
  EXPECT_EQ(settings.GetStepMin(), 5.0);
  settings.SetStep(8.0);
  // The minimum is held to half of an active step: with a step of 8, 5 becomes 4. While the step
  // was inactive, the same 5 was kept.
  settings.SetStepMin(5.0);
  EXPECT_EQ(settings.GetStepMin(), 4.0);
  settings.SetStepMin(-1.0);
  EXPECT_FALSE(settings.IsStepMinActive());
}

TEST_F(ParametersTest, ModesAndCountsKeepTheirRanges) {
  // The same 70000 ends as 100 through the constructor but as 3 through the setter, so the two
  // ways in are not interchangeable.
  MekTessSettings settings(0.1, 1.0, 0.5, 2, -1, 70000);
  EXPECT_EQ(settings.GetNbIsoU(), 2);
  EXPECT_EQ(settings.GetNbIsoV(), 100);
  settings.SetNbIsoU(150);
  settings.SetNbIsoV(70000);
  EXPECT_EQ(settings.GetNbIsoU(), 100);
  EXPECT_EQ(settings.GetNbIsoV(), 3);

  const auto modes = [&] {
    return std::vector{settings.GetTypeSortie(), settings.GetCalIsopare(), settings.GetWysiwyg()};
  };
  // Setting the output type also changes other modes. An unknown 7 reads back as 0 and leaves them
  // alone, index-only output clears the wysiwyg mode, and hidden-line output clears the
  // isoparametric mode too.
  settings.SetWysiwyg(2);
  settings.SetTypeSortie(7);
  EXPECT_THAT(modes(), ElementsAre(0, 2, 2));
  settings.SetTypeSortie(kOutputIndexOnly);
  EXPECT_THAT(modes(), ElementsAre(2, 2, 0));
  settings.SetTypeSortie(kOutputHiddenLine);
  EXPECT_THAT(modes(), ElementsAre(1, 0, 0));

  settings.SetDoctor(1);
  settings.UnsetDoctor(4);
  EXPECT_EQ(settings.GetDoctor(), 1);
  settings.UnsetDoctor(3);
  EXPECT_EQ(settings.GetDoctor(), 2);
}

TEST_F(ParametersTest, CopiesAreIndependentAndAssignmentKeepsTheCaller) {
  const MekTessSettings first(0.5, 1.0, 0.5, 0, 2, 3, "first");
  MekTessSettings copy(first);
  copy.SetSag(2.0);
  EXPECT_EQ(first.GetSag(), 0.5);

  MekTessSettings second(4.0);
  // Assignment brings the sag across but not the caller's name "first": the target keeps the name
  // it had.
  second = first;
  EXPECT_EQ(second.GetSag(), 0.5);
  EXPECT_EQ(second.GetParameters().GetCaller(), "Tessellation");
}

TEST_F(ParametersTest, DisposingReleasesTheExtensionAndIsNotRepeatedByTheOwner) {
  const auto extension = MekMakeRef<MekechExt>();
  MekTessSettings settings(0.1);
  settings.GetParameters().SetOmbrixExtension(extension.Get(), false);
  EXPECT_EQ(settings.GetParameters().HasOmbrixExtension(false), extension.Get());
  // The settings are destroyed before the extension reference. A second release by them would take
  // away the count that belongs to this test.
  settings.GetParameters().SetOmbrixExtension(nullptr, true);
  extension->AddRef();
  EXPECT_EQ(extension->Release(), 1);
}

TEST_F(ParametersTest, TheInnermostOpenTransactionIsCurrent) {
  EXPECT_THAT([] { MekTessParameters::GetCurrentParameters(true); }, ThrowsKey("TessInInvalidTransaction_ERR_101"));

  std::vector<MekTessSettings> settings(9, MekTessSettings(0.1));
  std::vector<MekTessParameters*> open;
  // The vector already has its full size, so the addresses kept in open stay valid.
  for (MekTessSettings& each : settings) open.emplace_back(&each.GetParameters())->BeginEnd(0);
  // Closes from the middle and both ends. After 1 is closed, 8 is still current; closing 8 makes 7
  // current, and closing 0 changes nothing.
  for (const int index : {1, 8, 0, 7, 4, 6, 2, 5, 3}) {
    EXPECT_EQ(MekTessParameters::GetCurrentParameters(true), open.back());
    settings[index].GetParameters().BeginEnd(1);
    std::erase(open, &settings[index].GetParameters());
  }
  EXPECT_EQ(MekTessParameters::GetCurrentParameters(false), nullptr);
}

TEST_F(ParametersTest, TransactionsBelongToTheirThread) {
  MekTessSettings mine(0.1), theirs(0.2);
  const MekTessParameters::Transaction transaction(mine.GetParameters());
  std::thread([&] {
    EXPECT_EQ(MekTessParameters::GetCurrentParameters(false), nullptr);
    const MekTessParameters::Transaction own(theirs.GetParameters());
    // A thread cannot close a transaction opened by another, and the failed attempt must leave its
    // own one current.
    EXPECT_THAT([&] { mine.GetParameters().BeginEnd(1); }, ThrowsKey("TessInInvalidTransaction_ERR_101"));
    EXPECT_EQ(MekTessParameters::GetCurrentParameters(true), &theirs.GetParameters());
  }).join();
  EXPECT_EQ(MekTessParameters::GetCurrentParameters(true), &mine.GetParameters());
}

}  // namespace
