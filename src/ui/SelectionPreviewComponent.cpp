/*
 * Shows turning copies of the selected and highlighted tiles in two holders. Init listens for
 * loaded levels, each loaded level connects the new board's events, and those events fill or empty
 * the holders through Place and Clear. The copies sit on a layer of their own, which the preview
 * camera draws and the main camera leaves out. OnCreate must run before Init, which compares the
 * main camera with the preview camera made there, and Init must precede the level load it is to
 * follow.
 */
#include "ui/SelectionPreviewComponent.h"

#include <cmath>
#include <vector>

#include "board/Tile.h"
#include "board/TilesGroup.h"
#include "core/SceneObjectUtils.h"
#include "modes/BasicGameMode.h"
#include "modes/GameController.h"
#include "platform/widgets/Graphic.h"
#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/widgets/Canvas.h"

namespace Velonti::Mosaro::UI {
namespace {

using platform::SceneObject;

// Where the preview camera stands in front of the holders, and how deep it sees.
constexpr float kPreviewCameraDistance = 1000.0f;

// The layer as a culling mask bit: layer 5 gives 1 << 5 = 32. An unknown layer gives 0, with which
// the preview camera draws nothing and the main camera's mask stays unchanged.
int PreviewLayerBit() {
  const int layer = platform::Layers::NameToLayer(SelectionPreviewComponent::kPreviewLayer);
  return layer < 0 ? 0 : (1 << layer);
}

// The look of the source: every renderer's materials, as copies of their own.
void PreviewCopyLook(SceneObject& source, SceneObject& copy) {
  const std::vector<platform::Renderer*> from = source.GetComponentsInChildren<platform::Renderer>(true);
  const std::vector<platform::Renderer*> to = copy.GetComponentsInChildren<platform::Renderer>(true);
  // Renderers are paired by position, which relies on the tile and the copy having the same
  // hierarchy. If the counts differ, the surplus renderers keep the look they had.
  for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
    std::vector<platform::MaterialPtr> materials;
    for (const platform::MaterialPtr& material : from[i]->SharedMaterials()) {
      // A separate material keeps later changes to the tile's material, such as a tint, from
      // showing on the copy, and the reverse. Empty slots stay empty so that the slot numbers
      // still match.
      materials.push_back(material ? std::make_shared<platform::Material>(*material) : nullptr);
    }
    to[i]->SetSharedMaterials(std::move(materials));
    auto* sourceSprite = dynamic_cast<platform::SpriteRenderer*>(from[i]);
    if (auto* sprite = dynamic_cast<platform::SpriteRenderer*>(to[i]); sprite && sourceSprite) {
      sprite->sprite = sourceSprite->sprite;
      sprite->color = sourceSprite->color;
    }
    auto* sourceMesh = dynamic_cast<platform::MeshRenderer*>(from[i]);
    if (auto* mesh = dynamic_cast<platform::MeshRenderer*>(to[i]); mesh && sourceMesh) mesh->mesh = sourceMesh->mesh;
  }
}

}  // namespace

void SelectionPreviewComponent::OnCreate() {
  UIComponent::OnCreate();
  top_.node = Object().FindChild("HolderTop");
  bottom_.node = Object().FindChild("HolderBottom");
  if (!top_.node || !bottom_.node) {
    platform::log::Error("Selection preview '{}' lacks the holder 'HolderTop' or 'HolderBottom'", Object().Name());
  }
  // The copies are drawn by a camera of their own, over the board and under the widgets.
  SceneObject& cameraObject = Object().Graph().CreateObject("PreviewCamera", &Object());
  auto& camera = cameraObject.AddComponent<platform::Camera>();
  camera.orthographic = true;
  camera.nearClip = 1.0f;
  // PlaceHolders puts the camera at z = -1000 and the holders at z = 0, so the range from 1 to
  // 2000 leaves about a thousand units on both sides of the holders.
  camera.farClip = 2.0f * kPreviewCameraDistance;
  camera.backgroundColor = platform::Color(0.0f, 0.0f, 0.0f, 0.0f);
  camera.cullingMask = static_cast<uint32_t>(PreviewLayerBit());
  camera.depth = 100;
  camera_ = &camera;
}

