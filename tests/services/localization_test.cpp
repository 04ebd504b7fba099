/*
 * Checks how the localization manager picks a language, loads its string tables and answers
 * lookups, with small tables written into the content folder for each test. A register lists
 * languages and section files, a section lists table files, and each table names its own language.
 * The device language has to be set before a manager is created, because the choice is made at its
 * start. Later changes go through the manager, which reloads the tables and tells its listeners.
 * The last test covers the source of that device language, the override and the locale variables,
 * without a manager.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/DeviceInfo.h"
#include "services/Localization/LocalizationFileSystem.h"
#include "services/Localization/LocalizationManager.h"
#include "support/EngineFixture.h"

namespace {

using Localization::Language;
using Localization::LocalizationFileSystem;
using Localization::LocalizationManager;
using platform::DeviceInfo;

// A string table of one language: pairs in order (a key may come twice).
std::string Table(const std::string& language, const std::vector<std::pair<std::string, std::string>>& pairs) {
  // Pairs go into a list of objects rather than one object, so a repeated key survives and keeps
  // its place. Starting from array() also makes an empty table an empty list instead of null.
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [key, value] : pairs) list.push_back({{"Key", key}, {"Value", value}});
  return nlohmann::json{{"type", "LocalizationStringFile"}, {"FileLanguge", {{"Key", language}}},
                        {"LocalizationDictionary", list}}
      .dump();
}

class LocalizationTest : public testsupport::EngineTest {
 protected:
  LocalizationTest() {
    // The keys are uneven on purpose: "pt-BR" is longer than a device code and "DE" is in
    // capitals, so matching by part and by letter case can be tested. Section and table paths are
    // listed without the .json ending their files have.
    WriteContent("Localization/LocalizationFileSystem.json", R"({
      "type": "LocalizationFileSystem",
      "Languages": [{"Key": "ru", "Name": "Russian"}, {"Key": "en", "Name": "English"},
                    {"Key": "pt-BR", "Name": "Portuguese"}, {"Key": "DE", "Name": "German"}],
      "DefaultLanguage": {"Key": "en", "Name": "English"},
      "SectionFiles": ["Localization/Sections/Any", "Localization/Sections/Game"]})");
    WriteContent("Localization/Sections/Any.json", R"({"type": "LocalizationSectionFile", "SectionName": "Any",
      "LocalizationFiles": ["Localization/Any/en", "Localization/Any/ru", "Localization/Any/pt", "Localization/Any/de"]})");
    WriteContent("Localization/Sections/Game.json", R"({"type": "LocalizationSectionFile", "SectionName": "Game",
      "LocalizationFiles": ["Localization/Game/ru"]})");
    // English is the default language and has the fullest table. The others leave keys out, so
    // that a lookup has something to fall back from.
    WriteContent("Localization/Any/en.json",
                 Table("en", {{"Yes", "Yes"}, {"No", "No"}, {"QuitGame", "Quit the game?"}, {"Skip", "Skip"}}));
    WriteContent("Localization/Any/ru.json", Table("ru", {{"Yes", "Da"}, {"No", "Net"}, {"No", "Niet"}}));
    WriteContent("Localization/Any/pt.json", Table("pt-BR", {{"Yes", "Sim"}}));
    WriteContent("Localization/Any/de.json", Table("DE", {{"Yes", "Ja"}}));
    WriteContent("Localization/Game/ru.json", Table("ru", {{"Tip_Title", "Sovet"}}));
  }
  // The override sits in the shared device object and would otherwise choose the language for
  // later tests.
  ~LocalizationTest() override { DeviceInfo::Current().SetLanguageOverride(std::nullopt); }

  // Sets the device language first, since the component chooses its language when it is added. It
  // may be called several times in one test; each call adds another manager with its own choice.
  LocalizationManager& MakeManager(const std::string& deviceCode) {
    DeviceInfo::Current().SetLanguageOverride(deviceCode);
    return World().CreateObject("Texts").AddComponent<LocalizationManager>();
  }
};

TEST_F(LocalizationTest, TheDeviceLanguageChoosesAListedLanguageOrTheDefault) {
  struct Case {
    std::string device;
    std::string chosen;
    std::string yes;
  };
  const std::vector<Case> cases = {
      {"ru", "ru", "Da"},     // listed as it is
      {"de", "DE", "Ja"},     // listed in other letter case
      {"pt", "pt-BR", "Sim"}, // part of a listed key
      {"fr", "en", "Yes"},    // not offered: the default language
      {"", "en", "Yes"},      // a locale without a language: the default, not the first listed one
  };
  for (const Case& c : cases) {
    LocalizationManager& manager = MakeManager(c.device);
    EXPECT_EQ(manager.CurrentLanguage().Key, c.chosen) << "device '" << c.device << "'";
    EXPECT_EQ(manager.GetLocalizationValue("Yes"), c.yes) << "device '" << c.device << "'";
    // Choosing does not shorten the list: all four offered languages stay available whichever one
    // was picked.
    EXPECT_EQ(manager.Languages.size(), 4u);
  }
}

// The language picked in the settings is the one of the next start; a language given on the
// command line wins for its run only; a kept key the tables no longer list is passed over.
TEST_F(LocalizationTest, ThePickedLanguageSurvivesARestartAndTheCommandLineWinsForOneRun) {
  // The kept choice lives in the preferences, so they must be on file to last through the restarts
  // below.
  Restart(/*inMemoryPreferences=*/false);
  MakeManager("en").ChooseAndKeepLanguage({"pt-BR", "Portuguese"});
  Restart(false);
  // An override would win over the kept choice, so it is taken away before the next manager is
  // made.
  DeviceInfo::Current().SetLanguageOverride(std::nullopt);
  LocalizationManager& next = World().CreateObject("Texts").AddComponent<LocalizationManager>();
  EXPECT_EQ(next.CurrentLanguage().Key, "pt-BR");
  EXPECT_EQ(next.GetLocalizationValue("Yes"), "Sim");

  Restart(false);
  // The override wins here but is not stored: the start after it, without one, is back at pt-BR.
  EXPECT_EQ(MakeManager("ru").CurrentLanguage().Key, "ru");
  Restart(false);
  DeviceInfo::Current().SetLanguageOverride(std::nullopt);
  EXPECT_EQ(World().CreateObject("Texts").AddComponent<LocalizationManager>().CurrentLanguage().Key, "pt-BR");

  Engine().Prefs().SetString(LocalizationManager::kChosenLanguageKey, "xx");
  DeviceInfo::Current().SetLanguageOverride("ru");
  Restart(false);
  DeviceInfo::Current().SetLanguageOverride(std::nullopt);
  // With no override and an unlisted kept key, the language depends on the locale of the machine
  // running the test. The check therefore just rules out "xx" instead of naming a language.
  const std::string expected = World().CreateObject("Probe").AddComponent<LocalizationManager>().CurrentLanguage().Key;
  EXPECT_NE(expected, "xx");
}

