// The game-over views as built: their layouts find every picture, font and animation they name,
// and every text they show has a string in the game's own tables.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "platform/anim/AnimatorAsset.h"
#include "platform/base/LogCapture.h"
#include "platform/device/DeviceInfo.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/TextWidget.h"
#include "platform/widgets/WidgetLayout.h"
#include "services/Localization/LocalizationFileSystem.h"
#include "services/Localization/LocalizedComponentTypes.h"
#include "support/EngineFixture.h"
#include "services/Localization/LocalizationManager.h"
#include "ui/OriginGameOverView.h"
#include "ui/StatisticGameOverView.h"
#include "ui/UIReferencesHolder.h"
#include "ui/ViewComponents.h"

namespace Velonti::Mosaro::UI {
namespace {

// Builds the views a player sees when a game ends and checks them against the shipped content. The
// constructor prepares an interface engine and one 1920x1080 canvas; the first test then creates,
// measures and dismisses one view per result, and the second checks how pack names are put
// together. The log capture is declared ahead of the engine, so it is already listening while the
// engine is built.
class GameOverContentTest : public ::testing::Test {
 protected:
  GameOverContentTest() {
    engine_ = contenttest::MakeInterfaceEngine(data_.Path());
    engine_->Input().SetScreenSize({1920, 1080});
    platform::SceneObject& canvas = engine_->World().CreateObject("Canvas");
    platform::RectTransform::Of(canvas);
    canvas.AddComponent<platform::Canvas>();
    canvas.AddComponent<platform::CanvasScaler>();
  }
  // The engine goes first, while its data directory and the log capture still exist. The language
  // override sits in DeviceInfo, outside the fixture, so it is cleared here to keep it from
  // reaching the next test.
  ~GameOverContentTest() override {
    engine_.reset();
    platform::DeviceInfo::Current().SetLanguageOverride(std::nullopt);
  }

  // Anything above or below Info counts as a problem. The texts are returned rather than a count,
  // so a failed comparison with the empty list prints them.
  std::vector<std::string> Problems() const {
    std::vector<std::string> problems;
    for (const auto& line : log.Lines()) {
      if (line.level != platform::log::Level::Info) problems.push_back(line.text);
    }
    return problems;
  }

  platform::Engine& Engine() { return *engine_; }
  platform::log::LogCapture log;

 private:
  testsupport::TempDir data_;
  std::unique_ptr<platform::Engine> engine_;
};

TEST_F(GameOverContentTest, EveryGameOverViewBuildsCleanlyWithItsTexts) {
  DashGameOverInfo dash;
  dash.LevelsPassed = 3;
  OriginGameOverInfo origin(true);
  origin.CollectionName = "Pack";
  origin.StarsCount = 0;  // no sound to look for outside a collection game
  RelaxationGameOverInfo relaxation;
  const GameOverInfo* results[] = {&dash, &origin, &relaxation};
  for (const GameOverInfo* result : results) {
    // The cast yields null both when no view was made and when it is of another type, so the
    // assertion below covers the two cases.
    auto* view = dynamic_cast<StatisticGameOverView*>(GameOverView::Create(*result));
    ASSERT_NE(view, nullptr);
    SCOPED_TRACE(view->Object().Name());
    EXPECT_TRUE(view->Animator);
    ASSERT_TRUE(view->Title && view->TipText && view->StatsHolder && view->RestartText() && view->ExitText());
    Engine().Frame();
    for (platform::Image* image : view->Object().GetComponentsInChildren<platform::Image>(true)) {
      EXPECT_NE(image->sprite.texture, nullptr) << image->Object().Name();
      // Opposite borders of a sliced picture may not overlap: borders of 20 and 20 fit a sprite 64
      // wide (40 <= 64) but not one 32 wide. A missing texture has already been reported above, so
      // it is skipped here.
      if (image->type == platform::ImageType::Sliced && image->sprite.texture) {
        EXPECT_LE(image->border.x + image->border.z, image->sprite.rectSize.x) << image->Object().Name();
        EXPECT_LE(image->border.y + image->border.w, image->sprite.rectSize.y) << image->Object().Name();
      }
    }
    // Every text that is shown has something to show and a font to show it with.
    for (platform::TextWidget* text : view->Object().GetComponentsInChildren<platform::TextWidget>(false)) {
      EXPECT_NE(text->Fonts(0), nullptr) << text->Object().Name();
      EXPECT_FALSE(text->Text().empty()) << text->Object().Name();
    }
    // The rows stand above the tip, and everything inside the panel.
    auto screenRect = [](platform::SceneObject& object) { return platform::RectTransform::Of(object).ScreenRect(); };
    const platform::Rect panel = screenRect(view->Object());
    ASSERT_FALSE(view->StatsHolder->Object().Children().empty());
    platform::SceneObject& lastRow = *view->StatsHolder->Object().Children().back();
    // Screen y grows upwards, so the row's lower edge must not be under the tip's upper edge. With
    // a tip reaching up to 380, a row starting at 380 passes and one at 379 fails.
    EXPECT_GE(screenRect(lastRow).min.y, screenRect(view->TipText->Object()).max.y);
    for (platform::SceneObject* part : {&lastRow, &view->TipText->Object(), &view->ExitButton()->Object()}) {
      EXPECT_GE(screenRect(*part).min.y, panel.min.y) << part->Name();
      EXPECT_LE(screenRect(*part).max.y, panel.max.y) << part->Name();
    }
    view->Dismiss(0.0f);
    Engine().Frame();
  }
  // Checked after the loop, so it covers messages from the engine's construction and from all
  // three views, their dismissal included.
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(GameOverContentTest, APackIsNamedByItsCollectionInTheCurrentLanguageAndItsNumber) {
  for (const char* language : {"en", "ru", "de"}) {
    auto* texts = Localization::LocalizationManager::Instance();
    ASSERT_NE(texts, nullptr);
    texts->CurrentLanguage(Localization::Language(language));
    const std::string basics = Localization::Localized("Collection_Basics");
    // Without this, an empty lookup could make the comparison below hold for a bare " 2".
    ASSERT_FALSE(basics.empty()) << language;
    EXPECT_EQ(OriginGameOverView::PackDisplayName("Basics_2"), basics + " 2") << language;
    EXPECT_EQ(OriginGameOverView::PackDisplayName("Terra_1"), Localization::Localized("Collection_Terra") + " 1") << language;
  }
  EXPECT_EQ(OriginGameOverView::PackDisplayName("Unlisted_Pack"), "Unlisted Pack");
}

}  // namespace
}  // namespace Velonti::Mosaro::UI
