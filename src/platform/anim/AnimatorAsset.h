#pragma once
// An animation controller described in content:
//
//   {"type": "AnimatorAsset",
//    "states": [{"name": "Idle", "loop": true},
//               {"name": "Shake", "clip": "Shake", "exit": "Idle", "restore": true},
//               {"name": "Fade", "clip": "Animations/Clips/Fade", "length": 0.5}],
//    "transitions": [{"from": "Idle", "to": "Shake", "trigger": "shake"},
//                    {"to": "Open", "parameter": "Opened", "bool": true},
//                    {"to": "Level2", "parameter": "Level", "int": 2}],
//    "clips": {"Shake": {"length": 0.3, "tracks": [...]}}}
//
// A state's clip is an object of its own, the name of one of the asset's "clips", or the content
// path of an "AnimationClipAsset" file. The first state is the entry state. Bad entries are
// logged and left out; they never stop the game.
#include <string>

#include "platform/anim/AnimationController.h"
#include "platform/content/ConfigAsset.h"

namespace platform {

class Resources;

class AnimatorAsset : public ConfigAsset {
 public:
  static constexpr const char* kTypeName = "AnimatorAsset";

  AnimationGraph graph;

  void Read(const nlohmann::json& data) override;
};

// One clip in a file of its own: {"type": "AnimationClipAsset", "length": s, "tracks": [...]}.
class AnimationClipAsset : public ConfigAsset {
 public:
  static constexpr const char* kTypeName = "AnimationClipAsset";

  AnimationClipPtr clip;

  void Read(const nlohmann::json& data) override;
};

// Lets the content name the animation asset types.
void RegisterAnimationAssetTypes(Resources& content);

}  // namespace platform
