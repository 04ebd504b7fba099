#pragma once
// The autoplay bot: plays games of a mode in the game scene of a running engine, frame by frame
// on a manual clock, as a quick and tireless player would. Through the menus (throughMenus) it
// starts the run in the loading scene like the game does, goes from the main menu to each game
// by clicking the menus' widgets (AutoplayMenus), plays the tutorial first when the game puts it
// on the way, and leaves a game as a player does (the back button and its question, or the
// game-over view's exit button) back to the menu it came from; otherwise it loads the game
// scene straight away and waits in an empty scene between two games. It presses the two tiles of
// GetMatchPair through the real pointer path (turning the stack first when a tile cannot be
// seen), waits between presses and for every animation, answers the game screen's dialogs by
// clicking their buttons (it continues a saved game, declines every offer of a rewarded
// video unless told to accept them, then waits for the video to end; it closes the ad cards
// between two scenes as soon as they let it). In the tutorial it plays along with the overlay:
// it waits while the overlay talks, confirms the notes with their buttons, closes the note without button with a drag and
// answers the end dialog, which ends the game.
//
//   AutoplayBot bot(engine, clock, {.pressInterval = 0.5f, .fps = 30, .throughMenus = true});
//   GameReport report = bot.PlayGame(info, levelsToPlay);
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "challenges/DailyGameModeInfo.h"
#include "modes/BasicGameModeInfo.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Event.h"
#include "platform/base/LogCapture.h"

namespace Velonti::Mosaro::App {

class AutoplayGame;
class AutoplayMenus;

struct AutoplaySettings {
  float pressInterval = 0.5f;  // simulated seconds between two presses
  int fps = 30;                // simulated frames per second
  bool throughMenus = false;   // from the loading scene and the menus, as a player goes
  bool acceptOffers = false;   // watch the rewarded videos offered instead of declining them
  bool useHints = false;       // ask for a hint (the H key) before every pair and play the lit one
  // When given, the bot stops (AutoplayError) at the first frame after which this log holds an
  // error line: a run does not play on past a fault.
  const platform::log::LogCapture* stopOnError = nullptr;
};

// One game as the bot saw it.
struct GameReport {
  bool gameOver = false;  // the game ended (false: the bot left after its levels)
  bool success = false;
  int score = 0;
  int levelsPassed = 0;  // boards cleared
  uint64_t frames = 0;
};

// What happened over every game of the bot.
struct AutoplayTotals {
  int games = 0;
  int levels = 0;
  int presses = 0;
  int hints = 0;  // hints asked for (with useHints)
  int reshuffles = 0;
  int specialMatches = 0;  // pairs of time, wild or gem tiles matched
  int gemBonusMatches = 0;  // pairs matched while the gem bonus showed its tiles
  size_t mostTileObjects = 0;  // the most tile objects (in play or pooled) alive at once
  int tutorialNotesConfirmed = 0;  // tutorial notes closed with their OK button
  int tutorialNotesDragged = 0;    // tutorial notes without button closed by a drag
  int tutorialEndAnswers = 0;      // clicks on the tutorial end dialog's positive button
  int playedAgain = 0;             // games begun with the game-over view's "play again"
  int tutorialsOnTheWay = 0;       // tutorials the game put before the mode chosen (not in games)
  int offersAccepted = 0;          // watch buttons of rewarded-video offers pressed
  int offersDeclined = 0;          // offers declined with their cancel button
  int interstitialsClosed = 0;     // ad cards between two scenes closed with their button
  std::vector<std::string> scenes;  // the scenes shown, in order
};

// The bot could not go on: a board without a possible pair for a minute, a tile it cannot
// reach, a scene that never became ready.
class AutoplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AutoplayBot {
 public:
  // Simulated seconds a board may stay without a possible pair.
  static constexpr float kStuckSeconds = 60.0f;

  AutoplayBot(platform::Engine& engine, platform::ManualTimeSource& time, AutoplaySettings settings);
  ~AutoplayBot();
  AutoplayBot(const AutoplayBot&) = delete;
  AutoplayBot& operator=(const AutoplayBot&) = delete;

  // Plays one game of the configuration: until it is over or until levelsToPlay boards have been
  // cleared (then the bot leaves, and the game is saved). After a game over the bot stays on the
  // game-over view; when the next game is of the same configuration it clicks "play again" there,
  // otherwise it leaves and goes to the next game anew (through the menus, or by loading the
  // game scene). Throws AutoplayError when the bot cannot go on.
  GameReport PlayGame(BasicGameModeInfo& info, std::optional<int> levelsToPlay);
  // Leaves the game the bot is still on (the game-over view of its last game), as a player does.
  void Finish();
  // Through the menus: the configuration's game shown, reached from the menu the player is on
  // (the run starts in the loading scene); a tutorial on the way is played first.
  void EnterGame(BasicGameModeInfo& info);

  const AutoplayTotals& Totals() const { return totals_; }

 private:
  // A game plays on the bot's engine, clock and totals.
  friend class AutoplayGame;
  void Step();
  // From a won daily challenge's view to the day's next challenge (its "next challenge"
  // button); none when the view offers none.
  std::optional<GameReport> PlayNextChallenge(DailyGameModeInfo& challenge, std::optional<int> levelsToPlay);
  void CloseAdCards();
  // The rating request after a daily challenge is declined with its button once it settled.
  void DeclineRating();
  float Now() const;

  platform::Engine& engine_;
  platform::ManualTimeSource& time_;
  AutoplaySettings settings_;
  AutoplayTotals totals_;
  // The game scene the bot is on, and the configuration it plays.
  std::unique_ptr<AutoplayGame> game_;
  BasicGameModeInfo* gameInfo_ = nullptr;
  std::unique_ptr<AutoplayMenus> menus_;
  bool runStarted_ = false;
  platform::EventToken sceneToken_;
  std::optional<float> adCloseClickedAt_;
  std::optional<float> ratingSeenAt_;
};

}  // namespace Velonti::Mosaro::App
