#pragma once
// The gem bonus that a matched pair of gem tiles starts: for BonusTime seconds of the game clock
// every ordinary tile of the board is a gem replacement tile (any two of them match) and the
// gem music loops on the board controller's sound source; when the countdown runs out the board
// returns to ordinary tiles. A further gem pair while it runs extends it (Continue).
//
//   gemBonus = std::make_unique<GemBonusSubMode>(10.0f, *Timer, *controller);
//   gemBonus->Start();
//
// It must not outlive the game clock it was given.
#include "board/TilesGroupController.h"
#include "core/GameTimer.h"
#include "platform/scene/Handle.h"

namespace Velonti::Mosaro {

class GemBonusSubMode {
 public:
  GemBonusSubMode(float bonusTime, GameTimer& timer, TilesGroupController& controller);
  ~GemBonusSubMode();
  GemBonusSubMode(const GemBonusSubMode&) = delete;
  GemBonusSubMode& operator=(const GemBonusSubMode&) = delete;

  // The duration of the countdown that Start begins.
  float BonusTime;
  GameTimer& Timer;
  bool InProgress = false;

  // Countdown of BonusTime, looping music, the board's ordinary tiles turned into gem tiles.
  void Start();
  // Music ramps down, the board returns to ordinary tiles, the countdown goes.
  void Stop();
  // Restarts the countdown with `time` seconds; tiles and music stay as they are.
  void Continue(float time);
  // Takes the running countdown off the clock, if any.
  void Release();
  // A board was cleared during the bonus.
  void OnLevelDone();
  // A new board of a running bonus becomes gem tiles too.
  void RestoreOnNewLevel();
  // Seconds left on the countdown: 0 without one; after it ran out, the value it ended at
  // (0 or below).
  float GetSubtimerTime() const;
  int LevelsDone() const { return levelsDone_; }

  TilesGroupController* Controller() const { return controller_.Get(); }

 private:
  void OnTimePass();
  void StartCountdown(float time);
  const TileAudioClips* AudioClips() const;

  platform::Handle<TilesGroupController> controller_;
  GameTimer::SubTimerRef gemSubTimer_;
  // What GetSubtimerTime gives once the countdown ran out.
  float expiredTime_ = 0.0f;
  int levelsDone_ = 0;
};

}  // namespace Velonti::Mosaro