TEST_F(LocalizationTest, LookupsFallBackToTheDefaultLanguageThenToEmpty) {
  LocalizationManager& manager = MakeManager("ru");
  EXPECT_EQ(manager.GetLocalizationValue("Yes"), "Da");
  EXPECT_EQ(manager.GetLocalizationValue("No"), "Niet");  // the later pair of a key wins
  // The Russian table has no QuitGame, so the text comes from English. A key that is in neither
  // table gives an empty text, not the key itself.
  EXPECT_EQ(manager.GetLocalizationValue("QuitGame"), "Quit the game?");
  EXPECT_EQ(manager.GetLocalizationValue("NoSuchKey"), "");
  // The tables of the unnamed section are the "Any" sections only.
  EXPECT_EQ(manager.GetLocalizationValue("Tip_Title"), "");
  // Loading a named section adds to the tables already there: Tip_Title appears and Yes from the
  // "Any" section still answers.
  manager.LoadSectionFiles("Game");
  EXPECT_EQ(manager.GetLocalizationValue("Tip_Title"), "Sovet");
  EXPECT_EQ(manager.GetLocalizationValue("Yes"), "Da");
}

TEST_F(LocalizationTest, WritingTheLanguageReloadsAndAnnouncesOnlyARealChange) {
  LocalizationManager& manager = MakeManager("ru");
  std::vector<std::string> announced;
  manager.OnLanguageChanged.Subscribe([&](const Language& language) { announced.push_back(language.Key); });

  manager.CurrentLanguage(Language("ru", "another name"));  // equal by key: nothing happens
  EXPECT_TRUE(announced.empty());
  // A different key reloads the tables and is announced once. The German table holds Yes alone, so
  // No comes from the default language.
  manager.CurrentLanguage(Language("DE"));
  EXPECT_EQ(announced, std::vector<std::string>{"DE"});
  EXPECT_EQ(manager.GetLocalizationValue("Yes"), "Ja");
  EXPECT_EQ(manager.GetLocalizationValue("No"), "No");

  // The choice holds for the run only: the next run chooses from the device again.
  Restart();
  // Setting the current language does not store it, unlike ChooseAndKeepLanguage().
  EXPECT_EQ(MakeManager("ru").CurrentLanguage().Key, "ru");
}

