// The pause and settings dialogs over a running game: pausing and resuming by the player, the
// back key, and what save and cancel leave of the volumes, the drag gesture and the quality.
#include <gtest/gtest.h>

#include "services/Analytics/AnalyticsController.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/device/DeviceInfo.h"
#include "services/Audio/SoundManager.h"
#include "services/Quality/QualityConfigurationManager.h"
#include "support/GameHarness.h"
#include "ui/PauseDialog.h"
#include "ui/SettingsDialog.h"
#include "ui/UIManager.h"
#include "ui/ViewsFixture.h"

namespace Velonti::Mosaro::UI {
namespace {

using Events = std::vector<std::string>;
namespace fs = std::filesystem;

// Builds a world with the dialogs' content, the quality assets, a root canvas and a sound manager;
// StartGame then adds a running timed game. The tests drive the dialogs mostly by scheduled input
// and read the outcome from the event and sound logs, the controller and the stored preferences.
class PauseSettingsTest : public testsupport::GameHarness {
 protected:
  PauseSettingsTest() {
    viewstest::CopyDialogContent(ContentDir());
    fs::copy(fs::path(MOSARO_SOURCE_DIR) / "content" / "Quality", ContentDir() / "Quality", fs::copy_options::recursive);
    fs::copy(fs::path(MOSARO_SOURCE_DIR) / "content" / "QualityConfigurationManager.json",
             ContentDir() / "QualityConfigurationManager.json");
    viewstest::RegisterDialogTypes(Engine());
    RegisterQualityAssetTypes(Engine().Content());
    Engine().Quality().Load(Engine().Content());
    viewstest::MakeRootCanvas(Engine());
    sound = &World().CreateObject("Sound").AddComponent<Audio::SoundManager>();
  }
  // DeviceInfo::Current() outlives the fixture, so a platform or machine set by one test would
  // reach the next. Restoring them in the destructor also covers a test that an ASSERT ends early.
  ~PauseSettingsTest() override {
    platform::DeviceInfo::Current().SetPlatform(platform::DevicePlatform::Desktop);
    platform::DeviceInfo::Current().SetFigures(machine_);
  }

  void StartGame() {
    BuildScene(&Configuration("Timed", {{"TimerEnabled", true}, {"TimeLimit", 60}}));
    controller->StartGame();
    ASSERT_TRUE(RunUntilLevelStarted());
    Step(10);
    TakeEvents();
    TakeSounds();
  }
  // The position is worked out at the time of the call, so the tests step once after creating a
  // dialog before they click in it. Scheduled input does nothing until the frames run.
  void ClickOn(const platform::SceneObject& object) {
    Engine().Input().ScheduleClick(NextFrame(), viewstest::ScreenCenter(object));
    Step(2);
  }
  void Back() {
    Engine().Input().ScheduleKey(NextFrame(), platform::Key::Escape);
    Step();
  }
  // What a pause or a resume by the player is heard and seen as.
  Events PauseOrResume() {
    // Taking empties both logs, so each call reports only what came since the last one. Sounds are
    // appended after the events, so their place in the list does not tell when they were played.
    Events seen = TakeEvents();
    for (const std::string& played : TakeSounds()) seen.push_back("played " + played);
    return seen;
  }

  Audio::SoundManager* sound = nullptr;

