// Every screen and dialog layout, built in every language at every window shape the game is
// played at: each text it shows fits its rectangle (best fit may shrink it to its minimum size,
// but no further), so no translation runs out of its header or button.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "platform/anim/AnimatorAsset.h"
#include "platform/base/LogCapture.h"
#include "platform/device/DeviceInfo.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/TextWidget.h"
#include "platform/widgets/WidgetLayout.h"
#include "services/Localization/LocalizationFileSystem.h"
#include "services/Localization/LocalizationManager.h"
#include "services/Localization/LocalizedComponentTypes.h"
#include "support/EngineFixture.h"
#include "ui/UIReferencesHolder.h"
#include "ui/ViewComponents.h"

namespace Velonti::Mosaro::UI {
namespace {

namespace fs = std::filesystem;

// 16:9 at two sizes, 4:3, 21:9 and portrait.
const glm::vec2 kShapes[] = {{1280, 720}, {1920, 1080}, {1024, 768}, {2560, 1080}, {720, 1280}};

// The layouts under content/UI, as template paths ("UI/MainMenu/EndlessTile").
std::vector<std::string> EveryLayout() {
  std::vector<std::string> layouts;
  const fs::path root = contenttest::ContentDir();
  for (const auto& entry : fs::recursive_directory_iterator(root / "UI")) {
    if (entry.path().extension() != ".json") continue;
    fs::path relative = fs::relative(entry.path(), root);
    relative.replace_extension();
    layouts.push_back(relative.generic_string());
  }
  std::sort(layouts.begin(), layouts.end());
  return layouts;
}

class LayoutFitTest : public ::testing::Test {
 protected:
  LayoutFitTest() {
    engine_ = contenttest::MakeInterfaceEngine(data_.Path());
  }
  ~LayoutFitTest() override {
    engine_.reset();
    platform::DeviceInfo::Current().SetLanguageOverride(std::nullopt);
  }

  platform::Engine& Engine() { return *engine_; }

  // The canvas the game's scenes draw their interface on.
  platform::SceneObject& MakeCanvas() {
    platform::SceneObject& canvas = Engine().World().CreateObject("Canvas");
    platform::RectTransform::Of(canvas);
    canvas.AddComponent<platform::Canvas>();
    auto& scaler = canvas.AddComponent<platform::CanvasScaler>();
    scaler.referenceResolution = {1920.0f, 1080.0f};
    scaler.matchWidthOrHeight = 0.5f;
    return canvas;
  }

  // A layout built on a new canvas and run for two frames.
  platform::SceneObject& Build(const std::string& layout, platform::SceneObject& canvas) {
    const platform::ObjectTemplate* screen = Engine().Content().LoadTemplate(layout);
    EXPECT_NE(screen, nullptr) << layout;
    platform::SceneObject& root = screen ? screen->Instantiate(&canvas) : canvas;
    Engine().Frame();
    Engine().Frame();
    return root;
  }

  // The texts of a layout that run out of their rectangles, as "node (text)". Parts that the
  // layout keeps hidden until they are needed (a button shown later, a second page) are shown
  // for the check, so their texts count too.
  std::vector<std::string> Overflows(const std::string& layout) {
    std::vector<std::string> found;
    platform::SceneObject& canvas = MakeCanvas();
    platform::SceneObject& root = Build(layout, canvas);
    if (ShowHiddenParts(root)) {
      Engine().Frame();
      Engine().Frame();
    }
    for (platform::TextWidget* text : root.GetComponentsInChildren<platform::TextWidget>(false)) {
      if (text->Text().empty() || !text->Overflows()) continue;
      std::string path = text->Object().Name();
      for (const platform::SceneObject* up = text->Object().Parent(); up && up != &canvas; up = up->Parent()) {
        path = up->Name() + "/" + path;
      }
      found.push_back(path + " ('" + text->Text() + "')");
    }
    Engine().World().Destroy(canvas);
    Engine().Frame();
    return found;
  }