// Setting a language equal to the current one does nothing, so a start that merely assigned its
// choice over an equal preset would load no tables. This test guards that case.
TEST_F(LocalizationTest, APresetLanguageEqualToTheChoiceStillGetsItsTables) {
  DeviceInfo::Current().SetLanguageOverride("ru");
  auto& object = World().CreateObject("Texts");
  // Adding the component to an inactive object holds back its start, which leaves room to preset
  // the language before the choice is made.
  object.SetActive(false);
  auto& manager = object.AddComponent<LocalizationManager>();
  manager.PresetLanguage(Language("ru"));
  object.SetActive(true);
  EXPECT_EQ(manager.CurrentLanguage().Key, "ru");
  EXPECT_EQ(manager.GetLocalizationValue("Yes"), "Da");
}

TEST_F(LocalizationTest, MissingAndMalformedTablesCostOnlyThemselves) {
  // Replaces the fixture's section before any manager reads it. The list now has a path without a
  // file and an entry that is not a text, and the files after the missing one must still be
  // loaded.
  WriteContent("Localization/Sections/Any.json", R"({"type": "LocalizationSectionFile", "SectionName": "Any",
    "LocalizationFiles": ["Localization/Any/en", "Localization/Any/gone", "Localization/Any/ru", "Localization/Any/pt", 7]})");
  WriteContent("Localization/Any/ru.json", R"({"type": "LocalizationStringFile", "FileLanguge": {"Key": "ru")");
  // Here the language is a plain text instead of an object, and is still accepted. Of the four
  // entries only the last is a full pair of texts, so No gives "Nao" and Yes falls back to
  // English.
  WriteContent("Localization/Any/pt.json", R"({"type": "LocalizationStringFile", "FileLanguge": "pt-BR",
    "LocalizationDictionary": [{"Key": 1, "Value": "x"}, "Sim", {"Key": "Yes"}, {"Key": "No", "Value": "Nao"}]})");

  LocalizationManager& russian = MakeManager("ru");
  EXPECT_EQ(russian.GetLocalizationValue("Yes"), "Yes");  // the broken table: the default language
  LocalizationManager& portuguese = MakeManager("pt");
  EXPECT_EQ(portuguese.GetLocalizationValue("No"), "Nao");
  EXPECT_EQ(portuguese.GetLocalizationValue("Yes"), "Yes");
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "Localization/Any/ru"));
  EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "Localization/Any/gone"));
  EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "entry 1 is not a pair of texts"));
}

