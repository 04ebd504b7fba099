// The records that travel with a change of scene: what each factory makes, and the base record's
// loading routine.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "support/EngineFixture.h"
#include "modes/ScenesTransitionInfo.h"

namespace Velonti::Mosaro {
namespace {

using Point = MainMenuTransitionInfo::MenuPoint;

// The cases share one loop, and each check streams the factory's name, so a failure tells which
// row broke.
TEST(GameOverRecordsTest, MainMenuFactoriesOpenTheirPoint) {
  struct Case {
    const char* factory;
    std::shared_ptr<MainMenuTransitionInfo> record;
    Point point;
    bool daily;
  };
  const Case cases[] = {
      {"ModePickerPoint", MainMenuTransitionInfo::ModePickerPoint(), Point::ModePicker, false},
      {"DailyPickerPoint", MainMenuTransitionInfo::DailyPickerPoint(), Point::DailyChallengesPicker, true},
      {"TutorialPickerPoint", MainMenuTransitionInfo::TutorialPickerPoint(), Point::TutorialPicker, false},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.record, nullptr) << c.factory;
    EXPECT_EQ(c.record->Point, c.point) << c.factory;
    // The factories hand back the base type, so only the cast shows which record was made. It
    // gives null for a plain menu record, and just the daily row expects otherwise.
    const auto* daily = dynamic_cast<const DailyMainMenuTransitionInfo*>(c.record.get());
    EXPECT_EQ(daily != nullptr, c.daily) << c.factory;
    // A record fresh from the factory reports no coins and no source; whoever earns coins has to
    // fill them in.
    if (daily) {
      EXPECT_EQ(daily->EarnedCoins, 0);
      EXPECT_TRUE(daily->CoinsSource.empty());
    }
  }
  // The menu points keep their stored numbers.
  EXPECT_EQ(static_cast<int>(Point::ModePicker), 0);
  // Comparing by name would still pass if the enumerators were reordered, so the numbers are
  // checked as well.
  EXPECT_EQ(static_cast<int>(Point::DailyChallengesPicker), 1);
  EXPECT_EQ(static_cast<int>(Point::TutorialPicker), 2);
  // Each call makes a record of its own.
  EXPECT_NE(MainMenuTransitionInfo::ModePickerPoint(), MainMenuTransitionInfo::ModePickerPoint());
}

TEST(GameOverRecordsTest, OriginFactoriesChooseThePageAndThePackJustWon) {
  struct Case {
    const char* factory;
    std::shared_ptr<OriginTransitionInfo> record;
    OriginTransitionInfo::ShowMode mode;
    // Follows from whether a pack name was given, not from the stars: "Pack_Stones" with 0 stars
    // still expects true, while both calls without a name expect false.
    bool opened;
    std::string name;
    int stars;
  };
  using Mode = OriginTransitionInfo::ShowMode;
  const Case cases[] = {
      {"CollectionsMode", OriginTransitionInfo::CollectionsMode(), Mode::Collections, false, "", 0},
      {"LevelsMode()", OriginTransitionInfo::LevelsMode(), Mode::Levels, false, "", 0},
      {"LevelsMode(name, stars)", OriginTransitionInfo::LevelsMode("Pack_Flowers", 2), Mode::Levels, true,
       "Pack_Flowers", 2},
      // A pack won without stars still reports the pack.
      {"LevelsMode(name, 0)", OriginTransitionInfo::LevelsMode("Pack_Stones", 0), Mode::Levels, true, "Pack_Stones", 0},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.record, nullptr) << c.factory;
    EXPECT_EQ(c.record->ScreenMode, c.mode) << c.factory;
    EXPECT_EQ(c.record->ShowLevelOpened, c.opened) << c.factory;
    EXPECT_EQ(c.record->LevelName, c.name) << c.factory;
    EXPECT_EQ(c.record->LevelStarsEarned, c.stars) << c.factory;
  }
  EXPECT_EQ(static_cast<int>(Mode::Collections), 0);
  EXPECT_EQ(static_cast<int>(Mode::Levels), 1);
}

class GameOverRecordsRoutineTest : public testsupport::EngineTest {};

// Runs a record's loading routine to its end, then marks it done.
platform::Routine GameOverRunLoading(platform::Engine& engine, std::shared_ptr<ScenesTransitionInfo> record, bool& done) {
  // The record is held by value in the routine, so it lives as long as the routine needs it. The
  // flag is a reference and has to outlive the routine.
  co_await record->LoadingRoutine(engine);
  done = true;
}

TEST_F(GameOverRecordsRoutineTest, TheBaseLoadingRoutineFinishesAtOnce) {
  platform::SceneObject& object = World().CreateObject("Loader");
  // A routine is started on a component, so a bare one serves as its owner.
  auto& owner = object.AddComponent<platform::Component>();
  // Two derived records stand beside the base one, since they should finish through the same call
  // without waiting.
  const std::shared_ptr<ScenesTransitionInfo> records[] = {std::make_shared<ScenesTransitionInfo>(),
                                                           MainMenuTransitionInfo::DailyPickerPoint(),
                                                           OriginTransitionInfo::LevelsMode("Pack", 1)};
  for (const auto& record : records) {
    bool done = false;
    // No frame is stepped between the start and the check, so a loading routine that waited for
    // even one frame would leave the flag false.
    owner.StartRoutine(GameOverRunLoading(Engine(), record, done));
    EXPECT_TRUE(done) << "no frame passes";
  }
}

}  // namespace
}  // namespace Velonti::Mosaro
