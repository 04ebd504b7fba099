/*
 * Loads the star clips on top of the base clip set, whose own references are read first.
 */
#include "modes/OriginModeAudioClips.h"

namespace Velonti::Mosaro {

void OriginModeAudioClips::Read(const nlohmann::json& data) {
  GameModesAudioClips::Read(data);
  ReadReference(data, "StarPopOn1", StarPopOn1);
  ReadReference(data, "StarPopOn2", StarPopOn2);
  ReadReference(data, "StarPopOn3", StarPopOn3);
  ReadReference(data, "StarFallsOffMeter", StarFallsOffMeter);
}

}  // namespace Velonti::Mosaro
