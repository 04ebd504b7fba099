// Links out of the game: only web and store addresses are ever opened; the rating request,
// the more-games button and links in texts go through that one door.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/device/DeviceInfo.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/TextWidget.h"
#include "ui/PauseDialog.h"
#include "ui/RateMeDialog.h"
#include "ui/TextHyperlinks.h"
#include "ui/StoreLinks.h"
#include "ui/ViewsFixture.h"

namespace Velonti::Mosaro::UI {
namespace {

using Urls = std::vector<std::string>;

// Runs the dialogs against store data written for the test and compares the addresses DeviceInfo
// recorded as opened with those expected for each platform.
class RatingLinksTest : public viewstest::ViewsTest {
 protected:
  RatingLinksTest() {
    // The expected addresses in the tests are put together from these values. On iOS, for example,
    // AppStoreAddress, "/app/id" and AppStoreId are joined, so the rating link ends in
    // /app/id12345.
    WriteContent("StoreLinks.json", R"({"type": "StoreLinks",
      "MoreGames": {"StoreAddress": "https://store.example/", "DeveloperId": "Velonti Games"},
      "Android": {"PackageId": "com.example.game"},
      "IOS": {"AppStoreAddress": "itms-apps://apps.example", "AppStoreId": "12345"},
      "Windows": {"PackageFamilyName": "Example.Game_abc"},
      "Desktop": {"ProjectPage": "https://project.example/mosaro"}})");
    device().ClearOpenedURLs();
  }
  // The device object is shared by the tests, so its platform and opened list are put back even
  // when an ASSERT ends one early.
  ~RatingLinksTest() override {
    device().SetPlatform(platform::DevicePlatform::Desktop);
    device().ClearOpenedURLs();
  }
  static platform::DeviceInfo& device() { return platform::DeviceInfo::Current(); }
};

TEST_F(RatingLinksTest, OnlyWebAndStoreAddressesAreOpened) {
  struct Case {
    std::string url;
    bool opened;
  };
  // What the cases fix: the scheme is matched without regard to case, something must follow the
  // two slashes, spaces and line breaks are refused, and leading blanks are not trimmed to make an
  // address fit. The last one, 20 characters plus 3000, fails on its length alone.
  const std::vector<Case> cases = {
      {"https://example.org/terms?lang=en", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG/", true},
      {"market://details?id=com.example.game", true},
      {"itms-apps://apps.example/app/id12345", true},
      {"ms-windows-store://review/?PFN=Example.Game_abc", true},
      {"", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"; rm -rf ~", false},
      {"example.org", false},
      {"https://", false},
      {"https:example.org", false},
      {"ftp://example.org/file", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--flag", false},
      {"  https://example.org", false},
      {"https://example.org/" + std::string(3000, 'a'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    device().ClearOpenedURLs();
    // Emptied for each case, so a warning found below belongs to this address.
    log.Clear();
    EXPECT_EQ(device().OpenURL(c.url), c.opened);
    EXPECT_EQ(device().OpenedURLs(), c.opened ? Urls{c.url} : Urls{});
    EXPECT_EQ(log.Contains(platform::log::Level::Warning, "Refused to open"), !c.opened);
  }
}

TEST_F(RatingLinksTest, TheOpenerTheBackendSetsGetsTheAddressesAndMayFail) {
  Urls handed;
  bool succeeds = true;
  // The opener refers to local variables and the device outlives them, so it has to be unset
  // before the test ends. The reference also lets the test switch the outcome by changing
  // succeeds.
  device().SetUrlOpener([&](const std::string& url) {
    handed.push_back(url);
    return succeeds;
  });
  EXPECT_TRUE(device().OpenURL("https://example.org"));
  EXPECT_FALSE(device().OpenURL("file:///etc/passwd"));
  succeeds = false;
  EXPECT_FALSE(device().OpenURL("https://example.org/down"));
  device().SetUrlOpener(nullptr);
  // The file address is absent because it is refused before the opener is called. The second web
  // address is present, since it was handed over and only then reported as failed.
  EXPECT_EQ(handed, (Urls{"https://example.org", "https://example.org/down"}));
  EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "could not open"));
}

TEST_F(RatingLinksTest, TheRatingRequestIsAnsweredOnceAndRatingOpensTheStoreOfThePlatform) {
  struct Case {
    const char* answer;
    platform::DevicePlatform platform;
    int flag;
    Urls opened;
  };
  const std::vector<Case> cases = {
      {"rate", platform::DevicePlatform::Android, 1, {"market://details?id=com.example.game"}},
      {"rate", platform::DevicePlatform::IOS, 1, {"itms-apps://apps.example/app/id12345"}},
      // The desktop has no store: the game's page, here its project page.
      {"rate", platform::DevicePlatform::Desktop, 1, {"https://project.example/mosaro"}},
      {"decline", platform::DevicePlatform::Android, 0, {}},
      {"back key", platform::DevicePlatform::IOS, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + " " + std::to_string(static_cast<int>(c.platform)));
    // Once an answer is stored, be it 1 or 0, the request is not shown again, so each round has to
    // remove the key first.
    Engine().Prefs().DeleteKey(RateMeDialog::kRateUsKey);
    device().ClearOpenedURLs();
    device().SetPlatform(c.platform);
    ASSERT_TRUE(RateMeDialog::IsNeedToShow());
    RateMeDialog rateMe;
    // A count and not a flag, so a close that is reported twice fails.
    int closed = 0;
    rateMe.OnClose.Subscribe([&] { ++closed; });
    SimpleQuestionDialog* question = rateMe.Dialog();
    ASSERT_NE(question, nullptr);
    Step();
    const std::string answer = c.answer;
    if (answer == "rate") Click(question->PositiveButton->Object());
    if (answer == "decline") Click(question->NegativeButton->Object());
    if (answer == "back key") PressBack();
    Step();
    EXPECT_EQ(closed, 1);
    // The fallback -1 tells a refusal stored as 0 from no stored answer.
    EXPECT_EQ(Engine().Prefs().GetInt(RateMeDialog::kRateUsKey, -1), c.flag);
    EXPECT_EQ(device().OpenedURLs(), c.opened);
    EXPECT_FALSE(RateMeDialog::IsNeedToShow()) << "never shown again";
  }
}

TEST_F(RatingLinksTest, MoreGamesOpensTheDevelopersPageOnPhonesAndTheProjectPageOnTheDesktop) {
  struct Case {
    platform::DevicePlatform platform;
    Urls opened;
  };
  // Both phones share the MoreGames entry; the space in the developer's id becomes %20.
  const Case cases[] = {
      {platform::DevicePlatform::Android, {"https://store.example/store/apps/dev?id=Velonti%20Games"}},
      {platform::DevicePlatform::IOS, {"https://store.example/store/apps/dev?id=Velonti%20Games"}},
      {platform::DevicePlatform::Desktop, {"https://project.example/mosaro"}},
  };
  for (const Case& c : cases) {
    device().SetPlatform(c.platform);
    device().ClearOpenedURLs();
    PauseDialog* pause = PauseDialog::Create();
    ASSERT_NE(pause, nullptr);
    Step();
    Click(*pause->Object().FindChild("ButtonsHolder/MoreGamesButton"));
    EXPECT_EQ(device().OpenedURLs(), c.opened);
    EXPECT_TRUE(pause->IsVisible()) << "the pause stays";
    // The button leaves the dialog open, so it is closed here before the next round creates its
    // own.
    pause->Dismiss(0.0f);
    Step();
  }
}

TEST_F(RatingLinksTest, WithoutAProjectPageTheDesktopShowsNoMoreGamesButton) {
  // Cleared before Create, so the dialog is built without the page the fixture wrote. The platform
  // is not set here: the test counts on the Desktop that the fixture restores after each test.
  StoreLinks::Instance().DesktopProjectPage.clear();
  PauseDialog* pause = PauseDialog::Create();
  ASSERT_NE(pause, nullptr);
  Step();
  EXPECT_FALSE(pause->Object().FindChild("ButtonsHolder/MoreGamesButton")->ActiveSelf());
}

TEST_F(RatingLinksTest, ATouchOnATextOpensOnlyTheLinkUnderIt) {
  struct Case {
    const char* what;
    std::string text;
    Urls opened;
  };
  // The click is meant for the middle of the text, which is centred in its box. The run of M
  // covers that point, while the single x lies at the far right, so the second case has a link in
  // the text but not under the touch.
  const std::vector<Case> cases = {
      {"on a link", "<link=\"https://example.org/terms\">MMMMMMMMMMMMMMMMMMMM</link>", {"https://example.org/terms"}},
      {"off the link", "MMMMMMMMMMMMMMMMMMMM <link=\"https://example.org/terms\">x</link>", {}},
      {"plain text", "MMMMMMMMMMMMMMMMMMMM", {}},
      {"a link that is no web address", "<link=\"file:///etc/passwd\">MMMMMMMMMMMMMMMMMMMM</link>", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    device().ClearOpenedURLs();
    platform::SceneObject& object = World().CreateObject("Body");
    object.SetParent(&canvas->Object(), false);
    auto& rect = platform::RectTransform::Of(object);
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.sizeDelta = {900.0f, 80.0f};
    auto& text = object.AddComponent<platform::TextWidget>();
    text.font = "fonts/DejaVuSans";
    text.fontSize = 40.0f;
    text.alignment = platform::TextAnchor::MiddleCenter;
    text.SetText(c.text);
    object.AddComponent<TextHyperlinks>();
    Step();
    Click(object);
    EXPECT_EQ(device().OpenedURLs(), c.opened);
    // Each body is placed at the same spot, so the old one has to go before the next click could
    // land on it.
    World().Destroy(object);
    Step();
  }
}

}  // namespace
}  // namespace Velonti::Mosaro::UI