void SelectionPreviewComponent::OnDestroy() {
  Clear(top_);
  Clear(bottom_);
  // The controller or its broadcaster may be gone before this component, so both are checked. The
  // token is reset in either case.
  if (GameController* controller = GameController::Instance.Get(); controller && controller->EventsBroadcaster &&
                                                                    levelLoadedToken_) {
    controller->EventsBroadcaster->OnLevelLoaded.Unsubscribe(levelLoadedToken_);
  }
  levelLoadedToken_ = {};
}

void SelectionPreviewComponent::Init(BasicGameMode* gameMode) {
  Enable();
  GameMode = gameMode;
  // The main camera leaves the copies to the preview camera.
  if (platform::Camera* main = platform::Camera::Main(); main && main != camera_.Get()) {
    main->cullingMask &= ~static_cast<uint32_t>(PreviewLayerBit());
  }
  GameController* controller = GameController::Instance.Get();
  if (!controller || !controller->EventsBroadcaster) {
    platform::log::Warning("Selection preview: no game controller; the preview follows no board");
    return;
  }
  // A second Init drops the earlier subscription, so a loaded level is not handled twice.
  if (levelLoadedToken_) controller->EventsBroadcaster->OnLevelLoaded.Unsubscribe(levelLoadedToken_);
  const platform::Handle<SelectionPreviewComponent> self(this);
  // The callback holds a handle instead of this, so a call after the component is destroyed does
  // nothing.
  levelLoadedToken_ = controller->EventsBroadcaster->OnLevelLoaded.Subscribe([self] {
    if (SelectionPreviewComponent* preview = self.Get()) preview->OnLevelLoaded();
  });
}

void SelectionPreviewComponent::OnLevelLoaded() {
  // The previous board is gone with its events; the copies of its tiles go too.
  Clear(top_);
  Clear(bottom_);
  // The board is asked for at each load because Init may run before the game mode has one. Without
  // a board the holders simply stay empty.
  TilesGroup* board = GameMode ? GameMode->Board() : nullptr;
  if (!board) return;
  const platform::Handle<SelectionPreviewComponent> self(this);
  board->OnSelectionChanged.Subscribe([self](Tile* tile) {
    if (SelectionPreviewComponent* preview = self.Get()) preview->OnSelectionChanged(tile);
  });
  board->OnHighlightingChanged.Subscribe([self](Tile& tile, bool highlighted) {
    if (SelectionPreviewComponent* preview = self.Get()) preview->OnHighlightingChanged(tile, highlighted);
  });
}

void SelectionPreviewComponent::OnUpdate() {
  // The remainder keeps the angle from growing without end: 350 degrees plus a step of 20 gives
  // 10. Both holders share the angle, so their copies turn in step and a new copy joins at the
  // current angle.
  angle_ = std::fmod(angle_ + kTurnSpeed * Object().Graph().GetClock().DeltaTime(), 360.0f);
  for (Holder* holder : {&top_, &bottom_}) {
    if (SceneObject* copy = holder->copy.Get()) copy->SetLocalEulerAngles({5.0f, angle_, 5.0f});
  }
  PlaceHolders();
}

void SelectionPreviewComponent::PlaceHolders() {
  platform::Camera* camera = camera_.Get();
  if (!camera) return;
  // The preview camera sees the screen in pixels: each holder stands at its rectangle's centre,
  // scaled as the canvas is.
  const glm::vec2 screen(static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight()));
  // Half the pixel height makes one world unit one pixel. On a 1920 by 1080 screen the size is 540
  // and the camera stands at (960, 540), so it sees x from 0 to 1920 and y from 0 to 1080.
  camera->orthographicSize = screen.y * 0.5f;
  camera->Object().SetPosition({screen.x * 0.5f, screen.y * 0.5f, -kPreviewCameraDistance});
  camera->Object().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  float scale = 1.0f;
  if (auto* canvas = Object().GetComponentInParent<platform::Canvas>()) scale = canvas->ScaleFactor();
  for (Holder* holder : {&top_, &bottom_}) {
    SceneObject* node = holder->node.Get();
    if (!node) continue;
    const glm::vec2 centre = platform::RectTransform::Of(*node).ScreenRect().Center();
    node->SetPosition({centre.x, centre.y, 0.0f});
    node->SetLocalScale(glm::vec3(scale));
    // An empty holder shows nothing: its disc frames a copy only while there is one.
    if (auto* disc = node->GetComponent<platform::Image>(); disc && disc->Enabled() != static_cast<bool>(holder->copy)) {
      disc->SetEnabled(static_cast<bool>(holder->copy));
    }
  }
}

