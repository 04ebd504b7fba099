/*
 * Fills a mode's clip set from JSON: the base class part first, then three references by key.
 */
#include "modes/GameModesAudioClips.h"

namespace Velonti::Mosaro {

void GameModesAudioClips::Read(const nlohmann::json& data) {
  ConfigAsset::Read(data);
  ReadReference(data, "Common", Common);
  ReadReference(data, "BackgroundMusic", BackgroundMusic);
  ReadReference(data, "TimeIsUpAudioClip", TimeIsUpAudioClip);
}

}  // namespace Velonti::Mosaro
