/*
 * Runs the how-to-play page from its layout entry to its scrolling. Reading the layout queues one
 * deferred step per well-formed block, and those steps fill the list that scrolling searches. The
 * static SelectedBlock is the shared request: writers set it, ScrollToBlock reads it, and OnUpdate
 * compares it with _current to notice changes made elsewhere. Arrow keys take another path, from
 * the focused control up to its block, and leave SelectedBlock alone. Each request ends in
 * ScrollToChildTransform of the base menu, so its OnCreate must have found the scroll view first.
 */
#include "ui/ScrollableTutorial.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/WidgetEvents.h"
#include "platform/widgets/WidgetLayout.h"
#include "services/Analytics/AnalyticsController.h"
#include "ui/ScenesController.h"

namespace Velonti::Mosaro::UI {
namespace {

using TutorialPageBlock = ScrollableTutorial::TutorialBlock;

// Each entry pairs a layout name with its value, so the order is free, but a new block needs an
// entry here and a larger array size before layouts can name it.
constexpr std::array<std::pair<std::string_view, TutorialPageBlock>, 8> kTutorialBlockNames = {{
    {"DashOverview", TutorialPageBlock::DashOverview},
    {"DashControls", TutorialPageBlock::DashControls},
    {"DashTips", TutorialPageBlock::DashTips},
    {"OriginOverview", TutorialPageBlock::OriginOverview},
    {"OriginControls", TutorialPageBlock::OriginControls},
    {"OriginTips", TutorialPageBlock::OriginTips},
    {"RelaxationOverview", TutorialPageBlock::RelaxationOverview},
    {"RelaxationControls", TutorialPageBlock::RelaxationControls},
}};

// The block named by a layout property; logged (and none) when it is not a block's name.
std::optional<TutorialPageBlock> TutorialReadBlock(const nlohmann::json& value, std::string_view what,
                                               const platform::WidgetLayoutContext& context) {
  // A value that is not a string and a string that matches no name both fall through to the same
  // message. "DashTips" gives DashTips, while "dashtips" or 2 is logged and gives none, as the
  // comparison is exact.
  if (value.is_string()) {
    if (auto block = TutorialBlockFromName(value.get<std::string>())) return block;
  }
  platform::log::Error("Layout '{}': {} should name a how-to-play block, not {}; skipped", context.LayoutName(), what,
                       value.dump());
  return std::nullopt;
}

// Bad entries are dropped one at a time, so one mistake does not cost the page its other blocks.
// An entry without "Blocks" is accepted silently and leaves the list empty.
void TutorialReadBlocks(ScrollableTutorial& tutorial, const nlohmann::json& entry, platform::WidgetLayoutContext& context) {
  const auto it = entry.find("Blocks");
  if (it == entry.end()) return;
  if (!it->is_array()) {
    platform::log::Error("Layout '{}': 'Blocks' of ScrollableTutorial should be a list; skipped", context.LayoutName());
    return;
  }
  platform::SceneObject& object = tutorial.Object();
  platform::Handle<ScrollableTutorial> self(&tutorial);
  for (const nlohmann::json& block : *it) {
    const auto type = block.is_object() && block.contains("BlockType")
                          ? TutorialReadBlock(block["BlockType"], "'BlockType' of a block", context)
                          : std::nullopt;
    // Using end() for an entry that is not an object lets the single check below cover both a
    // wrong kind of entry and a missing path.
    const auto path = block.is_object() ? block.find("BlockTransform") : block.end();
    if (!type || path == block.end() || !path->is_string()) {
      // A BlockType that names no block was already logged by TutorialReadBlock, so this message
      // is kept for a bad path beside a good type.
      if (type) platform::log::Error("Layout '{}': a block needs a 'BlockTransform' path; skipped", context.LayoutName());
      continue;
    }
    // The path is looked up in a deferred step, not here. The closure therefore owns copies of the
    // type and the path, which are locals of this loop, and holds the page by handle so that it
    // can give up when the page is gone.
    context.Later([self, &object, &context, blockType = *type, childPath = path->get<std::string>()] {
      platform::SceneObject* target = context.Resolve(object, childPath);
      if (!target || !self) return;
      self->Blocks.push_back({blockType, &platform::RectTransform::Of(*target)});
    });
  }
}

}  // namespace

std::optional<TutorialPageBlock> TutorialBlockFromName(std::string_view name) {
  for (const auto& [blockName, block] : kTutorialBlockNames) {
    if (blockName == name) return block;
  }
  return std::nullopt;
}

// The base call comes first because it finds the scroll view. A missing button is logged but not
// fatal: OnStart and OnDestroy skip the empty handle, and the back key still leaves the page.
void ScrollableTutorial::OnCreate() {
  ScrollableMenu::OnCreate();
  platform::SceneObject* back = Object().FindChild("BackButton");
  BackButton = back ? back->GetComponent<platform::Button>() : nullptr;
  if (!BackButton) platform::log::Error("The how-to-play page '{}' has no button 'BackButton'", Object().Name());
}

void ScrollableTutorial::OnStart() {
  ScrollableMenu::OnStart();
  ScrollToBlock(SelectedBlock);
  // Recording the block just requested keeps the first OnUpdate from asking for the same glide
  // again.
  _current = SelectedBlock;
  // The arrow keys start from the first control of the block shown.
  for (const TutorialBlockInfo& info : Blocks) {
    // Only the first usable entry of the selected block counts. If it holds no selectable control
    // the search still stops, and currentSelected stays empty until an arrow key finds a
    // selection.
    if (info.BlockType != SelectedBlock || !info.BlockTransform) continue;
    if (auto* first = info.BlockTransform->Object().GetComponentInChildren<platform::Selectable>()) currentSelected = &first->Object();
    break;
  }
  if (platform::Button* back = BackButton.Get()) backClickToken_ = back->onClick.Subscribe([this] { OnBackPressed(); });
  if (BaseInputManager* input = BaseInputManager::Current.Get()) {
    // The manager is remembered because the token belongs to it. OnDestroy must unsubscribe there,
    // even if BaseInputManager::Current has come to point elsewhere.
    backKeySource_ = input;
    backKeyToken_ = input->OnEscCliced.Subscribe([this] { OnBackPressed(); });
  }
  // Sent once per start, for the block the page opened on. Moving to other blocks later sends
  // nothing more.
  SendAnalytics();
}

void ScrollableTutorial::OnUpdate() {
  ScrollableMenu::OnUpdate();
  // _current is updated even when ScrollToBlock finds no such block, so a missing block is warned
  // about once per change and not every frame.
  if (_current != SelectedBlock) {
    ScrollToBlock(SelectedBlock);
    _current = SelectedBlock;
  }
  const platform::InputService& input = Object().Graph().OwnerEngine().Input();
  if (input.GetKeyDown(platform::Key::Left) || input.GetKeyDown(platform::Key::Right)) FollowSelection();
}

void ScrollableTutorial::OnDestroy() {
  if (platform::Button* back = BackButton.Get()) back->onClick.Unsubscribe(backClickToken_);
  if (BaseInputManager* input = backKeySource_.Get()) input->OnEscCliced.Unsubscribe(backKeyToken_);
  ScrollableMenu::OnDestroy();
}

// The lambda needs no capture because SelectedBlock is static. Callers must set it before calling:
// with SelectedBlock at OriginTips, ScrollToBlock(DashTips) still glides to OriginTips. Entries
// whose transform is gone are passed over, and without a match the page stays where it is.
void ScrollableTutorial::ScrollToBlock(TutorialPageBlock /*block*/) {
  const auto found = std::find_if(Blocks.begin(), Blocks.end(), [](const TutorialBlockInfo& info) {
    return info.BlockType == SelectedBlock && info.BlockTransform;
  });
  if (found == Blocks.end()) {
    platform::log::Warning("The how-to-play page has no block {}", static_cast<int>(SelectedBlock));
    return;
  }
  ScrollToChildTransform(found->BlockTransform.Get(), true);
}

void ScrollableTutorial::OnBackPressed() {
  StartRoutine(ScenesController::LoadMainMenuScene(MainMenuTransitionInfo::TutorialPickerPoint()));
}

GameModeType ScrollableTutorial::ImpressionGameMode(TutorialPageBlock block) {
  switch (block) {
    case TutorialPageBlock::DashOverview: return GameModeType::Dash;
    case TutorialPageBlock::OriginOverview: return GameModeType::Origin;
    case TutorialPageBlock::RelaxationOverview: return GameModeType::Relaxation;
    // A block added to the enum lands here, and so reports as Tutorial, until it gets a case of
    // its own.
    default: return GameModeType::Tutorial;
  }
}

void ScrollableTutorial::SendAnalytics() {
  if (Analytics::AnalyticsController* analytics = Analytics::AnalyticsController::Instance()) {
    analytics->HelpPopupImpression(ImpressionGameMode(SelectedBlock));
  } else {
    platform::log::Warning("No analytics controller: the how-to-play impression is not reported");
  }
}

// With nothing selected, the remembered control is selected first and the selection is then read
// again, so the code below handles a restored control and a newly reached one alike.
void ScrollableTutorial::FollowSelection() {
  platform::WidgetSystem& widgets = Object().Graph().OwnerEngine().Widgets();
  if (!widgets.Selected()) {
    if (platform::SceneObject* before = currentSelected.Get()) widgets.SetSelected(before);
  }
  platform::SceneObject* selected = widgets.Selected();
  // Stored before the checks below, so a control outside the blocks is remembered too and becomes
  // the one restored later.
  currentSelected = selected;
  platform::ScrollRect* scroll = MainScroll.Get();
  platform::RectTransform* content = Content();
  if (!selected || !scroll || !content) return;
  // Only a control inside a block of the page has a block to bring into view.
  platform::SceneObject* parent = selected->Parent();
  // The block is taken to be exactly two levels above the control: content, block, a parent, then
  // the control. A control nested deeper would make the page glide to an inner object instead of
  // the block.
  platform::SceneObject* block = parent ? parent->Parent() : nullptr;
  if (!block || !selected->IsChildOf(content->Object())) return;
  // The whole block comes into view, as Tab and the block buttons bring it.
  ScrollToChildTransform(&platform::RectTransform::Of(*block), true);
}

void TutorialBlockButton::OnStart() {
  button_ = Object().GetComponent<platform::Button>();
  if (platform::Button* button = button_.Get()) {
    clickToken_ = button->onClick.Subscribe([this] {
      // Set before the call because ScrollToBlock reads SelectedBlock, not its argument. Without a
      // page among the parents the click still works, as the page's OnUpdate sees the new value.
      ScrollableTutorial::SelectedBlock = Block;
      // Also when the page was dragged away from a block that was asked for before.
      if (auto* page = Object().GetComponentInParent<ScrollableTutorial>()) page->ScrollToBlock(Block);
    });
  } else {
    platform::log::Error("The block button '{}' has no button", Object().Name());
  }
}

void TutorialBlockButton::OnDestroy() {
  if (platform::Button* button = button_.Get()) button->onClick.Unsubscribe(clickToken_);
}

// Each reader adds the component to the object first and then fills it from the entry, so a
// component with faulty properties still exists with its defaults.
void RegisterScrollableTutorialComponents() {
  using nlohmann::json;
  platform::WidgetComponentRegistry::Register(
      "ScrollableTutorial", [](platform::SceneObject& object, const json& entry, platform::WidgetLayoutContext& context) {
        TutorialReadBlocks(object.AddComponent<ScrollableTutorial>(), entry, context);
      });
  platform::WidgetComponentRegistry::Register(
      "TutorialBlockButton", [](platform::SceneObject& object, const json& entry, platform::WidgetLayoutContext& context) {
        auto& button = object.AddComponent<TutorialBlockButton>();
        if (const auto it = entry.find("Block"); it != entry.end()) {
          // A missing or unknown name leaves Block at DashOverview.
          if (auto block = TutorialReadBlock(*it, "'Block' of TutorialBlockButton", context)) button.Block = *block;
        }
      });
}

}  // namespace Velonti::Mosaro::UI
