// The game's string tables, as built: five languages with the same keys in the same order, no
// empty text, every key the game asks for, the same format placeholders as the English text, a
// name for every collection, and the language chosen from the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "platform/base/LogCapture.h"
#include "platform/device/DeviceInfo.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "services/Localization/LocalizationFile.h"
#include "services/Localization/LocalizationFileSystem.h"
#include "services/Localization/LocalizationManager.h"
#include "services/SocialServices/MosaroAchievements.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using Localization::Language;
using Localization::LocalizationFileSystem;
using Localization::LocalizationManager;
using Localization::LocalizationStringFile;

// Keys the game's code asks for by name.
const std::vector<std::string> kCodeKeys = {
    "AchievementsScreen.Summary", "AchievementsScreen.Unlocked", "AchievementsScreen.Locked", "AchievementUnlocked",
    "LeaderboardsScreen.Empty", "LeaderboardsScreen.Best", "Settings.Terms", "Settings.Privacy",
    "Cancel.Content", "ChallengesCompleted_Title", "ChallengesInCompleted_Title", "ConsentBody", "Continue.Content",
    "ContinueDialog.Continue", "ContinueDialog.Desc", "ContinueDialog.New", "ContinueDialog.Title",
    "FUE_Complete_Button1", "FUE_Popup_Ok", "Help_OriginalMode_Tips_1", "HighScoreColon.Text", "HomeButton.Content",
    "LoadingTitle", "LongestMultiMatchChain_Colon", "LongestSpeedChain_Colon", "MultiMatch_Title", "NextChallenge",
    "No", "OriginalMode_Play", "PackColon", "PlayAgain.Content", "PuzzleComplete_Title", "PuzzleProgressXofY",
    "PuzzlesClearedColon.Text", "PuzzlesClearedHeadline", "PuzzlesClearedXofY", "QuitGame", "RateGamePopup_Content",
    "RateGamePopup_Okay", "RateGamePopup_Title", "Restart_Game_Warning.Text", "ScoreColon.Text", "Skip",
    "SpeedMatch_Title", "TimeInABottle_ButtonNo", "TimeInABottle_Message", "TimeInABottle_StartOffer", "TimeInABottle_Title",
    "TimeLeftColon.Text", "TimesUpExclamation", "Tip_Title", "TotalSurvivalTime", "Tutorial.Tag",
    "TutorialComplete.Text", "TutorialSkip.Text", "TutorialSkipConfirm.Text", "Yes", "YouWinExclamation",
    // The ad cards and the banner.
    "HouseAd_RewardIn", "HouseAd_CloseIn", "HouseAd_ThanksForWatching", "HouseAd_Tagline_Endless",
    "HouseAd_Tagline_Collection", "HouseAd_Tagline_Zen", "HouseAd_Tagline_Daily",
    // The tutorial's captions, notes and closing buttons.
    "tutorial_learn_how_to_play", "tutorial_match", "tutorial_rotate", "tutorial_you're_getting_it_now",
    "tutorial_match_fast", "FUE_Popup_Blocked", "FUE_Popup_Open", "FUE_Popup_Rotation_Instructions_Mouse",
    "FUE_Popup_SpeedChain", "FUE_Complete_Button2", "FUE_Complete_Button3", "FUE_Complete_Button4",
    // The loading captions, the leave-game question and the daily difficulty titles.
    "EndlessMode.Tag", "OriginalMode.Tag", "ZenMode", "SuspendGame", "confirm", "DifficultyEasy_Title",
    "DifficultyMedium_Title", "DifficultyHard_Title", "DifficultyExpert_Title",
    // The names of the graphics presets in the settings.
    "Quality.VeryLow", "Quality.Low", "Quality.Medium", "Quality.High", "Quality.VeryHigh", "Quality.Ultra"};

// The texts the game formats, with the placeholders it fills; every other text has none.
const std::map<std::string, std::set<std::string>> kFormatted = {
    {"MultiMatch_Title", {"{0}"}},
    {"PuzzleProgressXofY", {"{0}", "{1}"}},
    {"PuzzlesClearedXofY", {"{0}", "{1}"}},
    {"PuzzlesClearedHeadline", {"{0}"}},
    {"TimeInABottle_Message", {"{0}"}},
    {"TimeInABottle_StartOffer", {"{0}"}},
    {"HouseAd_RewardIn", {"{0}"}},
    {"HouseAd_CloseIn", {"{0}"}},
    {"ConsentBody", {"{0}", "{1}", "{2}", "{3}"}},
    {"AchievementsScreen.Summary", {"{0}", "{1}"}},
    {"AchievementsScreen.Unlocked", {"{0}"}},
    {"AchievementUnlocked", {"{0}"}},
    {"LeaderboardsScreen.Best", {"{0}"}},
    {"Challenge_ColorTint_Goal", {"{0}", "{1}"}},
    {"Challenge_MixAndMatch_Goal", {"{0}", "{1}"}},
    {"Challenge_PhaseShift_Goal", {"{0}", "{1}"}},
    {"Challenge_SensorRotor_Goal", {"{0}", "{1}"}},
    {"Challenge_SprintMatch_Goal", {"{0}"}},
    {"DailyChallenges_OpenToday", {"{0}", "{1}"}},
};

