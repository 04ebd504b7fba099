/*
 * Plays a game through the scene's own objects and through input, frame by frame. Play and
 * PlayAgain prepare a game and hand over to Run, which steps the engine, looks at the state, and
 * then answers dialogs, follows the tutorial or presses a tile. Game events come in through
 * subscribed handlers that call End, count levels and set restarted_, and the loops poll those
 * members. Attach must have found the controller and the board before Press runs, and PlayAgain
 * goes on only from a game that ended in a game over. Deadlines are in simulated time, so the
 * waiting loops must step the bot to get anywhere.
 */
#include "app/AutoplayGame.h"

#include <fmt/format.h>

#include <memory>

#include "app/AutoplayMenus.h"
#include "app/GameScene.h"
#include "board/InputManager.h"
#include "board/SpecialTile.h"
#include "board/TilesGroupExtension.h"
#include "challenges/variants/TowerGameMode.h"
#include "ui/SimpleQuestionDialog.h"

namespace Velonti::Mosaro::App {
namespace {

// Quarter turns tried before a tile counts as out of sight from every side.
constexpr int kMaxTurns = 4;
// Simulated seconds the bot watches the game-over animation before it leaves.
constexpr float kGameOverPause = 2.0f;

}  // namespace

// Without the menus, the world's tutorial hook is replaced by a handler that holds this object,
// and the old hook is kept in leaveTutorial_ for the destructor. Through the menus the hook stays
// as it is, because the scene flow needs it.
AutoplayGame::AutoplayGame(AutoplayBot& bot, bool onTheWay)
    : bot_(bot), pointer_(bot.engine_), dialogs_(bot.engine_, pointer_), viaMenus_(bot.settings_.throughMenus),
      onTheWay_(onTheWay) {
  if (viaMenus_) return;
  // The answer of the tutorial's end dialog ends the game (there is no menu to go to).
  UI::TutorialHooks& hooks = UI::TutorialHooks::Of(bot_.engine_.World());
  leaveTutorial_ = hooks.LeaveTutorial;
  hooks.LeaveTutorial = [this](BasicGameModeInfo*) { End(true, true); };
}

// Puts the old hook back, so that the world does not keep a handler pointing to a destroyed game.
AutoplayGame::~AutoplayGame() {
  if (!viaMenus_) UI::TutorialHooks::Of(bot_.engine_.World()).LeaveTutorial = std::move(leaveTutorial_);
}

GameReport AutoplayGame::Play(std::optional<int> levelsToPlay) {
  levelsToPlay_ = levelsToPlay;
  if (!viaMenus_) bot_.engine_.World().LoadScene(kGameSceneName);
  Attach();
  return Run();
}

// Builds on the earlier Attach: its controller, board handle and subscriptions stay in use. When
// the button does not show within ten seconds the result is empty and the last report is kept;
// once the button has been clicked, a restart that does not come is an error instead.
std::optional<GameReport> AutoplayGame::PlayAgain(std::optional<int> levelsToPlay) {
  if (!ended_ || !report_.gameOver || !controller_) return std::nullopt;
  // The view comes after the win or time-up sequence.
  GameReport next;
  platform::Button* again = nullptr;
  const float deadline = Now() + kInitSeconds;
  // Waits first for the button and then for it to settle: a button found at 12.0 is clicked from
  // 12.5 on. The frames stepped here belong to the next game, so they are counted in next until
  // the last report can be replaced.
  for (float settled = -1.0f; !again || Now() < settled;) {
    if (Now() > deadline) return std::nullopt;
    if (!again && (again = dialogs_.PlayAgainButton())) settled = Now() + AutoplayDialogs::kSettleSeconds;
    bot_.Step();
    ++next.frames;
  }
  report_ = next;
  levelsToPlay_ = levelsToPlay;
  // Cleared before the click, because the handlers that set these flags may run in any step after
  // it. A flag cleared later could wipe out the restart the loop below waits for.
  ended_ = false;
  restarted_ = false;
  stuckSince_.reset();
  busySince_.reset();
  dialogs_.ForgetOffer();
  pointer_.ClickWidget(again->Object());
  ++bot_.totals_.playedAgain;
  // A mode with the time offer asks first; the bot declines, and the game restarts either way.
  const float restartDeadline = Now() + kInitSeconds;
  while (!restarted_ || !controller_->GameStarted) {
    if (Now() > restartDeadline) throw AutoplayError("the game did not restart after \"play again\"");
    dialogs_.DeclineOffers(bot_.settings_.acceptOffers, bot_.totals_);
    bot_.Step();
    ++report_.frames;
  }
  // The restart may have made a new mode object, whose game over would go unheard without this.
  WatchMode();
  return Run();
}

// After a win, the button at the play-again path is the one that leads to the next challenge. It
// is looked up only after the view has settled, and a view without a pressable one gives false.
bool AutoplayGame::ClickNextChallenge() {
  if (!LastWon()) return false;
  // The view comes after the win sequence (and the rating request, which the bot declines).
  const float deadline = Now() + kInitSeconds;
  while (!dialogs_.GameOverView()) {
    if (Now() > deadline) return false;
    bot_.Step();
  }
  for (const float settled = Now() + AutoplayDialogs::kSettleSeconds; Now() < settled;) bot_.Step();
  platform::Button* next = dialogs_.PlayAgainButton();
  if (!next) return false;
  pointer_.ClickWidget(next->Object());
  return true;
}

// An unfinished game gets its score here, since End has not run to record it; after an end the
// recorded score must stay.
void AutoplayGame::Leave() {
  if (!ended_ && controller_ && controller_->GameMode && controller_->GameMode->ScoreController) {
    report_.score = controller_->GameMode->ScoreController->Score();
  }
  if (viaMenus_) {
    LeaveToMenu();
    return;
  }
  // The controller is told to exit before the scene it belongs to is replaced.
  if (controller_) controller_->ExitGame();
  bot_.engine_.World().LoadScene(kLobbyScene);
  bot_.Step();
}

// Returns once the pause after the end is over or the level limit is reached. The order of the
// checks matters: Watch comes first so that a new board is listened to before a tile on it is
// pressed, and the ad and tutorial checks come before Press so that no tile is pressed beneath
// them.
GameReport AutoplayGame::Run() {
  while (true) {
    bot_.Step();
    ++report_.frames;
    Watch();
    if (ended_) {
      // After the end the bot only steps and watches: an end at 30.0 returns at the first frame
      // from 32.0 on, and the frames of the pause count in the report.
      if (Now() - endedAt_ >= kGameOverPause) break;
      continue;
    }
    // A limit of 0 stops after the first step, before any press. Without a limit, the run goes on
    // until End is called.
    if (levelsToPlay_ && report_.levelsPassed >= *levelsToPlay_) break;
    dialogs_.DeclineOffers(bot_.settings_.acceptOffers, bot_.totals_);
    // A video over the game is watched, not played through.
    if (dialogs_.AdCardShown()) continue;
    if (FollowTutorial()) {
      // Holds the start of a stretch of tutorial turns. A frame that gets as far as Press clears
      // it, so a long tutorial passes as long as it frees the board now and then.
      if (!busySince_) busySince_ = Now();
      if (Now() - *busySince_ > AutoplayBot::kStuckSeconds) {
        throw AutoplayError("the tutorial overlay kept the board from play for 60 seconds");
      }
      continue;
    }
    busySince_.reset();
    Press();
  }
  // Reached without an end only through the level limit, so the score that End would have recorded
  // is read here.
  if (!ended_ && controller_ && controller_->GameMode && controller_->GameMode->ScoreController) {
    report_.score = controller_->GameMode->ScoreController->Score();
  }
  return report_;
}

void AutoplayGame::Attach() {
  platform::SceneGraph& world = bot_.engine_.World();
  sceneId_ = world.ActiveSceneId();
  controller_ = GameController::Instance;
  if (!controller_) throw AutoplayError("the game scene has no game controller");
  // A mode that exists already counts as ready at once, because its init event may have fired
  // before the bot could subscribe.
  bool ready = controller_->GameMode != nullptr;
  const platform::EventToken initToken = controller_->EventsBroadcaster->OnInitDone.Subscribe([&ready] { ready = true; });
  // PlayAgain relies on this subscription and makes none of its own.
  controller_->EventsBroadcaster->OnGameRestarted.Subscribe([this] { restarted_ = true; });
  const float deadline = Now() + kInitSeconds;
  while (!ready) {
    if (Now() > deadline) throw AutoplayError("the game scene did not become ready");
    bot_.Step();
    ++report_.frames;
  }
  // The handler writes to the local ready, which is gone once this method returns, so it is
  // removed first.
  if (controller_) controller_->EventsBroadcaster->OnInitDone.Unsubscribe(initToken);
  if (platform::SceneObject* root = world.FindWithTag(BasicGameMode::kTilesRootTag)) {
    tiles_ = root->GetComponent<TilesGroupController>();
  }
  if (!tiles_) throw AutoplayError("the game scene has no board controller");
  tiles_->OnReshuffleStarted.Subscribe([this] { ++bot_.totals_.reshuffles; });

  BeginThroughScreen();
  WatchMode();
}

// Called at the start of each game but subscribes once per mode object: a restart that keeps the
// mode returns at the comparison. A game over that comes without a result counts as lost.
void AutoplayGame::WatchMode() {
  BasicGameMode* mode = controller_->GameMode.get();
  if (!mode) throw AutoplayError("the configuration made no game mode");
  if (mode == watchedMode_) return;
  watchedMode_ = mode;
  mode->OnGameOverAction.Subscribe([this](const std::shared_ptr<GameOverInfo>& result) {
    End(true, result && result->IsSuccess);
  });
}

// Steps until the controller reports the game started, answering what stands before it. The
// continue question and the daily view share nextClickAt: entered at 5.0, the first click comes
// from 5.5 on, and it is repeated half a second later if the game has still not started.
void AutoplayGame::BeginThroughScreen() {
  UI::GameView* screen = bot_.engine_.World().FindObjectOfType<UI::GameView>();
  if (!screen) throw AutoplayError("the game scene has no game screen");
  screen_ = screen;
  // The tutorial's overlay starts the game after its introduction.
  if (UI::TutorialComponent* overlay = screen->TutorialComponent.Get(); overlay && overlay->GameMode) overlay_ = overlay;
  const float deadline = Now() + kInitSeconds;
  float nextClickAt = Now() + AutoplayDialogs::kSettleSeconds;
  while (!controller_->GameStarted) {
    if (Now() > deadline) throw AutoplayError("the game did not start");
    if (UI::SimpleQuestionDialog* question = screen->ContinueDialog(); question && Now() >= nextClickAt) {
      if (platform::Button* keep = question->PositiveButton.Get()) pointer_.ClickWidget(keep->Object());
      nextClickAt = Now() + AutoplayDialogs::kSettleSeconds;
    }
    // A daily challenge is presented first: its play button starts it.
    if (platform::Button* play = dialogs_.DailyStartPlayButton(); play && Now() >= nextClickAt) {
      pointer_.ClickWidget(play->Object());
      nextClickAt = Now() + AutoplayDialogs::kSettleSeconds;
    }
    bot_.Step();
    ++report_.frames;
  }
}

// The first call wins: a later one changes neither the result nor the start of the pause that Run
// measures from endedAt_. The score is read at this moment, while the mode is still at hand.
void AutoplayGame::End(bool gameOver, bool success) {
  if (ended_) return;
  ended_ = true;
  endedAt_ = Now();
  report_.gameOver = gameOver;
  report_.success = success;
  if (controller_ && controller_->GameMode && controller_->GameMode->ScoreController) {
    report_.score = controller_->GameMode->ScoreController->Score();
  }
}

// Runs every frame because the controller may put a new board in place; the handle comparison
// keeps it to one subscription per board, as a second one would count each level and match twice.
void AutoplayGame::Watch() {
  TilesGroup* board = tiles_ ? tiles_->Board() : nullptr;
  if (board && board != watchedBoard_) {
    watchedBoard_ = board;
    board->OnTilesEmptyAction.Subscribe([this] {
      ++report_.levelsPassed;
      // The report counts the level in either case, since the limit in Run depends on it.
      if (!onTheWay_) ++bot_.totals_.levels;
    });
    board->OnTilesMatched.Subscribe([this](const TilesMatchInfo& match) {
      if (match.IsSpecials()) ++bot_.totals_.specialMatches;
      if (match.FirstTile && match.FirstTile->Type() == TileType::SpecialGemReplaced) ++bot_.totals_.gemBonusMatches;
    });
  }
  // Samples the scene on every 30th frame, which keeps the search rare; a peak between two samples
  // is not recorded.
  if (Frame() % 30 == 0) {
    const size_t tiles = bot_.engine_.World().FindObjectsOfType<Tile>(true).size();
    if (tiles > bot_.totals_.mostTileObjects) bot_.totals_.mostTileObjects = tiles;
  }
}

// overlay_ stays empty unless the screen's overlay had a game mode when the game began, so an
// ordinary game returns false at once and goes straight on to Press.
bool AutoplayGame::FollowTutorial() {
  UI::TutorialComponent* overlay = overlay_.Get();
  if (!overlay) return false;
  switch (dialogs_.FollowTutorial(*overlay, bot_.totals_)) {
    case AutoplayDialogs::TutorialTurn::Play:
      return false;
    case AutoplayDialogs::TutorialTurn::Dragged:
      // Press compares this with the frame count, so the board is left alone until kTurnFrames
      // after the drag has ended.
      turnSettlesAt_ = dialogs_.DragEndsAt() + AutoplayPointer::kTurnFrames;
      return true;
    case AutoplayDialogs::TutorialTurn::EndAnswered:
      // The answer leads on through the scene flow: the game is over.
      if (viaMenus_) End(true, true);
      return true;
    case AutoplayDialogs::TutorialTurn::Wait:
      return true;
  }
  return true;
}

namespace {

// The free pair whose lower tile stands highest: a tower is cleared from its top, away from
// the funnel it rises towards.
std::optional<std::pair<Tile*, Tile*>> HighestFreePair(const TilesGroup& board) {
  // Each pair is rated by its lower tile. With one pair at heights 5 and 1 and another at 3 and 2,
  // the ratings are 1 and 2, so the second is chosen. On equal ratings the pair found first stays,
  // and the result is empty when no two free tiles match.
  std::optional<std::pair<Tile*, Tile*>> best;
  float bestHeight = 0.0f;
  std::vector<Tile*> free;
  for (const auto& [value, tiles] : TilesGroupExtension::GetSortedTilesByValue(board)) {
    free.clear();
    for (Tile* tile : tiles) {
      if (!tile->IsBlocked()) free.push_back(tile);
    }
    for (size_t i = 0; i < free.size(); ++i) {
      for (size_t j = i + 1; j < free.size(); ++j) {
        if (!TilesGroup::IsValueEquels(*free[i], *free[j])) continue;
        const float height = std::min(free[i]->Object().Position().y, free[j]->Object().Position().y);
        if (!best || height > bestHeight) {
          best = std::make_pair(free[i], free[j]);
          bestHeight = height;
        }
      }
    }
  }
  return best;
}

}  // namespace

// Makes at most one input per call: first the waits, then the choice of the pair, then of the
// tile, and last a click, or a turn of the stack when the tile cannot be seen. A pair takes two
// clicks on separate calls; the board's selected tile tells the second call where to go on.
void AutoplayGame::Press() {
  // Two clocks hold a press back: turns and drags are counted in frames, the pace between presses
  // in simulated seconds.
  if (Frame() < turnSettlesAt_ || Now() < nextPressAt_) return;
  TilesGroup* board = tiles_->Board();
  if (!board || board->Tiles.empty()) {
    // Having no tiles is not being stuck, so the clock starts afresh with the next board.
    stuckSince_.reset();
    return;
  }
  // Waiting as a player must: for the build animation, a reshuffle, a pause.
  if (!tiles_->IsInteractionEnabled || board->InteractionBlocked || tiles_->ReshuffleInProgress ||
      controller_->GamePaused) {
    return;
  }
  const bool tower = dynamic_cast<const TowerGameMode*>(controller_->GameMode.get()) != nullptr;
  auto pair = tower ? HighestFreePair(*board) : TilesGroupExtension::GetMatchPair(*board);
  if (!pair) {
    // The clock starts at the first frame without a pair and is cleared as soon as one turns up,
    // so waits from different boards do not add up.
    if (!stuckSince_) stuckSince_ = Now();
    if (Now() - *stuckSince_ > AutoplayBot::kStuckSeconds) {
      throw AutoplayError("a board stayed without a possible pair for 60 seconds");
    }
    return;
  }
  stuckSince_.reset();
  // A hinted pair takes the place of the one found above. Without a hint, the key asks for one
  // only while no tile is selected; with a tile selected, the pair found above is played instead.
  if (bot_.settings_.useHints) {
    const auto [first, second] = tiles_->HintedPair();
    if (first && second) {
      pair = std::pair(first, second);
    } else if (!board->SelectedTile()) {
      // A pair to play: asked of the game, as a player asks, and played in the next presses.
      pointer_.PressKey(platform::Key::H);
      ++bot_.totals_.hints;
      nextPressAt_ = Now() + bot_.settings_.pressInterval;
      return;
    }
  }
  // Goes for the second tile only when the first is the selected one; with any other selection, or
  // none, it starts with the first.
  Tile* target = board->SelectedTile() == pair->first ? pair->second : pair->first;
  const std::optional<glm::vec2> point = pointer_.VisiblePoint(*target);
  if (!point && (!RotationAllowed() || tiles_->FixedRotation != 0.0f)) {
    // The stack cannot be turned yet (the tutorial allows it later), or it turns by itself:
    // wait as a player would until the tile comes into sight.
    if (!stuckSince_) stuckSince_ = Now();
    if (Now() - *stuckSince_ > AutoplayBot::kStuckSeconds) {
      throw AutoplayError("a tile stayed out of sight for 60 seconds while the stack could not be turned");
    }
    return;
  }
  if (!point) {
    // Four calls in a row that find no visible point each turn the stack, and the fifth throws.
    // Four quarter turns bring the stack back to where it began, so no side is left to try.
    if (turns_ >= kMaxTurns) {
      const glm::vec3 at = target->Object().Position();
      throw AutoplayError(fmt::format("a free tile of face {} at ({:.2f}, {:.2f}, {:.2f}) cannot be seen from any side of the stack",
                                      target->Value, at.x, at.y, at.z));
    }
    ++turns_;
    pointer_.PressKey(platform::Key::Right);
    // At frame 200 this holds back presses until frame 201 + kTurnFrames, so the tile's visibility
    // is not judged again in the middle of the turn.
    turnSettlesAt_ = Frame() + 1 + AutoplayPointer::kTurnFrames;
    return;
  }
  // Gives the next hidden tile its full four turns.
  turns_ = 0;
  pointer_.ClickAt(*point);
  ++bot_.totals_.presses;
  nextPressAt_ = Now() + bot_.settings_.pressInterval;
}

// Without an input manager nothing forbids a turn, so the answer is yes.
bool AutoplayGame::RotationAllowed() const {
  const InputManager* input = InputManager::Instance();
  return !input || input->RotationAllowed;
}

void AutoplayGame::LeaveToMenu() {
  platform::SceneGraph& world = bot_.engine_.World();
  const float deadline = Now() + AutoplayMenus::kSceneSeconds;
  float nextClickAt = Now() + AutoplayDialogs::kSettleSeconds;
  // A changed scene id or a different scene name ends the loop, so a game scene loaded anew counts
  // as having left the old one.
  while (world.ActiveSceneId() == sceneId_ && world.ActiveSceneName() == kGameSceneName) {
    if (Now() > deadline) throw AutoplayError("the bot could not leave the game for the menu");
    // After the tutorial's last answer the scene flow moves on by itself.
    const bool leadsOn = ended_ && overlay_;
    if (Now() >= nextClickAt && !leadsOn) {
      nextClickAt = Now() + AutoplayDialogs::kSettleSeconds;
      // An open question comes first, as it may be the one the back button has just raised; the
      // home button is next and the back button last. After a game over at 40.0 the back button is
      // used only past 50.0, which leaves the view time to show its home button.
      if (UI::SimpleQuestionDialog* question = dialogs_.OpenQuestion(); question && question->PositiveButton) {
        pointer_.ClickWidget(question->PositiveButton->Object());
      } else if (platform::Button* home = dialogs_.HomeButton()) {
        pointer_.ClickWidget(home->Object());
      } else if (UI::GameView* screen = screen_.Get(); screen && (!ended_ || Now() - endedAt_ > kInitSeconds)) {
        // A game over waits for its view first.
        if (platform::Button* back = screen->BackButton.Get(); back && back->IsInteractable()) pointer_.ClickWidget(back->Object());
      }
    }
    dialogs_.DeclineOffers(bot_.settings_.acceptOffers, bot_.totals_);
    bot_.Step();
  }
}

}  // namespace Velonti::Mosaro::App
