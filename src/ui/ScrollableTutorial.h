#pragma once
// The how-to-play pages: one wide, horizontally scrolling page of blocks (an overview, the
// controls and tips of the endless mode, the same three of the collection mode, an overview and
// the controls of the relaxation mode). The main menu sets SelectedBlock before it loads the
// scene; the page glides to that block when it opens and whenever SelectedBlock changes. The
// left and right arrow keys move between the controls of the blocks and bring the block of the
// control reached into view; the back button and the back key return to the main menu at its
// tutorial panel. Opening the page reports a how-to-play impression.
//
//   ScrollableTutorial::SelectedBlock = ScrollableTutorial::TutorialBlock::OriginOverview;
//   StartRoutine(ScenesController::LoadTutorialScene(nullptr));
//
// Layout:
//   {"type": "ScrollableTutorial",
//    "Blocks": [{"BlockType": "DashOverview", "BlockTransform": "Scroll/Viewport/Content/DashOverview"}, ...]}
//   {"type": "TutorialBlockButton", "Block": "DashControls"}   (a button that asks for a block)
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/GameModeType.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Selectable.h"
#include "ui/ScrollableMenu.h"

namespace Velonti::Mosaro::UI {

class ScrollableTutorial : public ScrollableMenu {
 public:
  static constexpr const char* kTypeName = "ScrollableTutorial";

  enum class TutorialBlock : int32_t {
    DashOverview = 0,
    DashControls = 1,
    DashTips = 2,
    OriginOverview = 3,
    OriginControls = 4,
    OriginTips = 5,
    RelaxationOverview = 6,
    RelaxationControls = 7,
  };

  struct TutorialBlockInfo {
    TutorialBlock BlockType = TutorialBlock::DashOverview;
    platform::Handle<platform::RectTransform> BlockTransform;
  };

  // The block to show; set by the main menu before the scene loads. It keeps its value across
  // scenes.
  static inline TutorialBlock SelectedBlock = TutorialBlock::DashOverview;

  // The blocks, set by the scene.
  std::vector<TutorialBlockInfo> Blocks;
  // The child "BackButton", found when created.
  platform::Handle<platform::Button> BackButton;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  // Glides to the first block whose BlockType is SelectedBlock (the argument does not choose).
  void ScrollToBlock(TutorialBlock block);
  // Back to the main menu, at its tutorial panel.
  void OnBackPressed();
  // The how-to-play impression for SelectedBlock.
  static void SendAnalytics();
  // The game mode an impression of a block reports: the mode an overview describes, the
  // tutorial for every other block.
  static GameModeType ImpressionGameMode(TutorialBlock block);

  TutorialBlock Current() const { return _current; }
  platform::SceneObject* CurrentSelected() const { return currentSelected.Get(); }

 private:
  // The arrow keys: reselect the control chosen before (at first the first control of the block
  // shown) when nothing is selected, remember the selection and glide to its block.
  void FollowSelection();

  TutorialBlock _current = TutorialBlock::DashOverview;
  platform::ObjectHandle currentSelected;
  platform::EventToken backClickToken_;
  platform::EventToken backKeyToken_;
  platform::Handle<BaseInputManager> backKeySource_;
};

// The block names of the layouts ("DashOverview", ...); none for another name.
std::optional<ScrollableTutorial::TutorialBlock> TutorialBlockFromName(std::string_view name);

// A button that asks the how-to-play page for a block (its previous and next buttons): a click
// sets SelectedBlock, and the page glides there.
class TutorialBlockButton : public platform::Component {
 public:
  static constexpr const char* kTypeName = "TutorialBlockButton";

  ScrollableTutorial::TutorialBlock Block = ScrollableTutorial::TutorialBlock::DashOverview;

  void OnStart() override;
  void OnDestroy() override;

 private:
  platform::Handle<platform::Button> button_;
  platform::EventToken clickToken_;
};

// The layout types "ScrollableTutorial" and "TutorialBlockButton".
void RegisterScrollableTutorialComponents();

}  // namespace Velonti::Mosaro::UI
