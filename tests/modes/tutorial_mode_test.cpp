// The tutorial mode on the headless game scene: the five lessons in order, the end after the
// fifth, the answers of the end and skip dialogs, the passed flag, and greying blocked tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <fmt/format.h>

#include "board/Xml/LevelInfoParser.h"
#include "support/GameHarness.h"
#include "modes/GameModesController.h"
#include "modes/DashGameModeInfo.h"
#include "modes/OriginsGameModeInfo.h"
#include "modes/TutorialGameMode.h"
#include "modes/TutorialGameModeInfo.h"
#include "modes/TutorialInfo.h"
#include "progress/BasicModeProgress.h"

namespace {

namespace M = Velonti::Mosaro;
using testsupport::GameHarness;
using Events = std::vector<std::string>;

// Drives the tutorial through a generated catalogue in which each lesson carries its own tile
// face, so that a test can tell from the board alone which lesson is in place. The fixture writes
// the catalogue first, then a configuration naming it, then builds the scene and starts the game,
// and an order change there would start a tutorial without its lessons. The names below are in
// playing order, so index n - 1 belongs to lesson n. The dialog tests work on a second shared
// state, the mode configuration held by the controller singleton and the passed flag in the
// preferences.
const std::vector<std::string> kLessons = {"01_Learn_to_Match", "02_Learn_To_Keyboard_Rotate", "03_Learn_Free_Tiles",
                                           "04_Practice_Free_Tiles", "05_Learn_Speed_Bonus"};

// A kind of endless mode configuration.
class EndlessKindInfo : public M::DashGameModeInfo {};

class TutorialModeTest : public GameHarness {
 protected:
  // Used without an extension as the LevelsSource of the configuration, and with ".xml" added when
  // the content file is written; both must name the same catalogue.
  static constexpr const char* kLessonsCatalogue = "Levels/Tutorial";

  TutorialModeTest() {
    // Two tiles side by side make one pair with nothing blocked, the shortest lesson that can be
    // cleared. A test that needs another row writes the catalogue again before it starts the
    // tutorial.
    WriteLessons("11");
    commonClips->TutorialComplete.Set(std::make_shared<platform::AudioClip>("tutorialcomplete"));
  }

  // Lesson n is one row of tiles of face 10 + n; the file lists the lessons out of order, after
  // levels whose ids are numbers.
  void WriteLessons(const std::string& row) {
    // The tile count of the picture must match the cells of the row: "11" gives 2 and "1111" gives
    // 4.
    const auto count = std::ranges::count(row, '1');
    std::string text = "<LevelsInfo>\n";
    auto level = [&](const std::string& id, int face) {
      text += fmt::format(
          "<Levels Id=\"{}\" Rotation=\"0\" Difficulty=\"1\"><TileStructure><Layers><Rows>{}</Rows></Layers>"
          "</TileStructure><TileImages><Tile Count=\"{}\" Url=\"{}\"/></TileImages></Levels>\n",
          id, row, count, face);
    };
    // Faces 1 and 2 would read as lessons -9 and -8 in LessonOnBoard, so a numbered level on the
    // board can't pass for a lesson.
    level("0", 1);
    level("1", 2);
    // Lesson 4 comes first here, with id kLessons[3] and face 14. A mode that followed the order
    // of the file would therefore start with the wrong face.
    for (int n : {4, 2, 5, 1, 3}) level(kLessons[static_cast<size_t>(n - 1)], 10 + n);
    text += "</LevelsInfo>\n";
    WriteContent(std::string(kLessonsCatalogue) + ".xml", text);
  }

  // A tutorial configuration "Modes/<name>" on the lessons' catalogue.
  M::TutorialGameModeInfo& Info(const nlohmann::json& fields = {}, const std::string& name = "Tutorial") {
    nlohmann::json data = {{"LevelsSource", kLessonsCatalogue}};
    // The default argument is a JSON null, which update() refuses with an exception, hence the
    // check. Given fields win over the LevelsSource set above.
    if (fields.is_object()) data.update(fields);
    return dynamic_cast<M::TutorialGameModeInfo&>(ModeConfiguration(M::TutorialGameModeInfo::kTypeName, name, data));
  }

