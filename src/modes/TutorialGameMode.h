#pragma once
// The tutorial: five fixed lessons, each a level of the tutorial's catalogue, played in order.
// The mode never loads the next lesson by itself: the tutorial overlay of the game screen does
// (ContinueLoadLevel) once it has said what it has to say. Clearing the fifth lesson ends the
// tutorial (OnTutorialEndAction) instead of counting a level.
//
// The overlay shows the end and the skip dialogs and hands their answers here:
//
//   tutorial.OnTutorialEndAction.Subscribe([&] {
//     const std::string positiveKey = tutorial.OnTutorialEndDialog();   // stores "passed"
//     ... on positive: BasicGameModeInfo* next = tutorial.OnTutorialCompleteAccepted();
//     ... on negative: tutorial.OnTutorialReplay();
//     // next == nullptr: to the main menu at the tutorial picker; else load the game scene.
//   });
#include <array>
#include <string>

#include "modes/BasicGameMode.h"
#include "modes/TutorialGameModeInfo.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"

namespace Velonti::Mosaro {

class TutorialGameMode : public BasicGameMode {
 public:
  static constexpr int kLessonsCount = 5;
  // Keys of the end dialog's positive button: back to a collection, to the endless mode, or
  // on (to the main menu or the relaxation mode).
  static constexpr const char* kCompleteButtonCollection = "FUE_Complete_Button2";
  static constexpr const char* kCompleteButtonEndless = "FUE_Complete_Button3";
  static constexpr const char* kCompleteButtonOther = "FUE_Complete_Button4";

  explicit TutorialGameMode(TutorialGameModeInfo& info);

  // Its configuration.
  platform::Handle<TutorialGameModeInfo> gameInfo;
  // The lesson level ids, in order.
  const std::array<std::string, kLessonsCount> _levelsToPlay;
  // Raised when the last lesson has been cleared.
  platform::Event<> OnTutorialEndAction;

  GameModeType ModeType() const override { return GameModeType::Tutorial; }
  // The base start, then lesson 1 is the first level built.
  void StartGame() override;
  // The base reset, then back to lesson 1.
  void ResetGame() override;
  // The lesson at CurrentLevel (from 0); none from the sixth on.
  const Xml::Level* GetNextLevel() override;
  // The last lesson ends the tutorial; the others count as cleared levels.
  void OnLevelDone() override;
  // A scored record, for a tutorial whose configuration runs a clock that can run out.
  std::shared_ptr<GameOverInfo> ExtractGameOverInfo(bool success) override;

  // Logs "Tutorial done", plays the common TutorialComplete clip, raises OnTutorialEndAction.
  void OnTutorialEnd();
  // Greys the blocked tiles of the board (true) or gives them back their materials (false).
  void MarkUnmarkBloced(bool mark);

  // ---- the answers of the overlay's end and skip dialogs
  // The key of the end dialog's positive button for a root mode (none, endless, collection,
  // other).
  static std::string CompleteButtonKey(const BasicGameModeInfo* rootGameInfo);
  // The root mode of the configuration; none when the tutorial was chosen on its own.
  BasicGameModeInfo* RootGameInfo() const;
  // The end dialog opens: the tutorial is stored as passed. Returns its positive button's key.
  std::string OnTutorialEndDialog();
  // The answers below return the configuration to play next, which they also make the mode to
  // play (ModeInfo of GameModesController); none means the main menu at the tutorial picker.
  // The end dialog's positive answer: the root mode, or none without one.
  BasicGameModeInfo* OnTutorialCompleteAccepted();
  // The end dialog's negative answer: the tutorial again, with the same root mode.
  BasicGameModeInfo* OnTutorialReplay();
  // The skip dialog's positive answer: stores the tutorial as passed; the root mode, or none.
  BasicGameModeInfo* OnTutorialSkipConfirmed();

 private:
  BasicGameModeInfo* PlayNext(BasicGameModeInfo* info);
};

}  // namespace Velonti::Mosaro
