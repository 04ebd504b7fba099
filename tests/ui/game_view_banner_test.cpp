// The built-in banner over a real game screen: while it shows, the screen's top bar sits below
// it, the dialogs' panels below the bar, and it comes back up when the banner goes.
#include <gtest/gtest.h>

#include <memory>

#include "modes/GameModesController.h"
#include "platform/device/DeviceInfo.h"
#include "platform/sdk/HouseAds.h"
#include "platform/widgets/RectTransform.h"
#include "services/Ads/AdsManager.h"
#include "services/Localization/LocalizedComponentTypes.h"
#include "support/GameHarness.h"
#include "ui/GameView.h"
#include "ui/HouseAds.h"
#include "ui/ViewsFixture.h"

namespace {

namespace M = Velonti::Mosaro;
namespace UI = Velonti::Mosaro::UI;

class GameViewBannerTest : public testsupport::GameHarness {
 protected:
  GameViewBannerTest() {
    viewstest::CopyDialogContent(ContentDir());
    viewstest::RegisterDialogTypes(Engine());
    Localization::RegisterLocalizedComponents();
    house = std::make_shared<platform::HouseAdsService>([this] { return Time().UnscaledTime(); });
    house->SetPresenter(screen);
    M::AdsManager::UseProvider(house);
  }
  ~GameViewBannerTest() override {
    M::AdsManager::UseProvider(nullptr);
    platform::DeviceInfo::Current().SetNetworkReachable(true);
  }
  // How far the top edge of a child of the game screen is from the top of the 1080-pixel
  // screen (whichever way the screen's y axis points: the child sits near the top).
  float TopOf(const char* child) { return FromTop(child).x; }
  // The distances of a child's top and bottom edges from the top of the screen.
  glm::vec2 FromTop(const char* child) {
    platform::SceneObject* object = view->Object().FindChild(child);
    EXPECT_NE(object, nullptr) << child;
    return object ? FromTop(*object) : glm::vec2(0.0f);
  }
  static glm::vec2 FromTop(platform::SceneObject& object) {
    const auto rect = platform::RectTransform::Of(object).ScreenRect();
    const bool yUp = rect.max.y > 540.0f;
    return yUp ? glm::vec2(1080.0f - rect.max.y, 1080.0f - rect.min.y) : glm::vec2(rect.min.y, rect.max.y);
  }

  std::shared_ptr<UI::HouseAdsScreen> screen = std::make_shared<UI::HouseAdsScreen>();
  std::shared_ptr<platform::HouseAdsService> house;
  UI::GameView* view = nullptr;
};

TEST_F(GameViewBannerTest, TheTopBarMovesDownByTheBannersHeightWhileItShows) {
  auto& info = Configuration("Banner", {{"ModeKind", static_cast<int>(M::GameModeType::Dash)}, {"TimerEnabled", true},
                                        {"TimeLimit", 100}});
  platform::Canvas& canvas = viewstest::MakeRootCanvas(Engine());
  const platform::ObjectTemplate* layout = Engine().Content().LoadTemplate("UI/GameScreen");
  ASSERT_NE(layout, nullptr);
  view = layout->Instantiate(World(), &canvas.Object()).GetComponent<UI::GameView>();
  ASSERT_NE(view, nullptr);
  BuildScene(&info);
  ASSERT_TRUE(RunUntilLevelStarted());
  Step();
  const float pauseTop = TopOf("PauseButton");
  const float backTop = TopOf("BackButton");

  M::AdsManager::Instance().RequestBanner("Mos_D_Banner_Speed");
  ASSERT_NE(screen->Banner(), nullptr);
  Step();
  const float height = screen->Banner()->VisibleHeight();
  ASSERT_GT(height, 0.0f);
  EXPECT_FLOAT_EQ(view->TopInset(), height);
  EXPECT_NEAR(TopOf("PauseButton") - pauseTop, height, 1.0f);
  EXPECT_NEAR(TopOf("BackButton") - backTop, height, 1.0f);

  // Offline the strip hides and the bar goes back up; online again it comes back.
  platform::DeviceInfo::Current().SetNetworkReachable(false);
  Step();
  EXPECT_FLOAT_EQ(view->TopInset(), 0.0f);
  platform::DeviceInfo::Current().SetNetworkReachable(true);
  Step();
  EXPECT_FLOAT_EQ(view->TopInset(), height);

  // A dialog opened meanwhile keeps below the lowered top bar (the tall settings panel would
  // otherwise be centred over the clock), and follows it back up when the banner goes.
  const float clockBottom = FromTop("Timer").y;
  for (const char* layout : {"UI/Dialogs/SettingsDialog", "UI/Dialogs/PauseDialog"}) {
    SCOPED_TRACE(layout);
    const platform::ObjectTemplate* dialogLayout = Engine().Content().LoadTemplate(layout);
    ASSERT_NE(dialogLayout, nullptr);
    platform::SceneObject& dialog = dialogLayout->Instantiate(World(), &canvas.Object());
    Step(30);  // past its show animation
    EXPECT_GE(FromTop(dialog).x, clockBottom - 0.5f) << "the panel covers the clock";
    EXPECT_LE(FromTop(dialog).y, 1080.0f) << "the panel runs off the bottom";
    World().Destroy(dialog);
    Step();
  }

  M::AdsManager::Instance().DestroyBanner();
  Step(2);
  EXPECT_FLOAT_EQ(view->TopInset(), 0.0f);
  EXPECT_NEAR(TopOf("PauseButton"), pauseTop, 1.0f);
}

}  // namespace
