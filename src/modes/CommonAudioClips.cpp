/*
 * Fills the shared clip references from JSON, after the base configuration has read its own part.
 * Each key is spelled exactly like its field, so renaming one side alone breaks the match. A clip
 * added to the header also needs a line here to be read.
 */
#include "modes/CommonAudioClips.h"

namespace Velonti::Mosaro {

void CommonAudioClips::Read(const nlohmann::json& data) {
  ConfigAsset::Read(data);
  ReadReference(data, "TimeAnimationLoopClip", TimeAnimationLoopClip);
  ReadReference(data, "TimerCountdownAudioClip", TimerCountdownAudioClip);
  ReadReference(data, "RotationAudioClip", RotationAudioClip);
  ReadReference(data, "ChainLossAudioClip", ChainLossAudioClip);
  ReadReference(data, "ProgressBarIncrease", ProgressBarIncrease);
  ReadReference(data, "GameWinMusic", GameWinMusic);
  ReadReference(data, "GameWinFireworks", GameWinFireworks);
  ReadReference(data, "TimeInABottle", TimeInABottle);
  ReadReference(data, "Reshuffle", Reshuffle);
  ReadReference(data, "GamePause", GamePause);
  ReadReference(data, "GameResume", GameResume);
  ReadReference(data, "GameOverScreen", GameOverScreen);
  ReadReference(data, "TutorialComplete", TutorialComplete);
}

}  // namespace Velonti::Mosaro
