#pragma once
// The games service of this platform: the local profile in the data folder ("games.sqlite"),
// with the step goals of SocialServicesConfig and the game's achievements and leaderboards
// screens, made the provider of a new SocialPlatformsManager.
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro::App {

void InstallGamesService(platform::Engine& engine);

}  // namespace Velonti::Mosaro::App