TEST_F(LocalizationTest, WithoutAFileSystemEveryTextIsEmpty) {
  // The fixture has already written the register, so it is removed before the manager looks for
  // it. The tables stay on disk, but nothing leads to them any more.
  std::filesystem::remove(ContentDir() / "Localization/LocalizationFileSystem.json");
  LocalizationManager& manager = MakeManager("ru");
  EXPECT_EQ(manager.GetLocalizationValue("Yes"), "");
  EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "No localization file system"));
  // The defaults of an empty register: one language "ru", no default language.
  EXPECT_EQ(LocalizationFileSystem::Instance().Languages, std::vector<Language>{Language("ru")});
}

TEST_F(LocalizationTest, TheSharedManagerSurvivesSceneChangesAndDropsListenersOfGoneOwners) {
  DeviceInfo::Current().SetLanguageOverride("ru");
  // The first call creates the manager and its object, so the override has to stand before it.
  // Later calls return the same one.
  LocalizationManager* manager = LocalizationManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->Object().Name(), "LocalizationManager");
  EXPECT_EQ(LocalizationManager::Instance(), manager);

  World().RegisterScene("menu", [](platform::SceneGraph&) {});
  auto& screen = World().CreateObject("Screen");
  int refreshes = 0;
  // The listener is tied to the screen object, which lets the manager drop it once that object is
  // gone.
  manager->SubscribeLanguageChanged(screen, [&](const Language&) { ++refreshes; });
  manager->CurrentLanguage(Language("en"));
  EXPECT_EQ(refreshes, 1);

  World().LoadScene("menu");  // the screen goes with its scene, the manager stays
  // The scene change takes effect in the step. Afterwards the listener count is 0, and the switch
  // back to Russian leaves refreshes at 1 while the texts still change.
  Step();
  ASSERT_EQ(LocalizationManager::Instance(), manager);
  EXPECT_EQ(manager->OnLanguageChanged.Count(), 0u);
  manager->CurrentLanguage(Language("ru"));
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(manager->GetLocalizationValue("Yes"), "Da");
}

TEST(DeviceInfoTest, TheLanguageComesFromTheOverrideElseTheFirstLocaleVariableSet) {
  // The reader below refers to this map, so assigning a new one changes what the device sees at
  // its next question. The real environment plays no part.
  std::map<std::string, std::string> environment;
  DeviceInfo device([&](const char* name) -> std::optional<std::string> {
    auto it = environment.find(name);
    // An unset variable gives no value, which is kept apart from one set to an empty text.
    if (it == environment.end()) return std::nullopt;
    return it->second;
  });
  EXPECT_EQ(device.LanguageCode(), "");
  environment = {{"LANG", "ru_RU.UTF-8"}};
  EXPECT_EQ(device.LanguageCode(), "ru");
  // LC_MESSAGES goes before LANG and LC_ALL before both. The language is what stands before the
  // country and the ending, so "de_DE@euro" gives "de".
  environment = {{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "de_DE@euro"}};
  EXPECT_EQ(device.LanguageCode(), "de");
  environment = {{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LC_ALL", ""}};
  EXPECT_EQ(device.LanguageCode(), "de");  // set but empty: the next one counts
  environment = {{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", "C"}};
  EXPECT_EQ(device.LanguageCode(), "");  // C names no language, and LC_ALL wins
  // The override comes before the variables and is turned to small letters. Once it is taken away,
  // LC_ALL=C counts again and the answer is empty.
  device.SetLanguageOverride("PT");
  EXPECT_EQ(device.LanguageCode(), "pt");
  device.SetLanguageOverride(std::nullopt);
  EXPECT_EQ(device.LanguageCode(), "");

  // A code needs letters, so "12_34" names no language, and an encoding after C changes nothing.
  // Three-letter codes such as "fil" pass whole.
  for (const char* none : {"C", "POSIX", "", "C.UTF-8", "12_34"}) EXPECT_EQ(DeviceInfo::LanguageOfLocale(none), "") << none;
  EXPECT_EQ(DeviceInfo::LanguageOfLocale("fil_PH"), "fil");

  EXPECT_FALSE(device.IsAndroid());
  EXPECT_FALSE(device.IsIOS());
  EXPECT_EQ(device.Platform(), platform::DevicePlatform::Desktop);
}

}  // namespace
