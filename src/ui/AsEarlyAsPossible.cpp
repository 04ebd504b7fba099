#include "ui/AsEarlyAsPossible.h"

#include <memory>

#include "platform/content/ConfigAsset.h"
#include "platform/content/Resources.h"
#include "platform/scene/Engine.h"
#include "services/Push/PushNotificationsController.h"
#include "services/Quality/QualityConfigurationManager.h"
#include "services/SocialServices/SocialPlatformsManager.h"

namespace Velonti::Mosaro::UI {
namespace {

// A marker kept by the engine's content: it goes with the engine, so a new engine (a new run)
// starts again.
constexpr const char* kStartedMarkerPath = "Runtime/AsEarlyAsPossible";

platform::Handle<platform::ConfigAsset>& StartedMarker() {
  static platform::Handle<platform::ConfigAsset> marker;
  return marker;
}

}  // namespace

bool AsEarlyAsPossible::HasStarted() { return static_cast<bool>(StartedMarker()); }

void AsEarlyAsPossible::Reset() { StartedMarker().Reset(); }

void AsEarlyAsPossible::onApplicationStart() {
  if (HasStarted()) return;
  platform::Engine& engine = platform::Engine::Current();
  StartedMarker() = &engine.Content().Adopt(kStartedMarkerPath, std::make_unique<platform::ConfigAsset>());
  // The graphics quality before anything of a scene is shown.
  QualityConfigurationManager::Instance();
  SocialServices::SocialPlatformsManager::Instance().OnAppStarted();
  PushNotificationsController::Instance();
}

}  // namespace Velonti::Mosaro::UI
