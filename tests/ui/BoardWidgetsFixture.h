#pragma once
// The board widgets and the tutorial overlay on the headless game scene: the dialog content, a
// root canvas, the widgets made from their own layouts under it, and a small game screen that
// starts the game as the real one does.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "modes/GameController.h"
#include "modes/TutorialGameMode.h"
#include "modes/TutorialGameModeInfo.h"
#include "platform/content/ObjectTemplate.h"
#include "platform/device/DeviceInfo.h"
#include "support/GameHarness.h"
#include "ui/RotationArrowComponent.h"
#include "ui/TutorialGameScreen.h"
#include "ui/ViewsFixture.h"

namespace boardwidgetstest {

namespace M = Velonti::Mosaro;

// The game screen's part that the overlay uses: LateStartGame waits for the end of the frame,
// starts the game and gives the back key to the overlay's skip.
class TestGameScreen : public platform::Component, public M::UI::TutorialGameScreen {
 public:
  platform::Routine LateStartGame() override {
    co_await platform::EndOfFrame{};
    ++starts;
    if (M::GameController* controller = M::GameController::Instance.Get()) controller->StartGame();
    if (onStarted) onStarted();
  }
  void SetShowSpeedBonusLabel(bool show) override { showSpeedBonusLabel = show; }
  bool GetShowSpeedBonusLabel() const override { return showSpeedBonusLabel; }
  M::UI::RotationArrowComponent* GetLeftArrow() const override { return left.Get(); }
  M::UI::RotationArrowComponent* GetRightArrow() const override { return right.Get(); }

  platform::Handle<M::UI::RotationArrowComponent> left;
  platform::Handle<M::UI::RotationArrowComponent> right;
  bool showSpeedBonusLabel = true;
  int starts = 0;
  std::function<void()> onStarted;
};

class BoardWidgetsTest : public testsupport::GameHarness {
 protected:
  static constexpr const char* kLessonsCatalogue = "Levels/Tutorial";
  static inline const std::vector<std::string> kLessons = {"01_Learn_to_Match", "02_Learn_To_Keyboard_Rotate",
                                                           "03_Learn_Free_Tiles", "04_Practice_Free_Tiles",
                                                           "05_Learn_Speed_Bonus"};

  BoardWidgetsTest() {
    viewstest::CopyDialogContent(ContentDir());
    WriteTable();
    viewstest::RegisterDialogTypes(Engine());
    canvas = &viewstest::MakeRootCanvas(Engine());
    WriteLessons("11");
  }

  // A widget made from its layout under the root canvas.
  template <typename T>
  T& Make(const std::string& layout) {
    const auto* tmpl = Engine().Content().LoadTemplate(layout);
    if (!tmpl) throw std::runtime_error("no layout " + layout);
    platform::SceneObject& object = tmpl->Instantiate(World(), &canvas->Object());
    T* widget = object.GetComponentInChildren<T>(true);
    if (!widget) throw std::runtime_error("the layout " + layout + " makes no widget");
    return *widget;
  }

  ~BoardWidgetsTest() override { platform::DeviceInfo::Current().SetLanguageOverride(std::nullopt); }

  // What a key reads as: "[key]" (viewstest::BracketedKeyTexts), so a test sees which key a text came from.
  static std::string Shown(const std::string& key) { return "[" + key + "]"; }

  // Every lesson is one row of tiles of one face.
  void WriteLessons(const std::string& row) {
    const auto count = std::count(row.begin(), row.end(), '1');
    std::string text = "<LevelsInfo>\n";
    for (size_t n = 0; n < kLessons.size(); ++n) {
      text += fmt::format(
          "<Levels Id=\"{}\" Rotation=\"0\" Difficulty=\"1\"><TileStructure><Layers><Rows>{}</Rows></Layers>"
          "</TileStructure><TileImages><Tile Count=\"{}\" Url=\"{}\"/></TileImages></Levels>\n",
          kLessons[n], row, count, 11 + n);
    }
    text += "</LevelsInfo>\n";
    WriteContent(std::string(kLessonsCatalogue) + ".xml", text);
  }

  // A table with the overlay's keys, each shown as Shown(key).
  void WriteTable() {
    static constexpr const char* kKeys[] = {
        "tutorial_learn_how_to_play", "tutorial_match", "tutorial_rotate", "tutorial_you're_getting_it_now",
        "tutorial_match_fast", "FUE_Popup_Blocked", "FUE_Popup_Open", "FUE_Popup_Rotation_Instructions_Mouse",
        "FUE_Popup_SpeedChain", "FUE_Popup_Ok", "Tutorial.Tag", "TutorialComplete.Text", "FUE_Complete_Button1",
        "FUE_Complete_Button2", "FUE_Complete_Button3", "FUE_Complete_Button4", "TutorialSkip.Text",
        "TutorialSkipConfirm.Text", "Skip", "Cancel.Content"};
    viewstest::WriteTestLocalization(ContentDir(), Engine(), viewstest::BracketedKeyTexts(kKeys));
  }

  M::TutorialGameModeInfo& TutorialInfoAsset(const nlohmann::json& fields = {}) {
    nlohmann::json data = {{"LevelsSource", kLessonsCatalogue}, {"TimerEnabled", true}, {"TimeLimit", 600}};
    if (fields.is_object()) data.update(fields);
    return dynamic_cast<M::TutorialGameModeInfo&>(ModeConfiguration(M::TutorialGameModeInfo::kTypeName, "Tutorial", data));
  }

  platform::Canvas* canvas = nullptr;
};

}  // namespace boardwidgetstest