  static bool ShowHiddenParts(platform::SceneObject& object) {
    bool shown = false;
    for (platform::SceneObject* child : object.Children()) {
      if (!child) continue;
      if (!child->ActiveSelf()) {
        child->SetActive(true);
        shown = true;
      }
      shown = ShowHiddenParts(*child) || shown;
    }
    return shown;
  }

 private:
  testsupport::TempDir data_;
  std::unique_ptr<platform::Engine> engine_;
};

TEST_F(LayoutFitTest, EveryTextOfEveryLayoutFitsInEveryLanguageAtEveryWindowShape) {
  const std::vector<std::string> layouts = EveryLayout();
  ASSERT_GE(layouts.size(), 30u) << "the layouts were not found";
  const std::vector<Localization::Language> languages = Localization::LocalizationFileSystem::Instance().Languages;
  ASSERT_GE(languages.size(), 5u);
  platform::log::LogCapture quiet;  // the layouts' components complain about the missing game; not our concern
  for (const Localization::Language& language : languages) {
    auto* manager = Localization::LocalizationManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->CurrentLanguage(language);
    for (const glm::vec2& shape : kShapes) {
      Engine().Input().SetScreenSize(shape);
      for (const std::string& layout : layouts) {
        for (const std::string& overflow : Overflows(layout)) {
          ADD_FAILURE() << "layout '" << layout << "', language '" << language.Key << "', " << shape.x << "x" << shape.y
                        << ": " << overflow << " does not fit";
        }
      }
    }
  }
}

// The tutorial's texts are put in at run time, so the test above sees them empty: every caption
// and every lesson instruction fits its panel, the panels stay on the screen, and the Skip label
// reads at no less than three quarters of its size in any language.
TEST_F(LayoutFitTest, TheTutorialsCaptionsAndInstructionsFitOnTheScreenInEveryLanguage) {
  const char* captions[] = {"tutorial_learn_how_to_play", "tutorial_match", "tutorial_rotate",
                            "tutorial_you're_getting_it_now", "tutorial_match_fast"};
  const char* instructions[] = {"tutorial_match",    "tutorial_rotate",     "tutorial_free_tiles",
                                "tutorial_practice", "tutorial_match_fast", "tutorial_well_done"};
  platform::log::LogCapture quiet;
  for (const Localization::Language& language : Localization::LocalizationFileSystem::Instance().Languages) {
    Localization::LocalizationManager::Instance()->CurrentLanguage(language);
    for (const glm::vec2& shape : kShapes) {
      SCOPED_TRACE(testing::Message() << language.Key << " " << shape.x << "x" << shape.y);
      Engine().Input().SetScreenSize(shape);
      platform::SceneObject& canvas = MakeCanvas();
      platform::SceneObject& overlay = Build("UI/Hud/TutorialOverlay", canvas);
      const platform::Rect whole = platform::RectTransform::Of(canvas).CanvasRect();
      const auto check = [&](const char* panelName, const char* textName, const char* const* keys, size_t count) {
        platform::SceneObject* panel = overlay.FindChild(panelName);
        platform::SceneObject* holder = panel ? panel->FindChild(textName) : nullptr;
        platform::TextWidget* text = holder ? holder->GetComponent<platform::TextWidget>() : nullptr;
        ASSERT_NE(text, nullptr) << panelName << "/" << textName;
        for (size_t i = 0; i < count; ++i) {
          holder->SetActive(true);
          text->SetText(Localization::Localized(keys[i]));
          Engine().Frame();
          EXPECT_FALSE(text->Overflows()) << panelName << ": '" << text->Text() << "' does not fit";
          const platform::Rect r = platform::RectTransform::Of(*panel).CanvasRect();
          EXPECT_TRUE(r.min.x >= whole.min.x && r.max.x <= whole.max.x && r.min.y >= whole.min.y && r.max.y <= whole.max.y)
              << panelName << " runs off the screen";
        }
      };
      check("CaptionPanel", "Caption", captions, std::size(captions));
      check("LessonPanel", "Text", instructions, std::size(instructions));
      platform::SceneObject* skip = overlay.FindChild("SkipButton");
      ASSERT_NE(skip, nullptr);
      skip->SetActive(true);  // the tutorial shows it with its first caption
      Engine().Frame();
      auto* label = skip->FindChild("Label")->GetComponent<platform::TextWidget>();
      ASSERT_NE(label, nullptr);
      EXPECT_GE(label->ShownFontSize(), 0.75f * label->fontSize) << "'" << label->Text() << "' reads as small print";
      Engine().World().Destroy(canvas);
      Engine().Frame();
    }
  }
}

TEST_F(LayoutFitTest, TheGameScreensTopBarAndDialogsShareNoSpaceAtEveryWindowShape) {
  platform::log::LogCapture quiet;
  const char* topBar[] = {"BackButton", "Score", "Timer", "PauseButton"};
  const char* dialogs[] = {"UI/Dialogs/PauseDialog", "UI/GameOver/OriginGameOverView", "UI/GameOver/DashGameOverView",
                           "UI/GameOver/RelaxationGameOverView", "UI/QuestionDialog", "UI/Dialogs/RewardForAdDialog"};
  for (const glm::vec2& shape : kShapes) {
    SCOPED_TRACE(testing::Message() << shape.x << "x" << shape.y);
    Engine().Input().SetScreenSize(shape);
    platform::SceneObject& canvas = MakeCanvas();
    platform::SceneObject& screen = Build("UI/GameScreen", canvas);
    const platform::Rect whole = platform::RectTransform::Of(canvas).CanvasRect();
    float barBottom = whole.max.y;
    std::vector<platform::Rect> bar;
    for (const char* name : topBar) {
      platform::SceneObject* widget = screen.FindChild(name);
      ASSERT_NE(widget, nullptr) << name;
      const platform::Rect r = platform::RectTransform::Of(*widget).CanvasRect();
      EXPECT_GE(r.min.x, whole.min.x) << name << " is cut off";
      EXPECT_LE(r.max.x, whole.max.x) << name << " is cut off";
      for (size_t other = 0; other < bar.size(); ++other) {
        const bool apart = r.min.x >= bar[other].max.x || r.max.x <= bar[other].min.x || r.min.y >= bar[other].max.y ||
                           r.max.y <= bar[other].min.y;
        EXPECT_TRUE(apart) << name << " covers " << topBar[other];
      }
      bar.push_back(r);
      barBottom = std::min(barBottom, r.min.y);
    }
    // The rotation arrows stay on the screen.
    for (const char* name : {"LeftButton", "RightButton"}) {
      const platform::Rect r = platform::RectTransform::Of(*screen.FindChild(name)).CanvasRect();
      EXPECT_GE(r.min.x, whole.min.x) << name;
      EXPECT_LE(r.max.x, whole.max.x) << name;
    }
    // The panels sit below the first row of the top bar (the clock, the back and pause buttons).
    const float firstRow = std::min(platform::RectTransform::Of(*screen.FindChild("BackButton")).CanvasRect().min.y,
                                    platform::RectTransform::Of(*screen.FindChild("Timer")).CanvasRect().min.y);
    for (const char* layout : dialogs) {
      platform::SceneObject& dialog = Build(layout, canvas);
      const platform::Rect panel = platform::RectTransform::Of(dialog).CanvasRect();
      EXPECT_LE(panel.max.y, firstRow + 0.5f) << layout << " covers the top bar";
      EXPECT_GE(panel.min.y, whole.min.y) << layout << " runs off the bottom";
      EXPECT_GE(panel.min.x, whole.min.x) << layout << " runs off the side";
      EXPECT_LE(panel.max.x, whole.max.x) << layout << " runs off the side";
    }
    Engine().World().Destroy(canvas);
    Engine().Frame();
  }
}

}  // namespace
}  // namespace Velonti::Mosaro::UI
