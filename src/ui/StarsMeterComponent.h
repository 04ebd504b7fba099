#pragma once
// The collection mode's star meter: a column that empties with the time left, cut into three
// sections at the set's star thresholds, with the stars holder riding on its top. A star that
// falls off plays the mode's StarFallsOffMeter clip. Hidden for every other mode.
#include <map>
#include <string>

#include "core/GameTimer.h"
#include "modes/OriginsGameMode.h"
#include "modes/OriginsGameModeInfo.h"
#include "platform/widgets/RectTransform.h"
#include "ui/StarsHolderComponent.h"
#include "ui/UIComponent.h"

namespace Velonti::Mosaro::UI {

class StarsMeterComponent : public UIComponent {
 public:
  static constexpr const char* kTypeName = "StarsMeterComponent";

  float Progress = 1.0f;
  platform::Handle<platform::RectTransform> MaskTransform;  // child "Sections/Mask"
  platform::Handle<Mosaro::UI::StarsHolderComponent> StarsHolderComponent;
  platform::Handle<OriginsGameMode> GameMode;
  platform::Handle<OriginsGameModeInfo> GameModeInfo;
  platform::Handle<GameTimer> Timer;
  std::map<std::string, platform::Handle<platform::RectTransform>> _sectors;
  float _initialMaskHeight = 0.0f;
  int _currentStarsCount = 3;
  bool _gameStarted = false;

  void Init(BasicGameMode& mode, GameTimer& timer);
  void OnGameStart();
  void OnGameRestarted();

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void LayOutSections();
  void UpdateStars(bool withSound);
  platform::RectTransform* Sector(const char* key) const;
};

}  // namespace Velonti::Mosaro::UI
