// The level-progress bar of a collection set, and the labels: speed bonus, time up and win.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "modes/OriginsGameModeInfo.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "ui/CongratulationsLabel.h"
#include "ui/HudFixture.h"
#include "ui/LevelPassedProgress.h"
#include "ui/SpeedBonusLable.h"
#include "ui/TimesUpLabel.h"

namespace Velonti::Mosaro::UI {
namespace {

class HudLabelsTest : public hudtest::HudTest {
 protected:
  HudLabelsTest() {
    // The clip gets a known name so that Played can count it among the recorded sounds.
    commonClips->ProgressBarIncrease.Set(std::make_shared<platform::AudioClip>("progress"));
    WriteCatalogue("Levels/Five", {{"a", 1, {"11"}}, {"b", 1, {"11"}}, {"c", 1, {"11"}}, {"d", 1, {"11"}}, {"e", 1, {"11"}}});
  }
  std::vector<float> SeparatorXs(const ProgressComponent& bar) {
    std::vector<float> xs;
    for (const auto& separator : bar.Separators()) {
      // EXPECT rather than ASSERT, since a function that returns a value cannot use the fatal
      // form.
      EXPECT_TRUE(separator->ActiveSelf());
      xs.push_back(platform::RectTransform::Of(*separator).anchoredPosition.x);
    }
    return xs;
  }
  // TakeSounds hands over what was recorded since the last call, so each count covers only the
  // time after the previous one.
  int Played(const char* clip) {
    const auto sounds = TakeSounds();
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), std::string(clip)));
  }
};

TEST_F(HudLabelsTest, AFiveLevelSetShowsFourSeparatorsAndFillsASegmentPerLevel) {
  auto& info = ModeConfiguration(OriginsGameModeInfo::kTypeName, "Five",
                                 {{"LevelsSource", "Levels/Five"}, {"TimerEnabled", true}, {"TimeLimit", 300},
                                  {"StarsTimeMatrix", {60, 150, 300}}, {"LevelIds", {"a", "b", "c", "d", "e"}}});
  BuildScene(&info);
  auto& bar = Make<LevelPassedProgress>("UI/Hud/LevelPassedProgress");
  // The bar is connected before the game starts, so that it takes part in the start and cuts its
  // segments then.
  bar.Init(Mode());
  EXPECT_FALSE(bar.Object().ActiveSelf()) << "shown only between levels";
  controller->StartGame();
  ASSERT_TRUE(RunUntilLevelStarted());
  // The holder is 840 wide: x = 840 / 5 * i - 420.
  EXPECT_EQ(SeparatorXs(bar), (std::vector<float>{-252.0f, -84.0f, 84.0f, 252.0f}));
  EXPECT_FLOAT_EQ(bar.TopMaskTransform->Size().x, 0.0f);
  // The bottom mask runs one segment ahead of the top one: no level is passed, and the first one,
  // 840 / 5 = 168 wide, is in progress.
  EXPECT_FLOAT_EQ(bar.BottomMaskTransform->Size().x, 168.0f);

  for (int level = 1; level <= 2; ++level) {
    // Drops the sounds of play so far, leaving only those of this level change to be counted.
    TakeSounds();
    ASSERT_TRUE(ClearBoard());
    Step();
    ASSERT_TRUE(bar.Object().ActiveSelf());
    EXPECT_TRUE(Mode().Timer->Paused()) << "the game waits while the bar shows";
    // The clock is held by the game itself; the user's own pause is a separate state and must stay
    // unset.
    EXPECT_FALSE(Mode().PausedByUser());
    EXPECT_EQ(bar._congratsText->Text(), "PuzzleProgressXofY " + std::to_string(level) + " 5");
    // After level 2 the top mask is 168 * 2 = 336 wide and the bottom one 168 * 3 = 504.
    EXPECT_FLOAT_EQ(bar.TopMaskTransform->Size().x, 168.0f * level);
    EXPECT_FLOAT_EQ(bar.BottomMaskTransform->Size().x, 168.0f * (level + 1));
    // The level in progress blinks.
    const float before = bar.BottomBackground->color.a;
    Step(30);
    EXPECT_NE(bar.BottomBackground->color.a, before);
    EXPECT_EQ(Played("progress"), 1) << "half a second in";
    // Counted after ClearBoard returns, 1 + 30 + 94 = 125 frames have run, about 2.1 s, so the bar
    // still shows. Thirty more make 155, about 2.6 s, past its 2.5 s.
    Step(94);
    EXPECT_TRUE(bar.Object().ActiveSelf());
    Step(30);
    EXPECT_FALSE(bar.Object().ActiveSelf()) << "hidden after 2.5 s";
    EXPECT_FALSE(Mode().Timer->Paused());
    ASSERT_TRUE(RunUntilLevelStarted());
    EXPECT_EQ(Mode().CurrentLevel, level + 1);
  }
  EXPECT_EQ(SeparatorXs(bar).size(), 4u) << "the bar keeps its separators between levels";

  // A restart makes the bar anew.
  controller->RestartGame();
  Step();
  EXPECT_EQ(bar._currentLevel, 0);
  // Four and not eight: the separators of the first game are replaced, not added to.
  EXPECT_EQ(SeparatorXs(bar).size(), 4u);
  EXPECT_FLOAT_EQ(bar.TopMaskTransform->Size().x, 0.0f);
}