// A new selection takes the top holder and empties the bottom one, leaving it free for the next
// highlighted tile. No tile means the selection was dropped, and both are emptied.
void SelectionPreviewComponent::OnSelectionChanged(Tile* tile) {
  if (!tile) {
    Clear(top_);
    Clear(bottom_);
    return;
  }
  if (top_.copy) Clear(top_);
  Place(top_, *tile);
  Clear(bottom_);
}

void SelectionPreviewComponent::OnHighlightingChanged(Tile& tile, bool highlighted) {
  if (highlighted) {
    // With tile A selected, highlighting B puts B at the bottom. With nothing selected, B goes to
    // the top.
    Place(top_.source ? bottom_ : top_, tile);
    return;
  }
  // The bottom is checked first because one tile can be in both holders. If the selected tile was
  // highlighted as well, losing the highlight removes the bottom copy and leaves the selection on
  // top.
  if (bottom_.source.Get() == &tile) {
    Clear(bottom_);
  } else if (top_.source.Get() == &tile) {
    Clear(top_);
  }
}

void SelectionPreviewComponent::OnTileRemoved(Tile& tile) {
  if (bottom_.source.Get() == &tile) {
    Clear(bottom_);
  } else if (top_.source.Get() == &tile) {
    Clear(top_);
  }
}

// The holder is emptied before the template is looked up, so a tile without one leaves it empty
// instead of showing the previous tile. The source and the copy are recorded only once the copy is
// complete.
void SelectionPreviewComponent::Place(Holder& holder, Tile& tile) {
  SceneObject* node = holder.node.Get();
  if (!node) return;
  // A holder shows one copy at a time.
  if (holder.source || holder.copy) Clear(holder);
  const platform::ObjectTemplate* tmpl = tile.Style ? tile.Style->Template() : nullptr;
  if (!tmpl) {
    platform::log::Warning("Selection preview: tile '{}' has no template to copy", tile.Object().Name());
    return;
  }
  SceneObject& copy = tmpl->Instantiate(Object().Graph(), nullptr);
  copy.SetPosition(glm::vec3(0.0f));
  copy.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  PreviewCopyLook(tile.Object(), copy);
  if (Tile* copyTile = copy.GetComponent<Tile>()) {
    // The values must be in place before PrepareToPreview, and the Tile component can go only
    // after it. What remains has the tile's look without its behaviour.
    copyTile->Value = tile.Value;
    copyTile->Code = tile.Code;
    copyTile->PrepareToPreview();
    Object().Graph().Destroy(*copyTile);
  }
  if (auto* animator = copy.GetComponent<platform::AnimationController>()) Object().Graph().Destroy(*animator);
  // A picture, not a tile: the pointer goes through it.
  for (auto* volume : copy.GetComponentsInChildren<platform::BoxHitVolume>(true)) volume->SetEnabled(false);
  copy.SetParent(node, false);
  // The local transform is set after the parent, so scale, rotation and depth are relative to the
  // holder, which PlaceHolders moves and scales.
  copy.SetLocalScale(glm::vec3(kPreviewScale));
  copy.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  copy.SetLocalPosition({0.0f, 0.0f, kPreviewDepth});
  SceneObjectUtils::ChangeLayersRecursively(copy, kPreviewLayer);
  holder.source = &tile;
  holder.copy = &copy;
  const platform::Handle<SelectionPreviewComponent> self(this);
  holder.removedToken = tile.OnRemovedEvent.Subscribe([self](Tile& removed) {
    if (SelectionPreviewComponent* preview = self.Get()) preview->OnTileRemoved(removed);
  });
}

// Works on an empty holder too, so callers need not check. The removal subscription is dropped
// only while the source tile still exists.
void SelectionPreviewComponent::Clear(Holder& holder) {
  if (Tile* source = holder.source.Get(); source && holder.removedToken) {
    source->OnRemovedEvent.Unsubscribe(holder.removedToken);
  }
  holder.removedToken = {};
  holder.source.Reset();
  holder.copy.Reset();
  if (SceneObject* node = holder.node.Get()) {
    // The list is copied because destroying children may change the holder's own list during the
    // loop. Every child goes, so a holder should contain nothing but its copy; the disc is a
    // component of the holder itself and stays.
    const std::vector<SceneObject*> children = node->Children();
    for (SceneObject* child : children) Object().Graph().Destroy(*child);
  }
}

}  // namespace Velonti::Mosaro::UI
