#pragma once
// The sounds every mode shares. In JSON each field holds the resource path of a clip.
#include "board/AssetReference.h"
#include "platform/content/ConfigAsset.h"

namespace Velonti::Mosaro {

class CommonAudioClips : public platform::ConfigAsset {
 public:
  static constexpr const char* kTypeName = "CommonAudioClips";

  ClipReference TimeAnimationLoopClip;    // time added (volume 0.7)
  ClipReference TimerCountdownAudioClip;  // each countdown second
  ClipReference RotationAudioClip;        // stack rotated
  ClipReference ChainLossAudioClip;       // a speed chain above 10 lost
  ClipReference ProgressBarIncrease;
  ClipReference GameWinMusic;
  ClipReference GameWinFireworks;
  ClipReference TimeInABottle;            // extra time granted
  ClipReference Reshuffle;                // a reshuffle starts
  ClipReference GamePause;                // paused by the player
  ClipReference GameResume;               // resumed by the player
  ClipReference GameOverScreen;
  ClipReference TutorialComplete;

  void Read(const nlohmann::json& data) override;
};

}  // namespace Velonti::Mosaro