  // The scene with the tutorial, its game started and lesson 1 in place.
  void StartTutorial(M::TutorialGameModeInfo& info) {
    BuildScene(&info);
    // Subscribed once the scene has made the mode and before the game starts, so no end can be
    // missed.
    Tutorial().OnTutorialEndAction.Subscribe([this] { ++ends; });
    controller->StartGame();
    // A failed assertion leaves this helper only; the calling test goes on.
    ASSERT_TRUE(RunUntilLevelStarted());
  }

  M::TutorialGameMode& Tutorial() const { return dynamic_cast<M::TutorialGameMode&>(Mode()); }

  // The face of the lesson on the board (0 when the board is empty or mixed).
  int LessonOnBoard() const {
    const std::vector<int> values = BoardValues();
    // The emptiness check must stay first, since front() of an empty vector is undefined. Faces
    // {12, 12} give lesson 2, while {12, 13} give 0.
    if (values.empty() || std::ranges::count(values, values.front()) != static_cast<long>(values.size())) return 0;
    return values.front() - 10;
  }

  int ends = 0;
};

TEST_F(TutorialModeTest, TheLessonsArePlayedInOrderAndOnlyTheFifthEndsTheTutorial) {
  StartTutorial(Info());
  for (int lesson = 1; lesson <= 5; ++lesson) {
    SCOPED_TRACE(lesson);
    EXPECT_EQ(LessonOnBoard(), lesson);
    // CurrentLevel counts from zero, so lesson 1 is level 0.
    EXPECT_EQ(Mode().CurrentLevel, lesson - 1);
    // Drops what the start of the lesson recorded, so the exact comparison after ClearBoard sees
    // nothing but the effects of clearing.
    TakeEvents();
    TakeSounds();
    ASSERT_TRUE(ClearBoard());
    if (lesson < 5) {
      EXPECT_EQ(TakeEvents(), (Events{"OnLevelPassed"}));
      EXPECT_EQ(ends, 0);
      // The overlay loads the next lesson; the mode never does by itself.
      Step(120);
      EXPECT_EQ(std::ranges::count(events, "OnLevelStarted"), 0);
      Mode().ContinueLoadLevel();
      ASSERT_TRUE(RunUntilLevelStarted());
    }
  }
  // The loop checks for zero ends after lessons 1 to 4, so this one end belongs to the fifth.
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(TakeEvents(), Events{}) << "the last lesson is not a passed level";
  EXPECT_TRUE(log.Contains("Tutorial done"));
  EXPECT_EQ(std::ranges::count(TakeSounds(), "tutorialcomplete"), 1);

  // Indices 0 to 4 are lessons: 5 is the first one past the end and 6 shows that the bound is not
  // a test for one single value.
  for (int level : {5, 6}) {
    Mode().CurrentLevel = level;
    EXPECT_EQ(Mode().GetNextLevel(), nullptr) << "beyond the fifth lesson";
  }
  Mode().CurrentLevel = 0;
  ASSERT_NE(Mode().GetNextLevel(), nullptr);
  // The level with id "0" stands first in the file, so this also shows that the lesson is not
  // picked by file position or numeric id.
  EXPECT_EQ(Mode().GetNextLevel()->Id, kLessons[0]);
}

TEST_F(TutorialModeTest, PlayingAgainStartsAtTheFirstLesson) {
  StartTutorial(Info());
  ASSERT_TRUE(ClearBoard());
  // Moves on to lesson 2 first; a restart from lesson 1 would look the same whether or not the
  // level was reset.
  Mode().ContinueLoadLevel();
  ASSERT_TRUE(RunUntilLevelStarted());
  EXPECT_EQ(LessonOnBoard(), 2);
  controller->RestartGame();
  ASSERT_TRUE(RunUntilLevelStarted());
  EXPECT_EQ(LessonOnBoard(), 1);
}

TEST_F(TutorialModeTest, ATutorialWhoseClockRunsOutEndsWithAScoredRecord) {
  StartTutorial(Info({{"TimerEnabled", true}, {"TimeLimit", 2}}));
  // No tile is played, so the clock alone can end the game. The limit of 300 stops the wait if it
  // never does.
  ASSERT_TRUE(RunUntil([&] { return std::ranges::count(events, "GameOver lost") == 1; }, 300));
}

TEST_F(TutorialModeTest, ThePassedFlagIsAnIntegerPreferenceSavedAtOnce) {
  platform::Preferences& prefs = Engine().Prefs();
  EXPECT_FALSE(prefs.HasKey(M::TutorialInfo::TUTORIAL_KEY_GAME_PASSED));
  EXPECT_FALSE(M::TutorialInfo::IsTutorialPassed(Engine().Prefs()));
  M::TutorialInfo::SaveTutorialPassed(Engine().Prefs());
  EXPECT_TRUE(M::TutorialInfo::IsTutorialPassed(Engine().Prefs()));
  // The key is spelled out to pin the stored name. The default of -1 is neither flag value, so a
  // missing key can't pass for 0 or 1.
  EXPECT_EQ(prefs.GetInt("tutorial_game_passed", -1), 1);
  M::TutorialInfo::Reset(Engine().Prefs());
  EXPECT_FALSE(M::TutorialInfo::IsTutorialPassed(Engine().Prefs()));
  // Reset stores a 0 and doesn't delete the key, otherwise the default -1 would come back.
  EXPECT_EQ(prefs.GetInt("tutorial_game_passed", -1), 0);
  prefs.SetInt("tutorial_game_passed", 7);
  EXPECT_TRUE(M::TutorialInfo::IsTutorialPassed(Engine().Prefs())) << "any value but 0 counts as passed";
}

// The end dialog and the skip dialog, for each kind of root mode: the positive button's key,
// the passed flag, and what is played next (none: the main menu at the tutorial picker).
TEST_F(TutorialModeTest, TheEndAndSkipAnswersLeadToTheRootModeTheMenuOrAReplay) {
  auto& tutorial = Info();
  StartTutorial(tutorial);
  M::BasicGameModeInfo& collection =
      ModeConfiguration(M::OriginsGameModeInfo::kTypeName, "Basics_1", {{"StarsTimeMatrix", {1, 2, 3}}});
  M::BasicGameModeInfo& relaxation = ModeConfiguration("RelaxationGameModeInfo", "Relaxation");
  M::BasicGameModeInfo& endless = ModeConfiguration(M::DashGameModeInfo::kTypeName, "Endless");
  // A class derived from the endless configuration must get the same button as that configuration
  // itself, so the choice can't rest on an exact type match.
  EndlessKindInfo endlessKind;
  struct Case {
    const char* name;
    M::BasicGameModeInfo* root;
    const char* key;
  };
  auto& holder = M::GameModesController::Instance();
  // A missing root and a root of some other kind share a button key, but differ in what is played
  // next: nothing or that root.
  for (const Case& c : {Case{"alone", nullptr, "FUE_Complete_Button4"},
                        Case{"endless", &endless, "FUE_Complete_Button3"},
                        Case{"endless kind", &endlessKind, "FUE_Complete_Button3"},
                        Case{"collection", &collection, "FUE_Complete_Button2"},
                        Case{"other", &relaxation, "FUE_Complete_Button4"}}) {
    SCOPED_TRACE(c.name);
    tutorial.SetRootGameInfo(c.root);
    // The previous case left its own root in the shared holder, so every case starts again from
    // the tutorial.
    holder.ModeInfo = &tutorial;

    M::TutorialInfo::Reset(Engine().Prefs());
    EXPECT_EQ(Tutorial().OnTutorialEndDialog(), c.key);
    EXPECT_TRUE(M::TutorialInfo::IsTutorialPassed(Engine().Prefs())) << "stored when the end dialog opens";

    EXPECT_EQ(Tutorial().OnTutorialCompleteAccepted(), c.root);
    EXPECT_EQ(holder.ModeInfo.Get(), c.root ? c.root : &tutorial) << "the menu is left to choose";

    // Accepting has just put the root mode, if there is one, into the holder; the replay has to
    // bring the tutorial back.
    EXPECT_EQ(Tutorial().OnTutorialReplay(), &tutorial);
    EXPECT_EQ(holder.ModeInfo.Get(), &tutorial);
    EXPECT_EQ(tutorial.GetRootGameInfo(), c.root) << "a replay keeps the root mode";

    // The end dialog already set the flag, so it is cleared to show that skipping stores it by
    // itself.
    M::TutorialInfo::Reset(Engine().Prefs());
    EXPECT_EQ(Tutorial().OnTutorialSkipConfirmed(), c.root);
    EXPECT_TRUE(M::TutorialInfo::IsTutorialPassed(Engine().Prefs()));
    EXPECT_EQ(holder.ModeInfo.Get(), c.root ? c.root : &tutorial);
  }
}

TEST_F(TutorialModeTest, MarkingGreysOnlyTheBlockedTilesAndUnmarkingRestoresThem) {
  // Must run before StartTutorial, as it replaces the two-tile catalogue from the constructor,
  // where no tile is blocked.
  WriteLessons("1111");  // the middle two are blocked
  StartTutorial(Info());
  const platform::Color grey(128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f);
  auto greyed = [&](Tile& tile) {
    const auto& materials = tile.CachedRender()->SharedMaterials();
    // all_of is true for an empty range, so a tile without materials would count as grey without
    // the first check.
    return !materials.empty() && std::ranges::all_of(materials, [&](const platform::MaterialPtr& material) {
      return material && material->GetColor("_Color") == grey;
    });
  };
  std::vector<bool> blocked;
  for (const auto& tile : Board()->Tiles) blocked.push_back(tile->IsBlocked());
  // Both kinds must be present, or the comparison after marking would prove nothing about one of
  // them.
  ASSERT_EQ(blocked, (std::vector<bool>{false, true, true, false}));

  Tutorial().MarkUnmarkBloced(true);
  for (size_t i = 0; i < blocked.size(); ++i) EXPECT_EQ(greyed(*Board()->Tiles[i]), blocked[i]) << i;
  Tutorial().MarkUnmarkBloced(false);
  for (const auto& tile : Board()->Tiles) EXPECT_FALSE(greyed(*tile));
}

TEST_F(TutorialModeTest, TheConfigurationReadsItsRootAndMakesTutorialRecords) {
  // The root is named by path, so its configuration is made before the one that refers to it.
  Configuration("Endless");
  auto& info = Info({{"RootGameInfo", "Modes/Endless"}}, "WithRoot");
  ASSERT_NE(info.GetRootGameInfo(), nullptr);
  EXPECT_EQ(info.GetRootGameInfo()->Name(), "Endless");
  EXPECT_EQ(Info({{"RootGameInfo", ""}}, "EmptyRoot").GetRootGameInfo(), nullptr) << "an empty path is no root";

  auto record = info.CreateModeProgress();
  auto* tutorialRecord = dynamic_cast<M::TutorialModeProgress*>(record.get());
  ASSERT_TRUE(tutorialRecord);
  EXPECT_EQ(tutorialRecord->Season, 1);
  // A Dash record can't be resumed as a tutorial: the call still gives a tutorial mode, but with
  // no progress attached.
  auto restored = info.LoadGameMode(std::make_shared<M::DashModeProgress>(), World());
  ASSERT_TRUE(dynamic_cast<M::TutorialGameMode*>(restored.get())) << "another record kind gives a new tutorial";
  EXPECT_EQ(restored->ModeProgress, nullptr);
}

}  // namespace