// A text's placeholders in order of appearance, or nullopt when it holds a brace that is not
// part of one (the formatting would refuse it).
std::optional<std::vector<std::string>> Placeholders(const std::string& text) {
  // Only braces around plain digits count: {0} and {12} match, {a} and {0:N2} do not. Being
  // static, the expression is compiled once for the many texts checked.
  static const std::regex placeholder(R"(\{[0-9]+\})");
  std::vector<std::string> found;
  // Collects what lies between the placeholders. For "{0} of {1}" the function finds {0} and {1},
  // and this ends up as " of ".
  std::string rest;
  auto last = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) {
    found.push_back(it->str());
    rest.append(last, text.cbegin() + it->position());
    last = text.cbegin() + it->position() + it->length();
  }
  rest.append(last, text.cend());
  // A brace left over after the placeholders are cut out is a stray one. "{{0}}" fails here: {0}
  // is found inside it, and "{" and "}" remain. A text without braces returns an empty list, not
  // nullopt.
  if (rest.find_first_of("{}") != std::string::npos) return std::nullopt;
  return found;
}

// One language's strings as its files list them.
struct Table {
  Language language;
  std::vector<std::string> keys;  // in file order
  // Sorted by key, so it cannot show the file order; that is why the keys are also kept in a list
  // of their own.
  std::map<std::string, std::string> values;
};

// Gives each test a content engine over a temporary directory and two ways to the strings.
// Tables() reads the files directly, for checks on keys and placeholders, while MakeManager() goes
// through the manager the game uses, for checks on language choice and lookup. The log capture is
// declared first, so it also hears the engine being built.
class LocalizationContentTest : public ::testing::Test {
 protected:
  LocalizationContentTest() {
    engine_ = contenttest::MakeContentEngine(data_.Path());
    // Done before a test can reach the register through LocalizationFileSystem::Instance(), since
    // Tables() depends on files being loaded as these asset types.
    Localization::RegisterLocalizationAssetTypes(engine_->Content());
  }
  // The override is held by DeviceInfo rather than by the fixture, so a code set by MakeManager()
  // would otherwise stay in force for the tests that follow.
  ~LocalizationContentTest() override {
    platform::DeviceInfo::Current().SetLanguageOverride(std::nullopt);
    engine_.reset();
  }

  const LocalizationFileSystem& Register() { return LocalizationFileSystem::Instance(); }

  // Every offered language's table, read from the register's files of the unnamed section.
  std::vector<Table> Tables() {
    std::vector<Table> tables;
    for (const Language& language : Register().Languages) {
      Table table{language, {}, {}};
      for (const auto* file : Register().GetLocalizationFiles(language, "")) {
        // The register may hand out other kinds of file, or a null; the cast turns both into null
        // and they are skipped.
        const auto* strings = dynamic_cast<const LocalizationStringFile*>(file);
        if (!strings) continue;
        for (const auto& pair : strings->LocalizationDictionary) {
          // emplace refuses a key that is already there, which is how a duplicate is noticed, also
          // across two files of one language. The first text is kept, but the key enters the
          // ordered list twice, so the order test sees the repetition as well.
          EXPECT_TRUE(table.values.emplace(pair.Key, pair.Value).second) << language.Key << ": '" << pair.Key << "' twice";
          table.keys.push_back(pair.Key);
        }
      }
      tables.push_back(std::move(table));
    }
    return tables;
  }

  // The device code must be set before the component is added, because the tests expect the new
  // manager to have taken its language from it already. Each call adds another "Texts" object and
  // none is removed here, so the returned reference is for use while the engine lives.
  LocalizationManager& MakeManager(const std::string& deviceCode) {
    platform::DeviceInfo::Current().SetLanguageOverride(deviceCode);
    return engine_->World().CreateObject("Texts").AddComponent<LocalizationManager>();
  }

