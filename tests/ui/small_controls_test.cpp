// The small controls placed in scenes: the sound panel's sliders, the language picker and the
// achievements and leaderboards buttons of the platform's games service.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/DeviceInfo.h"
#include "platform/sdk/RecordingGamesService.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/RectTransform.h"
#include "services/Audio/SoundManager.h"
#include "services/Localization/LocalizationManager.h"
#include "services/SocialServices/SocialPlatformsManager.h"
#include "ui/DeleteLanguageSelect.h"
#include "ui/SocialButtonAchievemnts.h"
#include "ui/SoundPanelComponent.h"
#include "ui/ViewsFixture.h"

namespace {

using Velonti::Mosaro::Audio::SoundManager;
using Velonti::Mosaro::SocialServices::SocialPlatformsManager;
using Velonti::Mosaro::UI::SocialButtonAchievemnts;

// These tests build each control by hand under the fixture's canvas, run frames with Step, and
// read the effect from the manager or the games service behind it. Components find their managers
// through process-wide instances, so a test sets up the manager or provider first, adds the
// component next and then checks. Slider moves that notify land in one shared list, which shows
// whether a panel wrote anything back. The table tests destroy their object tree at the end of
// each row, because the next row builds a tree with the same names.
class SmallControlsTest : public viewstest::ViewsTest {
 protected:
  // The device platform and the social manager are process-wide and outlive this test's world.
  // Without this, a platform set by the last table row would carry over into the next test.
  ~SmallControlsTest() override {
    platform::DeviceInfo::Current().SetPlatform(platform::DevicePlatform::Desktop);
    SocialPlatformsManager::ResetInstance();
  }

  // A null parent means the canvas. The result of RectTransform::Of is dropped, as the call is
  // made for its effect on the object before a control is added to it.
  platform::SceneObject& Widget(const std::string& name, platform::SceneObject* parent) {
    platform::SceneObject& object = World().CreateObject(name, parent ? parent : &canvas->Object());
    platform::RectTransform::Of(object);
    return object;
  }
  platform::Slider& MakeSlider(const std::string& name, float value) {
    auto& slider = Widget(name, nullptr).AddComponent<platform::Slider>();
    // The start value is set without notifying and before the subscription, so the list holds
    // nothing but changes made after this helper returns.
    slider.SetValue(value, false);
    // The name is captured by copy, because the handler runs long after the caller's string may be
    // gone. An entry reads like "music 0.500000", since to_string writes six decimals.
    slider.onValueChanged.Subscribe([this, name](float changed) { sliderChanges.push_back(name + " " + std::to_string(changed)); });
    return slider;
  }
  platform::Button& MakeButton(const std::string& name, platform::SceneObject& parent) {
    return Widget(name, &parent).AddComponent<platform::Button>();
  }

  std::vector<std::string> sliderChanges;
};

// The values tell apart when the panel reads: 0.1 would mean it never did, 0.9 that it kept what
// was current when it was made, and 0.25 and 0.75 that it read during the first frame.
TEST_F(SmallControlsTest, TheSoundPanelShowsTheVolumesOfItsFirstFrameWithoutWritingThemBack) {
  auto& sound = World().CreateObject("Sound").AddComponent<SoundManager>();
  sound.SetMusicVolume(0.9f);
  sound.SetSfxVolume(0.9f);
  platform::Slider& music = MakeSlider("music", 0.1f);
  platform::Slider& sfx = MakeSlider("sfx", 0.1f);
  auto& panel = World().CreateObject("Panel").AddComponent<SoundPanelComponent>();
  panel.MusicSlider = &music;
  panel.SfxSlider = &sfx;
  // Changed after the panel was made: the first frame reads what is current then.
  sound.SetMusicVolume(0.25f);
  sound.SetSfxVolume(0.75f);
  Step();
  EXPECT_FLOAT_EQ(music.Value(), 0.25f);
  EXPECT_FLOAT_EQ(sfx.Value(), 0.75f);
  // A slider set with notification would have added an entry here through MakeSlider's
  // subscription, so the empty list shows that the panel sets the values silently.
  EXPECT_EQ(sliderChanges, std::vector<std::string>{});
  EXPECT_FLOAT_EQ(sound.GetMusicVolume(), 0.25f);
  EXPECT_FLOAT_EQ(sound.GetSfxVolume(), 0.75f);
  // Later changes are the scene's to wire: the panel only showed the volumes.
  music.SetValue(0.5f);
  // The move to 0.5 does notify, yet the manager stays at 0.25: the panel adds no handler that
  // passes slider changes on.
  EXPECT_FLOAT_EQ(sound.GetMusicVolume(), 0.25f);
}

TEST_F(SmallControlsTest, ASoundPanelWithoutASoundManagerKeepsItsSliders) {
  // The precondition of the whole test. A manager left over from elsewhere would supply a volume,
  // and the warning checked below would not come.
  ASSERT_EQ(SoundManager::Instance(), nullptr);
  platform::Slider& music = MakeSlider("music", 0.4f);
  auto& panel = World().CreateObject("Panel").AddComponent<SoundPanelComponent>();
  // SfxSlider stays unset, so this also runs the panel's first frame with one of its sliders
  // missing.
  panel.MusicSlider = &music;
  Step();
  EXPECT_FLOAT_EQ(music.Value(), 0.4f);
  EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "finds no sound manager"));
}

