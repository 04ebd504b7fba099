#include "Clips.h"

#include <algorithm>

namespace contentbuilder {

Sound Finished(Sound sound, float reverb, float peak) {
  if (reverb > 0.0f) AddReverb(sound, reverb, 0.6f, 0.5f);
  RemoveDc(sound);
  TrimSilence(sound);
  // A fade over the last fifth lets the ring die away instead of stopping.
  FadeEdges(sound, 0.001f, std::clamp(static_cast<float>(sound.Seconds()) * 0.2f, 0.03f, 0.25f));
  Normalize(sound, peak);
  return sound;
}

}  // namespace contentbuilder
