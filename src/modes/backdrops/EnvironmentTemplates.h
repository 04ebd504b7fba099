#pragma once
// Scene backdrops described as content: an object template with the builder "Environment".
//
//   {"type": "ObjectTemplate", "builder": "Environment",
//    "environment": "SwitchSpritesEnvironment",       // or "BaseEnvironment" (the default)
//    "levelMilestone": 5, "changeSpriteDuration": 1,
//    "sprites": ["textures/backdrops/endless_0", "textures/backdrops/endless_1"],
//    "renderer": "sprite",                            // the layer shown first; default: the first
//    "ParallaxLimit": 3,                              // how far a menu's camera moves sideways
//    "StartingZ": 20, "DistanceBetweenGroups": 15,    // depths of the layer groups
//    "layers": [{"name": "sprite", "sprite": "textures/backdrops/endless_0",
//                "color": [0.8, 0.8, 0.85, 1],
//                "DistanceToCamera": 60,              // or "group": 0 (StartingZ + group x distance)
//                "Offset": [0, 0],                    // along the camera's right and up axes
//                "fit": "screen",                     // SpriteScreenPlaceHolder; "view": EnvironmentPlaceHelper
//                "KeepAspect": false, "BaseScreenSize": [1024, 576], "ChangeEveryFrame": true,
//                "Cover": 1.02, "flipX": false}]}
//
// Each layer stands in front of the main camera as the template is made (when there is one),
// facing the way it looks, and is scaled to cover the camera's view of a BaseScreenSize-shaped
// screen at its depth, with room for the camera to move ParallaxLimit either way ("Cover" adds
// a margin); its screen holder then adapts it to the actual screen. Bad fields are logged and
// keep their defaults.
#include "platform/content/Resources.h"

namespace Velonti::Mosaro {

inline constexpr const char* kEnvironmentBuilder = "Environment";

void RegisterEnvironmentTemplates(platform::Resources& content);

// A template's ParallaxLimit (0 when it has none).
float EnvironmentParallaxLimit(const platform::ObjectTemplate& environmentTemplate);

}  // namespace Velonti::Mosaro