 private:
  platform::MachineFigures machine_ = platform::DeviceInfo::Current().Figures();
};

// Compared as a whole and in order. The middle entry tells a pause by the player from one by a
// question dialog, which logs OnGamePaused alone.
const Events kPausedByPlayer = {"OnGamePaused", "sound paused", "played pause"};
const Events kResumedByPlayer = {"OnGameResumed", "sound unpaused", "played resume"};

TEST_F(PauseSettingsTest, ThePauseDialogPausesAndTheResumeButtonOrBackKeyResumes) {
  StartGame();
  for (const char* how : {"resume button", "back key"}) {
    SCOPED_TRACE(how);
    PauseDialog* pause = PauseDialog::Create();
    ASSERT_NE(pause, nullptr);
    // A handle, because the raw pointer would dangle once the dialog is destroyed; a null from
    // Get() below shows that it is gone.
    platform::ObjectHandle object = &pause->Object();
    Step();
    EXPECT_TRUE(controller->GamePaused);
    EXPECT_EQ(PauseOrResume(), kPausedByPlayer);
    if (std::string(how) == "back key") {
      Back();
    } else {
      ClickOn(*pause->Object().FindChild("ButtonsHolder/ResumeButton"));
    }
    EXPECT_FALSE(controller->GamePaused);
    EXPECT_EQ(PauseOrResume(), kResumedByPlayer);
    Step();
    EXPECT_EQ(object.Get(), nullptr);
    // A second press after the dialog has gone: a handler left behind could log another resume
    // here.
    Back();
    EXPECT_EQ(PauseOrResume(), Events{}) << "the back key no longer reaches the dialog";
  }
}

TEST_F(PauseSettingsTest, RestartAndExitAreAskedForAndLeaveTheGamePaused) {
  StartGame();
  for (const char* button : {"RestartButton", "ExitButton"}) {
    SCOPED_TRACE(button);
    // The click below runs two frames, in which the dialog may already be destroyed, so it is held
    // by a handle and not a raw pointer.
    platform::Handle<PauseDialog> pause(PauseDialog::Create());
    ASSERT_NE(pause.Get(), nullptr);
    // Both requests write to one list, so the comparison also catches the wrong request and one
    // raised twice.
    Events asked;
    pause->OnRestartRequest.Subscribe([&] { asked.push_back("restart"); });
    pause->OnExitRequest.Subscribe([&] { asked.push_back("exit"); });
    Step();
    ClickOn(*pause->Object().FindChild(std::string("ButtonsHolder/") + button));
    EXPECT_EQ(asked, Events{std::string(button) == "RestartButton" ? "restart" : "exit"});
    EXPECT_TRUE(controller->GamePaused) << "the question that follows decides";
    EXPECT_TRUE(!pause.Get() || !pause->IsVisible()) << "the dialog is gone";
    Step();
    // Nobody answers the request here, so the test resumes the game itself; the next round must
    // start from a running game with empty logs.
    controller->ResumeGame(true);
    PauseOrResume();
  }
}

TEST_F(PauseSettingsTest, SettingsKeepOrRestoreTheValuesByHowTheyClose) {
  struct Case {
    const char* how;
    bool keeps;
  };
  // The last case closes the dialog from outside, through the UI manager, and must restore the
  // values as a cancel does.
  const std::vector<Case> cases = {
      {"save", true}, {"cancel", false}, {"back key", false}, {"all dialogs closed", false}};
  StartGame();
  QualityConfigurationManager& quality = QualityConfigurationManager::Instance();
  auto& prefs = Engine().Prefs();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Set again in each round, since the save case leaves 0.25, 0, both switches off and level 4
    // behind. The collector's key is inverted: 0 means it is running, so its toggle shows on.
    sound->SetMusicVolume(0.8f);
    sound->SetSfxVolume(0.6f);
    prefs.SetInt(SettingsDialog::kDragGestureKey, 1);
    prefs.SetInt(Analytics::AnalyticsController::kCollectorOffKey, 0);
    quality.SetQualityLevel(2);

    // Reached from the pause dialog, as the player does.
    PauseDialog* pause = PauseDialog::Create();
    ASSERT_NE(pause, nullptr);
    Step();
    ClickOn(*pause->Object().FindChild("ButtonsHolder/SettingsButton"));
    SettingsDialog* settings = World().FindObjectOfType<SettingsDialog>();
    ASSERT_NE(settings, nullptr);
    Step();
    ASSERT_TRUE(settings->MusicSlider && settings->SoundsSlider && settings->QualityDropDown && settings->DragEnableToggle &&
                settings->AnalyticsToggle);
    EXPECT_FLOAT_EQ(settings->MusicSlider->Value(), 0.8f);
    EXPECT_FLOAT_EQ(settings->SoundsSlider->Value(), 0.6f);
    EXPECT_EQ(settings->QualityDropDown->Value(), 2);
    EXPECT_EQ(settings->QualityDropDown->options.size(), quality.GetAllQualitySettings().size());
    EXPECT_TRUE(settings->DragEnableToggle->IsOn());
    EXPECT_TRUE(settings->AnalyticsToggle->IsOn());
    EXPECT_TRUE(controller->GamePaused);

    // Applied at once, and stored.
    settings->MusicSlider->SetValue(0.25f);
    settings->SoundsSlider->SetValue(0.0f);
    ClickOn(settings->DragEnableToggle->Object());
    ClickOn(settings->AnalyticsToggle->Object());
    EXPECT_TRUE(Analytics::AnalyticsController::CollectorSwitchedOff(Engine().Prefs()));
    settings->QualityDropDown->SetValue(4);
    EXPECT_FLOAT_EQ(sound->GetMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(sound->GetSfxVolume(), 0.0f);
    EXPECT_EQ(prefs.GetInt(SettingsDialog::kDragGestureKey, 1), 0);
    EXPECT_EQ(quality.GetQualityLevel(), 4);
    // Discards the pause and any sounds so far, leaving only what closing the dialog causes for
    // the check below.
    PauseOrResume();

    const std::string how = c.how;
    if (how == "save") ClickOn(*settings->Object().FindChild("ButtonsHolder/SaveButton"));
    if (how == "cancel") ClickOn(*settings->Object().FindChild("ButtonsHolder/CancelButton"));
    if (how == "back key") Back();
    if (how == "all dialogs closed") UIManager::Instance().CloseAllModalViews();
    Step();
    EXPECT_EQ(World().FindObjectOfType<SettingsDialog>(), nullptr);
    EXPECT_FALSE(controller->GamePaused) << "closing the settings returns to play";
    // Two dialogs were opened, yet one resume is expected; a second would add entries to the list.
    EXPECT_EQ(PauseOrResume(), kResumedByPlayer);
    EXPECT_FLOAT_EQ(sound->GetMusicVolume(), c.keeps ? 0.25f : 0.8f);
    EXPECT_FLOAT_EQ(sound->GetSfxVolume(), c.keeps ? 0.0f : 0.6f);
    // The fallback 1.0 matches neither 0.25 nor 0.8, so a missing key cannot pass; -1 does the
    // same for the quality below.
    EXPECT_FLOAT_EQ(prefs.GetFloat(Audio::SoundManager::kMusicVolumeKey, 1.0f), c.keeps ? 0.25f : 0.8f)
        << "the stored volume too";
    EXPECT_EQ(prefs.GetInt(SettingsDialog::kDragGestureKey, 1), c.keeps ? 0 : 1);
    // The toggle began on and was clicked once, so saving leaves the collector off and the other
    // ways of closing turn it back on.
    EXPECT_EQ(Analytics::AnalyticsController::CollectorSwitchedOff(Engine().Prefs()), c.keeps) << "the collector switch";
    EXPECT_EQ(quality.GetQualityLevel(), c.keeps ? 4 : 2);
    EXPECT_EQ(prefs.GetInt(QualityConfigurationManager::kQualityKey, -1), c.keeps ? 4 : 2);
  }
}

TEST_F(PauseSettingsTest, TheRecommendedQualityButtonIsHiddenOnPhonesAndSelectsTheRecommendation) {
  struct Case {
    platform::DevicePlatform platform;
    bool shown;
  };
  for (const Case& c : {Case{platform::DevicePlatform::Desktop, true}, Case{platform::DevicePlatform::Android, false},
                        Case{platform::DevicePlatform::IOS, false}}) {
    SCOPED_TRACE(static_cast<int>(c.platform));
    platform::DeviceInfo::Current().SetPlatform(c.platform);
    SettingsDialog* settings = SettingsDialog::Create();
    ASSERT_NE(settings, nullptr);
    Step();
    // Hidden means inactive, not absent: the handle must be set on phones as well.
    ASSERT_NE(settings->RecomendedButton.Get(), nullptr);
    EXPECT_EQ(settings->RecomendedButton->ActiveSelf(), c.shown);
    settings->OnSaveClick();
    Step();
  }
  platform::DeviceInfo::Current().SetPlatform(platform::DevicePlatform::Desktop);
  platform::DeviceInfo::Current().SetFigures({1024, 0, 2, 1000});  // only the lowest row fits
  // Level 3 differs from the recommended 0, so the click has a visible effect; the manager and the
  // drop-down must then agree.
  QualityConfigurationManager::Instance().SetQualityLevel(3);
  SettingsDialog* settings = SettingsDialog::Create();
  ASSERT_NE(settings, nullptr);
  Step();
  ClickOn(*settings->RecomendedButton);
  EXPECT_EQ(QualityConfigurationManager::Instance().GetQualityLevel(), 0);
  EXPECT_EQ(settings->QualityDropDown->Value(), 0);
  settings->OnSaveClick();
  Step();
}

}  // namespace
}  // namespace Velonti::Mosaro::UI