TEST_F(SmallControlsTest, TheLanguagePickerListsTheLanguagesAndSelectsTheCurrentOneByKeyAndName) {
  using Localization::Language;
  const std::vector<Language> listed = {{"en", "English"}, {"ru", "Русский"}, {"de", "Deutsch"}};
  struct Case {
    const char* name;
    Language current;
    int selected;  // the list starts on 0
  };
  // An entry has to match in both key and name. In the third row "ru" is in the list but "Russian"
  // is not "Русский", so nothing matches and the list stays on 0, just as for a language that is
  // not listed at all.
  const Case cases[] = {
      {"listed", {"de", "Deutsch"}, 2},
      {"second", {"ru", "Русский"}, 1},
      {"same key, another name", {"ru", "Russian"}, 0},
      {"not listed", {"fr", "Français"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Localization::LocalizationManager* localization = Localization::LocalizationManager::Instance();
    ASSERT_NE(localization, nullptr);
    localization->Languages = listed;
    localization->PresetLanguage(c.current);
    platform::SceneObject& object = Widget("Languages", nullptr);
    auto& list = object.AddComponent<platform::Dropdown>();
    // The stale option shows that the picker replaces the options: if it appended, the check below
    // would find four names instead of three.
    list.options = {{"stale", {}}};
    std::vector<int> notified;
    list.onValueChanged.Subscribe([&](int value) { notified.push_back(value); });
    auto& picker = object.AddComponent<DeleteLanguageSelect>();
    Step();
    std::vector<std::string> names;
    for (const auto& option : list.options) names.push_back(option.text);
    EXPECT_EQ(names, (std::vector<std::string>{"English", "Русский", "Deutsch"}));
    EXPECT_EQ(list.Value(), c.selected);
    EXPECT_EQ(notified, std::vector<int>{}) << "showing the current language chooses nothing";
    EXPECT_EQ(picker.languages.size(), listed.size());

    // Choosing in the list switches the language.
    const int other = c.current.Key == "de" ? 1 : 2;
    // The chosen entry differs from the one showing, so the call is a real change: from 2 it goes
    // to 1, and from 0 or 1 it goes to 2.
    list.SetValue(other);
    EXPECT_EQ(localization->CurrentLanguage().Key, listed[other].Key);
    // A number outside the list changes nothing.
    log.Clear();
    // With three languages the valid numbers are 0 to 2, so 3 is the first one past the end and -1
    // lies just below the start.
    picker.SetLanguage(3);
    picker.SetLanguage(-1);
    EXPECT_EQ(localization->CurrentLanguage().Key, listed[other].Key);
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, "there is no language number 3"));
    World().Destroy(object);
    Step();
  }
}

