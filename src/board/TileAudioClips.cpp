/*
 * Picks clips from the lists of a mode and plays them once on the source the caller passes in. The
 * public play methods accept a null source and hand their work to PlayOnce, directly or through
 * PlayRandom. Match sounds go through MatchClipIndex, which maps a chain length onto the list,
 * while the other lists are drawn from at random. Read has to fill the clips first; an empty list
 * is simply silent.
 */
#include "board/TileAudioClips.h"

#include <algorithm>

#include "platform/scene/Engine.h"

namespace Velonti::Mosaro {
namespace {

constexpr const char* kRandomStream = "tile-sounds";
constexpr float kSelectVolume = 0.3f;
constexpr float kImpactVolume = 0.1f;
// Long chains cycle through the match clips from this index on.
constexpr int kCycleStart = 36;
constexpr int kCycleBase = 37;

// Silent when the source is null or the clip reference yields nothing.
void PlayOnce(const ClipReference& clip, platform::AudioSource* source, float volume) {
  if (!source) return;
  if (auto loaded = clip.Get()) source->PlayOneShot(loaded, volume);
}

}  // namespace

void TileAudioClips::PlayRandom(const std::vector<ClipReference>& clips, platform::AudioSource& source, float volume) {
  if (clips.empty()) return;
  auto& rng = source.Object().Graph().OwnerEngine().Rng().Stream(kRandomStream);
  // The index is used unchecked, so this relies on Range leaving out its upper bound.
  const int index = rng.Range(0, static_cast<int>(clips.size()));
  PlayOnce(clips[static_cast<size_t>(index)], &source, volume);
}

void TileAudioClips::PlaySelectSound(platform::AudioSource* source) const { PlayOnce(SelectClip, source, kSelectVolume); }

void TileAudioClips::PlayImpactSound(platform::AudioSource* source) const {
  if (source) PlayRandom(ImpactClips, *source, kImpactVolume);
}

int TileAudioClips::MatchClipIndex(int chain, int clipCount) {
  if (clipCount <= 0) return -1;
  if (chain < clipCount) return std::clamp(chain, 0, clipCount - 1);
  // A list too short to cycle from index 36 on stays on its last clip.
  if (clipCount <= kCycleBase) return clipCount - 1;
  // With 40 clips the divisor is 3, so chains 40, 41 and 42 give 37, 38 and 36. The check above
  // keeps the divisor at 1 or more.
  return kCycleStart + chain % (clipCount - kCycleBase);
}

void TileAudioClips::PlayMatchSound(int chain, platform::AudioSource* source) const {
  if (!source) return;
  const int count = static_cast<int>(MatchClips.size());
  const int index = MatchClipIndex(chain, count);
  if (index >= 0) PlayOnce(MatchClips[static_cast<size_t>(index)], source, 1.0f);
  // Independent of the index: with no match clips, a chain of 1 still plays one of these.
  if (chain > count) PlayRandom(ForeverClips, *source, 1.0f);
}

void TileAudioClips::PlayGemModeMatchSound(platform::AudioSource* source) const {
  if (source) PlayRandom(GemModeTileMatchClip, *source, 1.0f);
}

void TileAudioClips::Read(const nlohmann::json& data) {
  ConfigAsset::Read(data);
  ReadReferenceList(data, "MatchClips", MatchClips);
  ReadReferenceList(data, "ForeverClips", ForeverClips);
  ReadReferenceList(data, "ImpactClips", ImpactClips);
  ReadReference(data, "SelectClip", SelectClip);
  ReadReference(data, "BlockedClip", BlockedClip);
  ReadReference(data, "SpecialMatchTimeTile", SpecialMatchTimeTile);
  ReadReference(data, "SpecialInsertTimeTile", SpecialInsertTimeTile);
  ReadReference(data, "SpecialMatchWildTile", SpecialMatchWildTile);
  ReadReference(data, "SpecialInsertWildTile", SpecialInsertWildTile);
  ReadReference(data, "SpecialMatchGemTile", SpecialMatchGemTile);
  ReadReference(data, "SpecialInsertGemTile", SpecialInsertGemTile);
  ReadReferenceList(data, "GemModeTileMatchClip", GemModeTileMatchClip);
  ReadReference(data, "GemModeMusicClip", GemModeMusicClip);
  ReadReference(data, "GemModeMusicRampDownClip", GemModeMusicRampDownClip);
}

}  // namespace Velonti::Mosaro
