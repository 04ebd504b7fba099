// The games service's screens on the local profile (achievements, leaderboards), the settings
// of the main menu with the language picker, the games service's buttons and the links, and
// the file: addresses the link opener accepts.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/device/DeviceInfo.h"
#include "platform/sdk/LocalGamesService.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/TextWidget.h"
#include "services/Consent/ConsentLinks.h"
#include "services/Localization/LocalizationManager.h"
#include "services/SocialServices/SocialPlatformsManager.h"
#include "services/SocialServices/SocialServicesConfig.h"
#include "ui/AchievementToast.h"
#include "ui/AchievementsView.h"
#include "ui/LeaderboardsView.h"
#include "ui/SettingsDialog.h"
#include "ui/ViewsFixture.h"

namespace Velonti::Mosaro::UI {
namespace {

using SocialServices::MosaroAchievements;
using SocialServices::MosaroLeaderboars;
using SocialServices::SocialPlatformsManager;

// Fixture that puts a fresh local profile behind the shared SocialPlatformsManager. Tests send
// progress and scores through the manager, as the game would, then read the opened screens'
// widgets by object path.
class SocialScreensTest : public viewstest::ViewsTest {
 protected:
  SocialScreensTest() {
    Engine().Content().RegisterAssetType<SocialServices::SocialServicesConfig>();
    RegisterConsentAssetTypes(Engine().Content());
    // With these fixed texts the tests can compare whole labels: "Best {0}" filled with 1200 must
    // read "Best 1200".
    viewstest::WriteTestLocalization(ContentDir(), Engine(),
                                     {{"AchievementsScreen.Unlocked", "Unlocked {0}"}, {"AchievementsScreen.Locked", "Locked"},
                                      {"LeaderboardsScreen.Empty", "No scores"}, {"LeaderboardsScreen.Best", "Best {0}"}});
    // The profile is fully set up before it is moved into the manager, because the local pointer
    // is empty after that.
    auto profile = platform::LocalGamesService::OpenFile(DataDir() / platform::LocalGamesService::kFileName);
    // A step goal turns an achievement's figure from a percentage into steps: 12 increments of
    // Tranquility show as "12/100" and fill 0.12 of the bar.
    profile->SetStepGoals({{"Tranquility", 100}});
    // A fixed time makes the unlock date predictable.
    profile->SetClock([] { return int64_t{1'798'800'000}; });  // 2027-01-01 UTC
    // The service opens its screens through these two callbacks, so ShowAchievementsUI and the
    // leaderboard button in the settings end in the real views.
    profile->SetScreens([] { AchievementsView::Create(); }, [] { LeaderboardsView::Create(); });
    SocialPlatformsManager::Instance().SetProvider(std::move(profile));
  }
  // The manager and the device info are shared beyond one test. Clearing the openable folder
  // matters to the file address test, which expects to start with none set.
  ~SocialScreensTest() override {
    SocialPlatformsManager::ResetInstance();
    platform::DeviceInfo::Current().SetOpenableFolder(std::nullopt);
  }
  static std::string TextAt(const platform::SceneObject& root, std::string_view path) {
    const platform::SceneObject* child = root.FindChild(path);
    const auto* text = child ? child->GetComponent<platform::TextWidget>() : nullptr;
    return text ? text->Text() : std::string("<none>");
  }
};

TEST_F(SocialScreensTest, TheAchievementsScreenShowsEveryAchievementWithItsProgress) {
  auto& games = SocialPlatformsManager::Instance();
  games.SendAchievementProgress(MosaroAchievements::Nimble, 100.0);
  games.SendAchievementProgress(MosaroAchievements::AstroLogical, 37.5);
  games.IncrementAchievementProgress(MosaroAchievements::Tranquility, 12);
  games.ShowAchievementsUI();
  auto* view = World().FindObjectOfType<AchievementsView>();
  ASSERT_NE(view, nullptr);
  Step();
  const platform::SceneObject& rows = view->Rows->Object();
  // Achievements without any progress have rows too, which is why untouched ones such as Marathon
  // can be looked up below.
  ASSERT_EQ(rows.Children().size(), 23u);
  struct Case {
    const char* name;
    const char* figure;
    float fill;
    bool unlocked;
  };
  // One case per kind of progress: finished, a fraction, counted steps and untouched. The figure
  // drops the fraction (37.5 reads "37%") while the bar keeps it (0.375).
  for (const Case& c : {Case{"Nimble", "100%", 1.0f, true}, Case{"AstroLogical", "37%", 0.375f, false},
                        Case{"Tranquility", "12/100", 0.12f, false}, Case{"Marathon", "0%", 0.0f, false}}) {
    SCOPED_TRACE(c.name);
    const platform::SceneObject* row = rows.FindChild(c.name);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(TextAt(*row, "Progress/Figure"), c.figure);
    EXPECT_FLOAT_EQ(row->FindChild("Progress/Bar/Fill")->GetComponent<platform::Image>()->fillAmount, c.fill);
    EXPECT_EQ(row->GetComponent<platform::CanvasGroup>()->alpha < 1.0f, !c.unlocked);  // locked ones dimmed
    EXPECT_NE(row->FindChild("Icon")->GetComponent<platform::Image>()->sprite.texture, nullptr);
  }
  // The expected date goes through DayText as well, so this check does not depend on the date
  // format.
  EXPECT_EQ(TextAt(*rows.FindChild("Nimble"), "Date"), "Unlocked " + AchievementsView::DayText(1'798'800'000));
  EXPECT_EQ(TextAt(*rows.FindChild("Marathon"), "Date"), "Locked");
  PressBack();
  Step();
  EXPECT_EQ(World().FindObjectOfType<AchievementsView>(), nullptr);
}

// Both notices are requested before any frame runs, so the second has to find its place while the
// first is still up.
TEST_F(SocialScreensTest, AnUnlockNoticeSlidesInStaysAMomentAndGoesAgain) {
  AchievementToast* first = AchievementToast::Show(MosaroAchievements::Nimble);
  AchievementToast* second = AchievementToast::Show(MosaroAchievements::Marathon);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_LT(second->restY, first->restY);  // below the first
  // This reference points into the first notice's object, so it must not be read after the long
  // wait below, when the notice is gone.
  const platform::RectTransform& rect = platform::RectTransform::Of(first->Object());
  EXPECT_EQ(rect.anchoredPosition.y, first->hiddenY);
  Step(30);  // half a second: in place
  EXPECT_FLOAT_EQ(rect.anchoredPosition.y, first->restY);
  // Four more seconds at 60 frames each; the search by type finds nothing only if both notices
  // have gone.
  Step(60 * 4);
  EXPECT_EQ(World().FindObjectOfType<AchievementToast>(), nullptr);
}

// With a goal the figure counts steps and stops at the goal (45 of 30 reads "30/30"), ignoring the
// percentage. With a goal of 0 the percentage is used, cut down so that 99.9 does not read as
// finished; negative and NaN values become 0%. Time 0 means no date, hence an empty text.
TEST_F(SocialScreensTest, ProgressFiguresAndDays) {
  EXPECT_EQ(AchievementsView::ProgressText(12, 30, 40.0), "12/30");
  EXPECT_EQ(AchievementsView::ProgressText(45, 30, 100.0), "30/30");
  EXPECT_EQ(AchievementsView::ProgressText(0, 0, 99.9), "99%");
  EXPECT_EQ(AchievementsView::ProgressText(0, 0, -5.0), "0%");
  EXPECT_EQ(AchievementsView::ProgressText(0, 0, std::numeric_limits<double>::quiet_NaN()), "0%");
  EXPECT_EQ(AchievementsView::DayText(0), "");
}

TEST_F(SocialScreensTest, TheLeaderboardsScreenShowsTheTenBestWithTheBestMarkedAndSwitchesTabs) {
  auto& games = SocialPlatformsManager::Instance();
  // Twelve scores for ten rows, out of order and with the top one twice, to cover sorting, the
  // cut-off and a tie for the best.
  for (int64_t score : {300, 1200, 50, 1200, 7, 8, 9, 10, 11, 12, 13, 14}) games.SendLeaderboardScore(MosaroLeaderboars::DashModeHighScore, score);
  auto* view = LeaderboardsView::Create();
  ASSERT_NE(view, nullptr);
  Step();
  // Collects the rows anew on each call, since switching tabs changes them. The heading shares the
  // same parent and hidden rows may remain there, so both are skipped.
  auto rows = [&] {
    std::vector<const platform::SceneObject*> shown;
    for (const platform::SceneObject* row : view->Rows->Object().Children()) {
      if (row->ActiveSelf() && row->Name() != "Heading") shown.push_back(row);
    }
    return shown;
  };
  ASSERT_EQ(rows().size(), 10u);
  EXPECT_EQ(TextAt(*rows()[0], "Score"), "1200");
  EXPECT_EQ(TextAt(*rows()[1], "Score"), "1200");
  EXPECT_EQ(TextAt(*rows()[2], "Score"), "300");
  EXPECT_TRUE(rows()[0]->FindChild("BestMark")->ActiveSelf());
  EXPECT_FALSE(rows()[1]->FindChild("BestMark")->ActiveSelf());  // marked once
  EXPECT_EQ(TextAt(view->Object(), "Empty"), "");
  EXPECT_EQ(TextAt(view->Object(), "Best"), "Best 1200");

  Click(view->Tabs[1]->Object());
  // The chosen board changes with the click itself; the rows are read only after another frame.
  EXPECT_EQ(view->Shown(), MosaroLeaderboars::PuzzlesСleared);
  Step();
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(TextAt(view->Object(), "Empty"), "No scores");
  EXPECT_EQ(TextAt(view->Object(), "Best"), "");
}

TEST_F(SocialScreensTest, TheMenuSettingsAddTheLanguageTheGamesServiceAndTheLinks) {
  SettingsDialog* plain = SettingsDialog::Create();
  ASSERT_NE(plain, nullptr);
  // The height is copied now because the plain dialog is closed before the comparison.
  const float plainHeight = plain->Transform->Size().y;
  EXPECT_EQ(plain->Object().FindChild("MenuSettings"), nullptr);
  plain->OnCloseClick();
  Step();

  SettingsDialog* menu = SettingsDialog::CreateForMenu();
  ASSERT_NE(menu, nullptr);
  Step();
  const platform::SceneObject* extras = menu->Object().FindChild("MenuSettings");
  ASSERT_NE(extras, nullptr);
  EXPECT_GT(menu->Transform->Size().y, plainHeight + 200.0f);
  // The rows above and the buttons below do not overlap what was added.
  const platform::Rect added = platform::RectTransform::Of(const_cast<platform::SceneObject&>(*extras)).ScreenRect();
  const platform::Rect quality = platform::RectTransform::Of(*menu->Object().FindChild("QualitySettings")).ScreenRect();
  const platform::Rect buttons = platform::RectTransform::Of(*menu->Object().FindChild("ButtonsHolder")).ScreenRect();
  // Compares vertical extents only, with one unit of tolerance: ranges 100 to 200 and 199.5 to 300
  // count as touching, not overlapping.
  auto overlap = [](const platform::Rect& a, const platform::Rect& b) { return a.min.y < b.max.y - 1.0f && b.min.y < a.max.y - 1.0f; };
  EXPECT_FALSE(overlap(added, quality));
  EXPECT_FALSE(overlap(added, buttons));

  EXPECT_TRUE(extras->FindChild("SocialButtons/Desktop")->ActiveSelf());
  EXPECT_FALSE(extras->FindChild("SocialButtons/Android")->ActiveSelf());
  Click(*extras->FindChild("SocialButtons/Desktop/LeaderButton"));
  EXPECT_NE(World().FindObjectOfType<LeaderboardsView>(), nullptr);

  const std::string links = TextAt(*extras, "LinksRow/Links");
  EXPECT_NE(links.find("<link=\"" + ConsentLinks::Instance().VisitorAgreementURL() + "\">"), std::string::npos);
  EXPECT_NE(links.find("<link=\"" + ConsentLinks::Instance().PrivacyPolicyURL() + "\">"), std::string::npos);
  // A full web address passes through unchanged, while a relative path becomes a file address
  // inside the content folder.
  EXPECT_EQ(ConsentLinks::Resolve("https://example.org/terms"), "https://example.org/terms");
  EXPECT_EQ(ConsentLinks::Resolve("Legal/terms.html"), platform::DeviceInfo::FileURL(ContentDir() / "Legal/terms.html"));
}

TEST_F(SocialScreensTest, FileAddressesOpenOnlyFilesInsideTheContentFolder) {
  std::filesystem::create_directories(ContentDir() / "Legal");
  std::ofstream(ContentDir() / "Legal" / "terms.html") << "terms";
  std::ofstream(DataDir() / "secret.txt") << "secret";
  // The link's own path lies inside the content folder but its target does not, so comparing path
  // text alone would accept it.
  std::filesystem::create_symlink(DataDir() / "secret.txt", ContentDir() / "Legal" / "link.html");
  platform::DeviceInfo& device = platform::DeviceInfo::Current();
  const std::string inside = platform::DeviceInfo::FileURL(ContentDir() / "Legal" / "terms.html");
  EXPECT_FALSE(device.IsOpenableFileURL(inside));  // no folder set: none
  device.SetOpenableFolder(ContentDir());
  struct Case {
    std::string url;
    bool opens;
  };
  const std::string root = platform::DeviceInfo::FileURL(ContentDir());
  // Dot segments are fine as long as the path ends at an existing file inside the folder. Queries,
  // percent escapes, a host name, an upper-case scheme and the form without the double slash are
  // refused, even where the path names the permitted file.
  const Case cases[] = {
      {inside, true},
      {root + "/Legal/../Legal/terms.html", true},
      {root + "/Legal/missing.html", false},
      {root + "/Legal", false},                       // a folder
      {root + "/../data/secret.txt", false},          // outside
      {platform::DeviceInfo::FileURL(DataDir() / "secret.txt"), false},
      {root + "/Legal/link.html", false},             // a link to a file outside
      {root + "/Legal/terms.html?x=1", false},
      {root + "/Legal/terms%2ehtml", false},
      {"file://host" + (ContentDir() / "Legal" / "terms.html").string(), false},
      {"FILE://" + (ContentDir() / "Legal" / "terms.html").string(), false},
      {"file:" + (ContentDir() / "Legal" / "terms.html").string(), false},
      {"javascript:alert(1)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Emptied per case so that the count below belongs to this address alone; a refused address
    // must not be recorded either.
    device.ClearOpenedURLs();
    EXPECT_EQ(device.OpenURL(c.url), c.opens);
    EXPECT_EQ(device.OpenedURLs().size(), c.opens ? 1u : 0u);
  }
}

}  // namespace
}  // namespace Velonti::Mosaro::UI
