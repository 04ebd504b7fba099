#pragma once
// The clip set of a mode: the shared clips, the background music and the time-up sound. Mode
// kinds with sounds of their own have subclasses (OriginModeAudioClips, ...). In JSON "Common"
// is the resource path of a CommonAudioClips asset, the clips are resource paths of clips.
#include "board/AssetReference.h"
#include "modes/CommonAudioClips.h"
#include "platform/content/ConfigAsset.h"

namespace Velonti::Mosaro {

class GameModesAudioClips : public platform::ConfigAsset {
 public:
  static constexpr const char* kTypeName = "GameModesAudioClips";

  AssetReference<CommonAudioClips> Common;
  ClipReference BackgroundMusic;    // handed to the sound manager when the mode is made
  ClipReference TimeIsUpAudioClip;  // the time is up

  void Read(const nlohmann::json& data) override;
};

// Endless mode: no clips of its own.
class DashModeAudioClips : public GameModesAudioClips {
 public:
  static constexpr const char* kTypeName = "DashModeAudioClips";
};

// Relaxation mode: no clips of its own.
class RelaxationModeAudioClips : public GameModesAudioClips {
 public:
  static constexpr const char* kTypeName = "RelaxationModeAudioClips";
};

}  // namespace Velonti::Mosaro
