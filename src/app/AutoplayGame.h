#pragma once
// One game the autoplay bot plays in the game scene, and its planner: it takes the scene's game
// controller, board and screen, begins the game through the screen (answering the continue
// question), and each frame decides what a quick player would do next: wait for the board to
// settle, follow the tutorial overlay, turn the stack until the next tile of GetMatchPair can be
// seen, press it. It hears the game over, plays again from the game-over view, and leaves as a
// player does. Its clicks and drags go through AutoplayPointer, its answers to dialogs through
// AutoplayDialogs.
#include <cstdint>
#include <functional>
#include <optional>

#include "app/AutoplayBot.h"
#include "app/AutoplayDialogs.h"
#include "app/AutoplayPointer.h"
#include "board/TilesGroup.h"
#include "board/TilesGroupController.h"
#include "modes/GameController.h"
#include "platform/scene/Handle.h"
#include "ui/GameView.h"
#include "ui/TutorialComponent.h"

namespace Velonti::Mosaro::App {

class AutoplayGame {
 public:
  // The scene the bot waits in between two games.
  static constexpr const char* kLobbyScene = "autoplay_lobby";
  // Simulated seconds the scene may take to become ready, and the game to start.
  static constexpr float kInitSeconds = 10.0f;

  // onTheWay: a tutorial the game put before the mode chosen; its boards are not the run's.
  explicit AutoplayGame(AutoplayBot& bot, bool onTheWay = false);
  ~AutoplayGame();
  AutoplayGame(const AutoplayGame&) = delete;
  AutoplayGame& operator=(const AutoplayGame&) = delete;

  // The first game in a newly loaded game scene (through the menus: the game scene shown).
  GameReport Play(std::optional<int> levelsToPlay);
  // The next game in the same scene, begun with the game-over view's "play again" button; none
  // when the last game did not end on a game-over view that offers it.
  std::optional<GameReport> PlayAgain(std::optional<int> levelsToPlay);
  // Leaves the game as a player does: the game is saved.
  void Leave();
  // After a won daily challenge: the result view's next-challenge button, once it can be
  // pressed; false when the view offers none (every challenge of the day is done).
  bool ClickNextChallenge();
  bool LastWon() const { return ended_ && report_.success; }

 private:
  GameReport Run();
  float Now() const { return bot_.engine_.Time().Time(); }
  uint64_t Frame() const { return bot_.engine_.Time().FrameCount(); }
  // Takes the game of the game scene shown, once its mode is made.
  void Attach();
  // Hears the game over of the mode in play (once per mode object).
  void WatchMode();
  // The game screen begins the game: a new game starts by itself, the continue question is
  // answered "continue" by a click on its button.
  void BeginThroughScreen();
  void End(bool gameOver, bool success);
  // Follows the board in play: counts cleared boards and special matches.
  void Watch();
  // True while the tutorial overlay keeps the board from the bot.
  bool FollowTutorial();
  // The next press, or the turn of the stack it needs, when the board is ready for one.
  void Press();
  bool RotationAllowed() const;
  // Back to the menu the game came from, as a player goes: the game-over view's exit button
  // after a game over, else the back button and "yes" to its question. Nothing when the game
  // scene has gone already (the tutorial's end leads on by itself).
  void LeaveToMenu();

  AutoplayBot& bot_;
  AutoplayPointer pointer_;
  AutoplayDialogs dialogs_;
  const bool viaMenus_;
  const bool onTheWay_;
  int sceneId_ = -1;
  std::optional<int> levelsToPlay_;
  GameReport report_;
  platform::Handle<GameController> controller_;
  platform::Handle<TilesGroupController> tiles_;
  platform::Handle<UI::GameView> screen_;
  platform::Handle<UI::TutorialComponent> overlay_;
  std::function<void(BasicGameModeInfo*)> leaveTutorial_;
  // The board and the mode whose events the bot hears (identity by handle: a new object made
  // where an old one stood is not the old one).
  platform::Handle<TilesGroup> watchedBoard_;
  bool ended_ = false;
  bool restarted_ = false;
  platform::Handle<BasicGameMode> watchedMode_;
  float endedAt_ = 0.0f;
  std::optional<float> stuckSince_;
  std::optional<float> busySince_;
  float nextPressAt_ = 0.0f;
  uint64_t turnSettlesAt_ = 0;
  int turns_ = 0;
};

}  // namespace Velonti::Mosaro::App