  // Keeps every line that is not Info. Callers compare the result with an empty list at the end of
  // a test, so that a failure shows the messages themselves.
  std::vector<std::string> Complaints() const {
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) {
      if (line.level != platform::log::Level::Info) lines.push_back(line.text);
    }
    return lines;
  }

  platform::log::LogCapture log;

 private:
  testsupport::TempDir data_;
  std::unique_ptr<platform::Engine> engine_;
};

TEST_F(LocalizationContentTest, TheRegisterOffersFiveLanguagesWithEnglishAsTheFallback) {
  // The comparison is between lists, so the order of the languages counts as well as their keys
  // and names. The tests below rely on English coming first.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"en", "English"}, {"ru", "Русский"}, {"de", "Deutsch"}, {"fr", "Français"}, {"es", "Español"}};
  std::vector<std::pair<std::string, std::string>> offered;
  for (const Language& language : Register().Languages) offered.emplace_back(language.Key, language.Name);
  EXPECT_EQ(offered, expected);
  EXPECT_EQ(Register().DefaultLanguage.Key, "en");
  EXPECT_EQ(Register().DefaultLanguage.Name, "English");

  for (const Table& table : Tables()) EXPECT_FALSE(table.keys.empty()) << table.language.Key << " has no strings";
  // Placed after Tables() has gone through all the files, so that complaints made while reading
  // them are included.
  EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

TEST_F(LocalizationContentTest, EveryLanguageHasTheEnglishKeysInTheirOrderAndNoEmptyText) {
  const std::vector<Table> tables = Tables();
  ASSERT_FALSE(tables.empty());
  const Table& english = tables.front();
  // The first table is the yardstick for the others, so the test stops if it is not the English
  // one.
  ASSERT_EQ(english.language.Key, "en");
  for (const Table& table : tables) {
    // Comparing the ordered lists catches a missing key, an extra one, a repeated one and a
    // changed order in one step.
    EXPECT_EQ(table.keys, english.keys) << table.language.Key << " differs from English in its keys or their order";
    for (const auto& [key, value] : table.values) {
      // A text made only of spaces, tabs or line breaks counts as empty too, since no other
      // character is found in it.
      EXPECT_NE(value.find_first_not_of(" \t\n"), std::string::npos) << table.language.Key << ": '" << key << "' is empty";
    }
  }
}

TEST_F(LocalizationContentTest, EveryKeyTheGameAsksForIsInEveryLanguage) {
  std::vector<std::string> keys = kCodeKeys;
  // The achievements screen names every achievement and the leaderboards screen every board.
  for (int value = 0; value < 23; ++value) {
    // The numbers 0 to 22 are turned into achievements, and the name ToString() gives becomes part
    // of two keys, a title and a description. A new achievement needs the loop's bound raised to
    // be covered.
    const std::string name(Velonti::Mosaro::SocialServices::ToString(static_cast<Velonti::Mosaro::SocialServices::MosaroAchievements>(value)));
    keys.push_back("Achievement." + name + ".Title");
    keys.push_back("Achievement." + name + ".Desc");
  }
  for (const char* board : {"DashModeHighScore", "PuzzlesCleared", "LongestSpeedChain"}) keys.push_back(std::string("Leaderboard.") + board);
  for (const Table& table : Tables()) {
    for (const std::string& key : keys) {
      // An expectation rather than an assertion, so one run lists all the missing keys of all the
      // languages.
      EXPECT_TRUE(table.values.contains(key)) << table.language.Key << " lacks '" << key << "'";
    }
  }
}

TEST_F(LocalizationContentTest, PlaceholdersAreTheOnesTheGameFillsInEveryLanguage) {
  const std::vector<Table> tables = Tables();
  ASSERT_FALSE(tables.empty());
  // The work is done in two passes: English is held against the list of texts the game formats,
  // then each language against English. A translation is therefore never compared with the list
  // directly.
  for (const auto& [key, english] : tables.front().values) {
    const auto expected = Placeholders(english);
    ASSERT_TRUE(expected) << "en: '" << key << "' has a stray brace";
    const auto formatted = kFormatted.find(key);
    // A key that is not in the list gets an empty set, so a placeholder in a text the game does
    // not format fails the test. Sets ignore repetition: "{0} and {0}" counts as just {0} here.
    const std::set<std::string> filled = formatted == kFormatted.end() ? std::set<std::string>{} : formatted->second;
    EXPECT_EQ(std::set<std::string>(expected->begin(), expected->end()), filled) << "en: '" << key << "'";
  }
  for (const Table& table : tables) {
    for (const auto& [key, value] : table.values) {
      const auto english = tables.front().values.find(key);
      if (english == tables.front().values.end()) continue;  // reported by the key test
      // The English text can be dereferenced below without a check of its own, because the first
      // pass stops the test at any English text with a stray brace.
      auto mine = Placeholders(value);
      auto theirs = Placeholders(english->second);
      ASSERT_TRUE(mine) << table.language.Key << ": '" << key << "' has a stray brace: " << value;
      // Sorting lets a translation change the word order: "{1} ... {0}" matches an English "{0}
      // ... {1}". Repetition does count in this pass, so using {0} twice where English has it once
      // fails.
      std::sort(mine->begin(), mine->end());
      std::sort(theirs->begin(), theirs->end());
      EXPECT_EQ(*mine, *theirs) << table.language.Key << ": '" << key << "': " << value;
    }
  }
}

TEST_F(LocalizationContentTest, EveryCollectionIsNamedInEveryLanguage) {
  std::vector<std::string> nameKeys;
  for (const auto& entry : fs::directory_iterator(contenttest::ContentDir() / "Collections")) {
    if (entry.path().extension() != ".json") continue;
    // With exceptions turned off, a file that does not parse gives a discarded value, which is not
    // an object and so is passed over below.
    const auto data = nlohmann::json::parse(contenttest::ReadFile(entry.path()), nullptr, false);
    if (data.is_object() && data.value("type", std::string()) == "OriginsCollection") {
      // A collection without the field adds an empty string instead of being left out, and the
      // assertion on empty keys then reports it.
      nameKeys.push_back(data.value("NameLocolizationKey", std::string()));
    }
  }
  // Guards against a test that passes because it found nothing to check.
  ASSERT_GE(nameKeys.size(), 4u) << "the collections were not found";
  for (const Table& table : Tables()) {
    LocalizationManager& manager = MakeManager(table.language.Key);
    // The lookups below only say something about this language if the manager really chose it, so
    // the test stops when it did not.
    ASSERT_EQ(manager.CurrentLanguage().Key, table.language.Key);
    for (const std::string& key : nameKeys) {
      ASSERT_FALSE(key.empty()) << "a collection without a name key";
      EXPECT_TRUE(table.values.contains(key)) << table.language.Key << " lacks '" << key << "'";
      // Asks the manager as well as the table, so the key is tested both in the files and by the
      // way the game looks it up.
      EXPECT_NE(manager.GetLocalizationValue(key), "") << table.language.Key << ": '" << key << "'";
    }
  }
}

TEST_F(LocalizationContentTest, TheDeviceLanguageChoosesTheGamesLanguage) {
  struct Case {
    std::string device;
    std::string chosen;
    // The expected text for the key "Yes". It shows that the strings follow the chosen language,
    // not only the language's key.
    std::string yes;
  };
  const std::vector<Case> cases = {
      {"ru", "ru", "Да"}, {"de", "de", "Ja"}, {"fr", "fr", "Oui"}, {"es", "es", "Sí"},
      {"en", "en", "Yes"}, {"ja", "en", "Yes"},  // not offered: English
      {"", "en", "Yes"},                         // no language on the device: English
  };
  for (const Case& c : cases) {
    LocalizationManager& manager = MakeManager(c.device);
    EXPECT_EQ(manager.CurrentLanguage().Key, c.chosen) << "device '" << c.device << "'";
    EXPECT_EQ(manager.GetLocalizationValue("Yes"), c.yes) << "device '" << c.device << "'";
  }
  // The last case left the manager on English, so this also shows that a later manager picks up a
  // changed device language.
  LocalizationManager& russian = MakeManager("ru");
  EXPECT_EQ(russian.GetLocalizationValue("TimesUpExclamation"), "Время вышло!");
  EXPECT_EQ(russian.Languages.size(), 5u);
  // Covers the cases above too: falling back to English for "ja" or for an empty code must not log
  // anything beyond Info.
  EXPECT_EQ(Complaints(), std::vector<std::string>{});
}

}  // namespace

namespace {

TEST_F(LocalizationContentTest, EveryQualityPresetIsNamedInEveryLanguage) {
  // Goes through Engine::Current() because the fixture's own engine is private to it and out of
  // reach of a test body.
  const auto presets = platform::Engine::Current().Quality().Names();
  ASSERT_GT(presets.size(), 1u) << "the quality presets were not loaded from the content";
  for (const Table& table : Tables()) {
    for (const std::string& name : presets) {
      // The key is built from the preset's name, so "Low" needs "Quality.Low". Adding or renaming
      // a preset in the content calls for a matching string in every language.
      EXPECT_TRUE(table.values.contains("Quality." + name)) << table.language.Key << " lacks 'Quality." << name << "'";
    }
  }
}

}  // namespace
