// The game's dialogs as built: their layouts find every picture, font and animation they name,
// and make the dialog components the view framework asks for.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "platform/anim/AnimatorAsset.h"
#include "platform/base/LogCapture.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/TextWidget.h"
#include "platform/widgets/WidgetLayout.h"
#include "support/EngineFixture.h"
#include "ui/NotificationDialog.h"
#include "ui/SimpleQuestionDialog.h"
#include "ui/UIReferencesHolder.h"
#include "ui/ViewComponents.h"

namespace Velonti::Mosaro::UI {
namespace {

class UiContentTest : public ::testing::Test {
 protected:
  // All registrations are done here, before a test body calls Create(), because the dialogs are
  // built from these asset types, layout builders and components.
  UiContentTest() {
    engine_ = contenttest::MakeContentEngine(data_.Path());
    platform::RegisterAnimationAssetTypes(engine_->Content());
    platform::RegisterWidgetLayoutBuilder(engine_->Content());
    RegisterViewComponents();
    RegisterUIAssetTypes(engine_->Content());
    engine_->Input().SetScreenSize({1920, 1080});
    platform::SceneObject& canvas = engine_->World().CreateObject("Canvas");
    platform::RectTransform::Of(canvas);
    canvas.AddComponent<platform::Canvas>();
    canvas.AddComponent<platform::CanvasScaler>();
  }
  ~UiContentTest() override { engine_.reset(); }

  // Warnings count as problems as well as errors. The texts are returned rather than a count, so a
  // failed comparison with the empty list prints them.
  std::vector<std::string> Problems() const {
    std::vector<std::string> problems;
    for (const auto& line : log.Lines()) {
      if (line.level != platform::log::Level::Info) problems.push_back(line.text);
    }
    return problems;
  }

  // Every picture and text of a dialog has what it draws with.
  static void ExpectDrawable(const BaseModalView& dialog) {
    for (platform::Image* image : dialog.Object().GetComponentsInChildren<platform::Image>(true)) {
      EXPECT_NE(image->sprite.texture, nullptr) << image->Object().Name();
      // The texture is tested again because the expectation above does not stop the loop, and a
      // missing picture has no size worth comparing.
      if (image->type == platform::ImageType::Sliced && image->sprite.texture) {
        // The corners fit in the picture.
        EXPECT_LE(image->border.x + image->border.z, image->sprite.rectSize.x) << image->Object().Name();
        // x and z share the width, y and w the height: borders of 40 and 40 need 80 of a 128 pixel
        // side.
        EXPECT_LE(image->border.y + image->border.w, image->sprite.rectSize.y) << image->Object().Name();
      }
    }
    for (platform::TextWidget* text : dialog.Object().GetComponentsInChildren<platform::TextWidget>(true)) {
      EXPECT_NE(text->Fonts(0), nullptr) << text->Object().Name();
    }
    for (platform::Button* button : dialog.Object().GetComponentsInChildren<platform::Button>(true)) {
      // A pressed button shows it.
      EXPECT_TRUE(button->transition != platform::SelectionTransition::SpriteSwap || button->sprites.pressed.texture)
          << button->Object().Name();
    }
  }

  platform::log::LogCapture log;
  platform::Engine& Engine() { return *engine_; }

 private:
  testsupport::TempDir data_;
  std::unique_ptr<platform::Engine> engine_;
};

TEST_F(UiContentTest, TheQuestionDialogBuildsCleanly) {
  SimpleQuestionDialog* dialog = SimpleQuestionDialog::Create();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->Text && dialog->Title && dialog->PositiveButtonText && dialog->NegativeButtonText);
  EXPECT_TRUE(dialog->Animator);
  ExpectDrawable(*dialog);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(UiContentTest, TheNotificationDialogBuildsCleanly) {
  NotificationDialog* dialog = NotificationDialog::Create();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->Text && dialog->Title && dialog->Button && dialog->ButtonText);
  EXPECT_TRUE(dialog->Animator);
  ExpectDrawable(*dialog);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// The loading screen's tiles show faces of the game's atlas as they are: each "Mark" cuts a face
// cell the right way up (the atlas stores them turned over) in white, and no clip of the loading
// animation colours it (the clips used to key a colour per mode on the marks, which multiplied
// whatever picture the mark showed).
TEST_F(UiContentTest, TheLoadingScreensTilesShowRealFacesUntinted) {
  platform::SceneObject& canvas = Engine().World().FindObjectOfType<platform::Canvas>()->Object();
  const platform::ObjectTemplate* screen = Engine().Content().LoadTemplate("UI/LoadingScreen");
  ASSERT_NE(screen, nullptr);
  platform::SceneObject& root = screen->Instantiate(&canvas);
  platform::SceneObject* emblem = root.FindChild("Animation/Emblem");
  ASSERT_NE(emblem, nullptr);
  std::set<std::pair<float, float>> cells;
  int marks = 0;
  for (platform::SceneObject* tile : emblem->Children()) {
    platform::SceneObject* mark = tile->FindChild("Mark");
    ASSERT_NE(mark, nullptr) << tile->Name();
    const platform::Image* image = mark->GetComponent<platform::Image>();
    ASSERT_NE(image, nullptr) << tile->Name();
    ++marks;
    ASSERT_NE(image->sprite.texture, nullptr) << tile->Name();
    EXPECT_NE(image->sprite.texture->Path().find("textures/tiles/faces_atlas"), std::string::npos) << tile->Name();
    EXPECT_EQ(image->color, platform::Color(1.0f)) << tile->Name();
    // A face cell inside its engraved border line, read from its top row down: 128-pixel columns,
    // the face rows below the body's.
    const glm::vec2 at = image->sprite.rectPosition, size = image->sprite.rectSize;
    EXPECT_EQ(size, glm::vec2(108.0f, -108.0f)) << tile->Name();
    EXPECT_EQ(std::fmod(at.x, 128.0f), 10.0f) << tile->Name();
    EXPECT_EQ(std::fmod(at.y, 128.0f), 118.0f) << tile->Name();
    EXPECT_GE(at.y, 118.0f) << tile->Name();
    EXPECT_LE(at.y, 758.0f) << tile->Name();
    cells.insert({at.x, at.y});
  }
  EXPECT_EQ(marks, 6);
  EXPECT_EQ(cells.size(), 6u) << "six different faces";

  const auto animation = nlohmann::json::parse(contenttest::ReadFile(contenttest::ContentDir() / "Animations/Loading.json"));
  for (const auto& [clip, content] : animation["clips"].items()) {
    for (const auto& track : content["tracks"]) {
      const std::string path = track.value("path", "");
      EXPECT_FALSE(path.ends_with("/Mark") && track.value("property", "") == "color") << clip << " colours " << path;
    }
  }
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace Velonti::Mosaro::UI
