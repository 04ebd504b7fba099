#pragma once
// The daily challenges' clip set: the sounds of the daily variants.
#include "modes/GameModesAudioClips.h"

namespace Velonti::Mosaro {

class DailyChallangesAudioClips : public GameModesAudioClips {
 public:
  static constexpr const char* kTypeName = "DailyChallangesAudioClips";

  ClipReference TowerWind;
  ClipReference FailSound;

  void Read(const nlohmann::json& data) override;
};

}  // namespace Velonti::Mosaro