TEST_F(SmallControlsTest, TheSocialButtonsShowThePlatformsHolderAndOpenTheGamesServiceScreens) {
  // Invoking onClick goes round visibility and hit testing, so the table can also press a button
  // whose holder is hidden and show that it opens nothing.
  enum class Press { AndroidAchievements, AndroidLeaders, IosButton };
  struct Case {
    platform::DevicePlatform platform;
    bool androidShown;
    bool iosShown;
    Press press;
    int achievements;
    int leaderboards;
  };
  // Holders start with "Android" hidden and "IOS" shown, so an untouched pair shows.
  const Case cases[] = {
      {platform::DevicePlatform::Android, true, false, Press::AndroidAchievements, 1, 0},
      {platform::DevicePlatform::Android, true, false, Press::AndroidLeaders, 0, 1},
      {platform::DevicePlatform::Android, true, false, Press::IosButton, 0, 0},
      {platform::DevicePlatform::IOS, false, true, Press::IosButton, 1, 0},
      {platform::DevicePlatform::IOS, false, true, Press::AndroidAchievements, 0, 0},
      {platform::DevicePlatform::Desktop, false, true, Press::AndroidAchievements, 0, 0},
      {platform::DevicePlatform::Desktop, false, true, Press::IosButton, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.platform) << " press " << static_cast<int>(c.press));
    // A new manager and a new recorder for each row keep the counts of one press from adding to
    // those of the row before.
    SocialPlatformsManager::ResetInstance();
    auto service = std::make_unique<platform::RecordingGamesService>();
    // The manager takes ownership of the service, so this plain pointer is taken first and is good
    // for as long as the manager keeps the service.
    platform::RecordingGamesService* games = service.get();
    SocialPlatformsManager::Instance().SetProvider(std::move(service));
    platform::DeviceInfo::Current().SetPlatform(c.platform);

    platform::SceneObject& root = Widget("Social", nullptr);
    platform::SceneObject& android = Widget("Android", &root);
    // The component is given no references and has to find its buttons in this tree, so the holder
    // names matter exactly as they are spelled.
    platform::Button& achievementsButton = MakeButton("Button", Widget("AchivementsButton", &android));
    platform::Button& leadersButton = MakeButton("Button", Widget("LeaderButton", &android));
    platform::SceneObject& ios = Widget("IOS", &root);
    platform::Button& iosButton = MakeButton("Button", ios);
    android.SetActive(false);
    root.AddComponent<SocialButtonAchievemnts>();
    // No frame runs between adding the component and these checks, so it has to choose the holder
    // as soon as it is added.
    EXPECT_EQ(android.ActiveSelf(), c.androidShown);
    EXPECT_EQ(ios.ActiveSelf(), c.iosShown);

    switch (c.press) {
      case Press::AndroidAchievements: achievementsButton.onClick.Invoke(); break;
      case Press::AndroidLeaders: leadersButton.onClick.Invoke(); break;
      case Press::IosButton: iosButton.onClick.Invoke(); break;
    }
    // On Desktop the "IOS" holder shows but its button opens nothing: being visible does not mean
    // that a screen is available.
    EXPECT_EQ(games->AchievementsShown(), c.achievements);
    EXPECT_EQ(games->LeaderboardsShown(), c.leaderboards);
    World().Destroy(root);
    Step();
  }
}

TEST_F(SmallControlsTest, TheResetButtonShowsOnlyInDebugBuildsAndResetsEveryAchievement) {
  auto service = std::make_unique<platform::RecordingGamesService>();
  platform::RecordingGamesService* games = service.get();
  SocialPlatformsManager::Instance().SetProvider(std::move(service));
  platform::SceneObject& root = Widget("Social", nullptr);
  platform::Button& reset = MakeButton("ResetButton", root);
  root.AddComponent<SocialButtonAchievemnts>();
#ifdef NDEBUG
  EXPECT_FALSE(reset.Object().ActiveSelf());
#else
  EXPECT_TRUE(reset.Object().ActiveSelf());
#endif
  // This is invoked in both build kinds, so the handler has to be connected even where the button
  // is hidden.
  reset.onClick.Invoke();
  // Without this check an empty list would pass the loop below unnoticed, and front() would then
  // have no element to return.
  ASSERT_FALSE(games->Reports().empty());
  for (const auto& report : games->Reports()) {
    SCOPED_TRACE(report.id);
    EXPECT_EQ(report.kind, platform::RecordingGamesService::Report::Kind::Progress);
    EXPECT_EQ(report.progress, 0.0);
  }
  // The enum value 0 is the first achievement, so the reports have to start from the beginning of
  // the enumeration.
  const std::string first = SocialPlatformsManager::Instance().GetAchievementID(static_cast<Velonti::Mosaro::SocialServices::MosaroAchievements>(0));
  EXPECT_EQ(games->Reports().front().id, first);
}

}  // namespace
