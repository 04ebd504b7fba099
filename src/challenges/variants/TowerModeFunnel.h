#pragma once
// The funnel of the tower challenge: a hopper hanging above the board with a trigger volume in
// its mouth. The first tile of the rising tower to reach the mouth raises OnTileCollided, once;
// Reset arms it again (a restarted game). Volumes of anything but tiles are ignored.
//
// Made from a content template whose builder is "TowerFunnel" (content/Daily/TowerFunnel.json):
//
//   {"type": "ObjectTemplate", "builder": "TowerFunnel", "position": [0, 4.5, 0],
//    "mouth": 4.5, "neck": 1.0, "height": 2.4, "trigger": 0.6,
//    "color": [0.23, 0.25, 0.3, 1], "rimColor": [1.0, 0.55, 0.2, 1]}
//
// position: the middle of the mouth in the scene; mouth and neck: half widths at the bottom and
// the top; height: from the mouth to the neck; trigger: the depth of the trigger volume in the
// mouth (as wide as the mouth).
#include <string>

#include "platform/audio/Audio.h"
#include "platform/content/Resources.h"
#include "platform/physics/BoxHitVolume.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"

namespace Velonti::Mosaro {

class TowerModeFunnel : public platform::Component {
 public:
  static constexpr const char* kTypeName = "TowerModeFunnel";
  static constexpr const char* kBuilderName = "TowerFunnel";

  // The trigger volume (on the funnel's own object).
  platform::Handle<platform::BoxHitVolume> FunnelCollider;
  platform::Event<> OnTileCollided;

  // Arms the trigger again.
  void Reset();
  // The height of the mouth's lower edge in the scene.
  float MouthBottom() const;
  platform::AudioSource* Audio() const { return audio_.Get(); }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnEntered(platform::BoxHitVolume& volume);

  platform::Handle<platform::AudioSource> audio_;
  platform::EventToken entered_;
};

// The "TowerFunnel" builder of funnel templates.
void RegisterTowerFunnelTemplate(platform::Resources& content);

}  // namespace Velonti::Mosaro
