#pragma once
// A segmented progress bar: the levels done are filled, the level in progress blinks, and
// separators cut the bar into one segment per level.
#include <vector>

#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"
#include "ui/UIComponent.h"

namespace Velonti::Mosaro::UI {

class ProgressComponent : public UIComponent {
 public:
  static constexpr const char* kTypeName = "ProgressComponent";

  platform::Handle<platform::Image> BottomBackground;               // "BottomMask/BottomBackground"
  platform::Handle<platform::RectTransform> BottomMaskTransform;    // "BottomMask"
  platform::Handle<platform::Image> TopBackground;                  // "TopMask/TopBackground"
  platform::Handle<platform::RectTransform> TopMaskTransform;       // "TopMask"
  platform::Handle<platform::RectTransform> SeparatorHolderTranform;  // "SeparatorsHolder"
  platform::ObjectHandle _separatorSource;                          // "SeparatorSource"
  int _currentLevel = 0;
  int _totalCount = 0;

  // The separators made by InitBar (a new bar replaces them).
  const std::vector<platform::ObjectHandle>& Separators() const { return separators_; }

  void InitBar(int totalCount);
  // Fills `levelId` segments of `count` and lets the next one blink.
  void UpdateToNext(int levelId, int count);

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  float BarWidth() const;
  std::vector<platform::ObjectHandle> separators_;
};

}  // namespace Velonti::Mosaro::UI
