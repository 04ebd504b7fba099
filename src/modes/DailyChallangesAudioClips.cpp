/*
 * Reads the two daily clips after the base clip set has read the same JSON.
 */
#include "modes/DailyChallangesAudioClips.h"

namespace Velonti::Mosaro {

void DailyChallangesAudioClips::Read(const nlohmann::json& data) {
  GameModesAudioClips::Read(data);
  ReadReference(data, "TowerWind", TowerWind);
  ReadReference(data, "FailSound", FailSound);
}

}  // namespace Velonti::Mosaro
