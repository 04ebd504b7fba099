// The terms screen over the main menu: shown at the first start only, accepted once for good and
// reported once, declining quits, the back key answers nothing while it is up, and its body's
// placeholders become the two links.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/GameSetup.h"
#include "app/PlayCommand.h"
#include "app/ToolRun.h"
#include "platform/base/Log.h"
#include "platform/base/LogCapture.h"
#include "platform/widgets/Selectable.h"
#include "services/Consent/ConsentScreen.h"
#include "support/EngineFixture.h"
#include "ui/ScenesController.h"
#include "ui/SimpleQuestionDialog.h"

namespace {

namespace App = Velonti::Mosaro::App;
using Velonti::Mosaro::ConsentScreen;

// The game is started on a simulated engine, the buttons of its terms screen are pressed, and the
// outcome is read from the scene, the quit request and the log. StartInMainMenu ends any running
// engine and builds a new one on the same data folder, so a second call in one test stands for the
// next start of the game with what the first one saved. Time moves only through Frames. The log
// capture spans all starts of a test, so Reported counts over all of them.
class ConsentScreenTest : public ::testing::Test {
 protected:
  ConsentScreenTest() { platform::log::SetConsoleLevel(platform::log::Level::Error); }
  ~ConsentScreenTest() override { Stop(); }

  // A start of the game on the test's folder, in the main menu.
  void StartInMainMenu() {
    Stop();
    options_.contentDir = std::filesystem::path(MOSARO_BINARY_DIR) / "content";
    options_.dataDir = data_.Path();
    options_.dataDirGiven = true;
    options_.seed = 3;
    // Stop has already ended the previous engine, so nothing is using the old folder object when
    // it is replaced here.
    folder_ = std::make_unique<App::RunDataFolder>(options_, "consent");
    // Preferences must not be kept in memory only: the acceptance has to outlive this engine for
    // the next start to find it.
    engine_ = App::MakeSimulatedEngine(options_, *folder_, time_, {1280, 720}, /*inMemoryPreferences=*/false);
    App::SetUpGame(*engine_);
    ASSERT_TRUE(App::OpenScene(*engine_, options_.contentDir, Velonti::Mosaro::ScenesController::SCENE_MAIN_MENU, ""));
    Frames(10);
  }
  // Does nothing without an engine, so it can be called before the first start and again from the
  // destructor. The engine is shut down and the game torn down while the engine object still
  // exists; only then is it released.
  void Stop() {
    if (!engine_) return;
    engine_->Shutdown();
    App::TearDownGame(*engine_);
    engine_.reset();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      // The manual clock stands still by itself, so each frame needs its thirtieth of a second
      // first. Ten frames are a third of a second of game time.
      time_->Advance(1.0 / 30.0);
      engine_->Frame();
    }
  }
  ConsentScreen* Terms() { return engine_->World().FindObjectOfType<ConsentScreen>(); }
  // Needs the terms on screen. The click handler is invoked directly, without pointer input, and
  // the two frames let its effects show before the caller looks. The ASSERT leaves only this
  // helper, not the calling test.
  void Press(const char* button) {
    platform::SceneObject* object = Terms()->Object().FindChild(std::string("Panel/Buttons/") + button);
    ASSERT_NE(object, nullptr);
    object->GetComponent<platform::Button>()->onClick.Invoke();
    Frames(2);
  }
  int Reported(const char* action) const {
    return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(), [&](const auto& line) {
      // The action follows the equals sign directly, so counting "Agree" does not pick up a line
      // with "action=NotAgree".
      return line.text.find("LicenceAgreementPopup: action=" + std::string(action)) != std::string::npos;
    }));
  }

  // Members are destroyed in reverse order: the log capture, declared first, goes last, and the
  // data folder outlives the objects that use it.
  platform::log::LogCapture log;
  testsupport::TempDir data_;
  App::Options options_;
  std::unique_ptr<App::RunDataFolder> folder_;
  platform::ManualTimeSource* time_ = nullptr;
  std::unique_ptr<platform::Engine> engine_;
};

TEST_F(ConsentScreenTest, ShownAtTheFirstStartOnlyAcceptedOnceForGood) {
  StartInMainMenu();
  ASSERT_NE(Terms(), nullptr);
  EXPECT_TRUE(ConsentScreen::IsShown());
  const std::string body = Terms()->bodyText->Text();
  EXPECT_NE(body.find("<link=\"file://"), std::string::npos);
  EXPECT_EQ(body.find("{0}"), std::string::npos);
  // The back key would ask to quit the game; while the terms are up it answers nothing.
  engine_->Input().ScheduleKey(engine_->Time().FrameCount() + 1, platform::Key::Escape);
  // The key is scheduled for the next frame; the further frames give a dialog or a quit request
  // time to appear if the key were answered.
  Frames(3);
  EXPECT_FALSE(engine_->QuitRequested());
  EXPECT_EQ(engine_->World().FindObjectOfType<Velonti::Mosaro::UI::SimpleQuestionDialog>(), nullptr);

  Press("AcceptButton");
  EXPECT_EQ(Terms(), nullptr);
  EXPECT_FALSE(ConsentScreen::IsShown());
  EXPECT_EQ(Reported("Agree"), 1);

  StartInMainMenu();  // the next start
  EXPECT_EQ(Terms(), nullptr);
  // The capture still holds the first start's line, so a count of 1 means that the second start
  // reported nothing.
  EXPECT_EQ(Reported("Agree"), 1);
}

TEST_F(ConsentScreenTest, DecliningQuitsAndTheNextStartAsksAgain) {
  StartInMainMenu();
  ASSERT_NE(Terms(), nullptr);
  Press("DeclineButton");
  EXPECT_TRUE(engine_->QuitRequested());
  EXPECT_EQ(Reported("NotAgree"), 1);
  StartInMainMenu();
  // Declining is not remembered as an answer, so the same data folder brings the screen up again.
  EXPECT_NE(Terms(), nullptr);
}

TEST(ConsentBodyTest, ThePlaceholdersBecomeTheTwoLinks) {
  struct Case {
    const char* localized;
    const char* shown;
  };
  // The pairs {0}{1} and {2}{3} enclose the text of the terms and policy links. The third case
  // puts the policy first, so the number decides the link and not the position; text without
  // placeholders stays as it is.
  const Case cases[] = {
      {"Read our {0}terms{1} and {2}policy{3}.",
       "Read our <link=\"T\"><color=#0094bf><u>terms</u></color></link> and <link=\"P\"><color=#0094bf><u>policy</u></color></link>."},
      {"No links here.", "No links here."},
      {"{2}P{3} before {0}T{1}", "<link=\"P\"><color=#0094bf><u>P</u></color></link> before <link=\"T\"><color=#0094bf><u>T</u></color></link>"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ConsentScreen::BodyText(c.localized, "T", "P"), c.shown) << c.localized;
}

}  // namespace
