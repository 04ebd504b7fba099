#pragma once
// The tile sounds of a mode. In JSON every field is named as below and holds a resource path (or
// a list of them); clips are loaded when first played.
#include <vector>

#include "board/AssetReference.h"
#include "platform/audio/Audio.h"
#include "platform/content/ConfigAsset.h"

namespace Velonti::Mosaro {

class TileAudioClips : public platform::ConfigAsset {
 public:
  static constexpr const char* kTypeName = "TileAudioClips";

  std::vector<ClipReference> MatchClips;  // indexed by chain length
  std::vector<ClipReference> ForeverClips;
  std::vector<ClipReference> ImpactClips;
  ClipReference SelectClip;
  ClipReference BlockedClip;
  ClipReference SpecialMatchTimeTile;
  ClipReference SpecialInsertTimeTile;
  ClipReference SpecialMatchWildTile;
  ClipReference SpecialInsertWildTile;
  ClipReference SpecialMatchGemTile;
  ClipReference SpecialInsertGemTile;
  std::vector<ClipReference> GemModeTileMatchClip;
  ClipReference GemModeMusicClip;
  ClipReference GemModeMusicRampDownClip;

  // Sound sources may be none (a tile without one): nothing plays then.
  void PlaySelectSound(platform::AudioSource* source) const;
  void PlayImpactSound(platform::AudioSource* source) const;
  // The clip of the chain length; long chains cycle through the clips from index 36 on, and a
  // chain longer than the list adds one of the ForeverClips.
  void PlayMatchSound(int chain, platform::AudioSource* source) const;
  void PlayGemModeMatchSound(platform::AudioSource* source) const;

  // The MatchClips index of a chain length for a list of the given length (-1: none).
  static int MatchClipIndex(int chain, int clipCount);

  void Read(const nlohmann::json& data) override;

 private:
  static void PlayRandom(const std::vector<ClipReference>& clips, platform::AudioSource& source, float volume);
};

}  // namespace Velonti::Mosaro
