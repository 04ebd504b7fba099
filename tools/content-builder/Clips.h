#pragma once
// The sound clips the builder writes: a path below "sounds/" and the samples.
#include <string>
#include <vector>

#include "Synth.h"

namespace contentbuilder {

struct Clip {
  std::string path;  // "tiles/match_00"
  Sound sound;
};

// The last steps of every one-shot: the room, no DC offset, the silent tail cut, click-free
// ends and a common peak level.
Sound Finished(Sound sound, float reverb, float peak = 0.8f);

// The tile sounds: select, blocked, match chain, forever, impacts, special tiles, gem mode.
std::vector<Clip> BuildTileEffects();
// The sounds of the game flow and the screens.
std::vector<Clip> BuildGameEffects();
// The looping music of each mode and of the gem bonus, its ramp-down and the win music.
std::vector<Clip> BuildMusic();

}  // namespace contentbuilder
