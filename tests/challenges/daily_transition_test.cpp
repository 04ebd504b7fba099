// The record that takes a daily challenge into the game scene: it carries the challenge's
// bundle name and whether it is a colour challenge, and its loading routine always ends (at once
// without a bundle name; without a daily configuration chosen, with a warning).
#include <gtest/gtest.h>

#include <memory>

#include "challenges/DailyGameModeTransitionInfo.h"
#include "challenges/variants/ColorTintGameMode.h"
#include "challenges/variants/SprintMatchGameMode.h"
#include "modes/GameModesController.h"
#include "platform/base/LogCapture.h"
#include "support/BundleFixture.h"
#include "support/EngineFixture.h"

namespace {

namespace M = Velonti::Mosaro;

class DailyTransitionRunner : public platform::Component {};

class DailyTransitionTest : public testsupport::EngineTest {
 protected:
  ~DailyTransitionTest() override { M::GameModesController::Instance().ModeInfo.Reset(); }

  // Runs the record's loading routine; whether it ended within a few frames.
  bool RunsToItsEnd(M::DailyGameModeTransitionInfo& record) {
    auto& runner = World().CreateObject("Runner").AddComponent<DailyTransitionRunner>();
    const platform::RoutineHandle routine = runner.StartRoutine(record.LoadingRoutine(Engine()));
    for (int i = 0; i < 10 && routine.IsRunning(); ++i) Step();
    return !routine.IsRunning();
  }
};

TEST_F(DailyTransitionTest, TheRecordCarriesTheBundleAndTheColourFlagOfTheChallenge) {
  M::ColorTintGameModeInfo colour;
  colour.ChallengeData.AssetBundle = "autumn_colours";
  M::SprintMatchGameModeInfo sprint;
  const auto colourRecord = M::DailyGameModeTransitionInfo::For(colour);
  EXPECT_EQ(colourRecord->AssetBundleName, "autumn_colours");
  EXPECT_TRUE(colourRecord->isColoredMode);
  const auto sprintRecord = M::DailyGameModeTransitionInfo::For(sprint);
  EXPECT_EQ(sprintRecord->AssetBundleName, "");
  EXPECT_FALSE(sprintRecord->isColoredMode);
}

TEST_F(DailyTransitionTest, TheLoadingRoutineEndsWithOrWithoutABundleAndKeepsTheDefaultLook) {
  auto chosen = std::make_shared<M::SprintMatchGameModeInfo>();
  chosen->StyleSetPath = "Styles/EndlessStyleSet";
  M::GameModesController::Instance().ChooseRunTimeMode(chosen);
  ASSERT_EQ(M::GameModesController::Instance().ModeInfo.Get(), chosen.get());

  M::DailyGameModeTransitionInfo none;
  EXPECT_TRUE(RunsToItsEnd(none));
  EXPECT_EQ(log.CountAtLeast(platform::log::Level::Error), 0u);
  // The host has no such bundle: the failed downloads are logged, the default look stays.
  M::DailyGameModeTransitionInfo named;
  named.AssetBundleName = "winter_look";
  EXPECT_TRUE(RunsToItsEnd(named));
  EXPECT_EQ(chosen->StyleSetPath, "Styles/EndlessStyleSet");
  EXPECT_FALSE(chosen->StyleSet.Get());
  for (const auto& line : log.Lines()) {
    if (line.level >= platform::log::Level::Error) {
      EXPECT_EQ(line.text, "HTTP 404 Not Found");
    }
  }

  // No daily configuration chosen: nothing to apply the look to.
  log.Clear();
  M::GameModesController::Instance().ModeInfo.Reset();
  EXPECT_TRUE(RunsToItsEnd(named));
  EXPECT_EQ(log.CountAtLeast(platform::log::Level::Error), 0u);
}

TEST_F(DailyTransitionTest, TheLoadingRoutineGivesAColourChallengeTheColouredSetOfItsBundle) {
  WriteContent("Styles/Default.json", R"({"type": "TileStyleSet", "MainStyle": "Styles/DefaultMain"})");
  WriteContent("Styles/DefaultMain.json", R"({"type": "TileImagedStyle"})");
  Engine().Content().RegisterBuilder("Environment", [](platform::SceneObject&, const nlohmann::json&) {});
  const std::string archive = testsupport::BundleArchive(testsupport::LookBundle("Look"));
  Engine().BuiltInHost().Register("assets/mosaro/AssetBundles/Android/", [&archive](std::string_view path) -> std::optional<std::string> {
    if (path.ends_with("Look.manifest")) return std::string("Hash: 0123456789abcdef0123456789abcdef\n");
    if (path.ends_with("Look.txt")) return archive;
    return std::nullopt;
  });
  auto chosen = std::make_shared<M::ColorTintGameModeInfo>();
  chosen->StyleSetPath = "Styles/Default";
  chosen->ChallengeData.AssetBundle = "Look";
  M::GameModesController::Instance().ChooseRunTimeMode(chosen);
  const auto record = M::DailyGameModeTransitionInfo::For(*chosen);
  EXPECT_TRUE(RunsToItsEnd(*record));
  ASSERT_TRUE(chosen->StyleSet.Get());
  EXPECT_EQ(chosen->StyleSet.Get()->Name(), "Colored");
  ASSERT_TRUE(chosen->GetEnvironmentTemplate());
  EXPECT_EQ(chosen->GetEnvironmentTemplate()->Name(), "Backdrop");
  EXPECT_EQ(log.CountAtLeast(platform::log::Level::Error), 0u);
}

TEST_F(DailyTransitionTest, ARunTimeConfigurationOutlivesTheNextChoiceByOne) {
  M::GameModesController& modes = M::GameModesController::Instance();
  auto first = std::make_shared<M::SprintMatchGameModeInfo>();
  std::weak_ptr<M::SprintMatchGameModeInfo> firstAlive = first;
  modes.ChooseRunTimeMode(std::move(first));
  modes.ChooseRunTimeMode(std::make_shared<M::ColorTintGameModeInfo>());
  // The game of the first may still be on screen (its result view starts the next one).
  EXPECT_FALSE(firstAlive.expired());
  modes.ChooseRunTimeMode(std::make_shared<M::ColorTintGameModeInfo>());
  EXPECT_TRUE(firstAlive.expired());
}

}  // namespace
