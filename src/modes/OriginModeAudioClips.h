#pragma once
// The collection mode's clip set: the star sounds of the game-over screen and the stars meter.
#include "modes/GameModesAudioClips.h"

namespace Velonti::Mosaro {

class OriginModeAudioClips : public GameModesAudioClips {
 public:
  static constexpr const char* kTypeName = "OriginModeAudioClips";

  ClipReference StarPopOn1;
  ClipReference StarPopOn2;
  ClipReference StarPopOn3;
  ClipReference StarFallsOffMeter;

  void Read(const nlohmann::json& data) override;
};

}  // namespace Velonti::Mosaro