TEST_F(HudLabelsTest, TheSpeedBonusLabelStandsOverTheTileForTwoSecondsAfterEachBonus) {
  BuildScene(&Configuration("Endless"));
  platform::SceneObject& object = Instantiate("UI/Labels/SpeedBonusLabel");
  auto& label = *object.GetComponent<SpeedBonusLable>();
  EXPECT_FALSE(object.ActiveSelf()) << "waits for a bonus";
  EXPECT_EQ(label._titleText->Text(), "SpeedMatch_Title");

  const glm::vec3 tile{1.5f, -1.0f, 0.0f};
  label.Show(3, tile);
  EXPECT_TRUE(object.ActiveSelf());
  EXPECT_EQ(label._valueText->Text(), "3X");
  const glm::vec3 viewport = platform::Camera::Main()->WorldToViewportPoint(tile);
  // Both anchors sit on the tile's viewport point and the offset is zero, so the label stands over
  // the tile whatever the canvas size.
  EXPECT_EQ(label._rectTransform->anchorMin, glm::vec2(viewport.x, viewport.y));
  EXPECT_EQ(label._rectTransform->anchorMax, glm::vec2(viewport.x, viewport.y));
  EXPECT_EQ(label._rectTransform->anchoredPosition, glm::vec2(0.0f));
  EXPECT_EQ(label._animator->CurrentState(), "label_show");

  Step(90);  // 1.5 s: a new bonus restarts the label
  label.Show(4, tile);
  const auto& history = label._animator->TriggerHistory();
  // The second bonus comes while the label is still up, so the animation is first hidden and then
  // shown again from its beginning.
  EXPECT_EQ(std::vector<std::string>(history.end() - 2, history.end()), (std::vector<std::string>{"Hide", "Show"}));
  EXPECT_EQ(label._valueText->Text(), "4X");
  // 114 frames are 1.9 s after the second bonus but 3.4 s after the first. The label still being
  // there proves that the first two-second wait was dropped; eight more frames pass the second
  // one.
  Step(114);
  EXPECT_TRUE(object.ActiveSelf()) << "1.9 s after the second bonus";
  Step(8);
  EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(HudLabelsTest, TheTimeUpLabelSaysSo) {
  auto& label = Make<TimesUpLabel>("UI/Labels/TimesUpLabel");
  // No Show call is needed: the label sets its text as it is created.
  EXPECT_EQ(label._titleText->Text(), "TimesUpExclamation");
}

TEST_F(HudLabelsTest, TheWinLabelSetsOffTheFireworksThenGoes) {
  std::filesystem::create_directories(ContentDir() / "Effects");
  std::filesystem::copy(std::filesystem::path(MOSARO_SOURCE_DIR) / "content" / "Effects" / "Fireworks.json",
                        ContentDir() / "Effects" / "Fireworks.json");
  // The effect file and the builder for particle systems must be in place before the label asks
  // for the fireworks.
  platform::RegisterParticleSystemBuilder(Engine().Content());
  platform::SceneObject& object = Instantiate("UI/Labels/CongratulationsLabel");
  // A handle, not a reference, because the label destroys itself during the test and the handle
  // then tests false.
  platform::Handle<CongratulationsLabel> label(object.GetComponent<CongratulationsLabel>());
  ASSERT_TRUE(label);
  EXPECT_EQ(label->_titleText->Text(), "YouWinExclamation");
  EXPECT_EQ(World().FindObjectOfType<platform::ParticleSystem>(), nullptr);
  Step(60);
  const platform::ParticleSystem* fireworks = World().FindObjectOfType<platform::ParticleSystem>();
  ASSERT_NE(fireworks, nullptr) << "a second later";
  EXPECT_EQ(fireworks->Object().Position(), glm::vec3(0.0f));
  EXPECT_TRUE(label->_titleText->Enabled());
  // 60 + 182 = 242 frames, just over four seconds: one until the fireworks and three more until
  // the text goes. The next 182 frames pass seven seconds, when the label itself goes.
  Step(182);
  ASSERT_TRUE(label);
  EXPECT_FALSE(label->_titleText->Enabled()) << "the text goes three seconds later";
  Step(182);
  EXPECT_FALSE(label) << "the label three seconds after that";
}

}  // namespace
}  // namespace Velonti::Mosaro::UI
