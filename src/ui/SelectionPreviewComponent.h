#pragma once
// The selection preview of the game screen: copies of the selected tile (top holder) and of
// the tile under the pointer (bottom holder, while another is selected) turning slowly in a
// corner of the screen; a holder's disc shows only while it holds a copy. The copies live on the display layer "UI", which only the interface's
// preview camera draws.
//
//   preview->Init(mode);   // shows itself and follows every board the mode builds
#include <string>

#include "platform/render/Camera.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"
#include "ui/UIComponent.h"

namespace Velonti::Mosaro {
class BasicGameMode;
class Tile;
class TilesGroup;
}

namespace Velonti::Mosaro::UI {

class SelectionPreviewComponent : public UIComponent {
 public:
  static constexpr const char* kTypeName = "SelectionPreviewComponent";
  // The display layer of the copies.
  static constexpr const char* kPreviewLayer = "UI";
  // Degrees per second of the copies' turn.
  static constexpr float kTurnSpeed = 50.0f;
  // The copies' scale and their place in front of their holder.
  static constexpr float kPreviewScale = 45.0f;
  static constexpr float kPreviewDepth = -30.0f;

  // One holder and the pair placed in it.
  struct Holder {
    platform::ObjectHandle node;
    platform::Handle<Tile> source;
    platform::ObjectHandle copy;
    platform::EventToken removedToken;
  };

  // The mode of the game (owned by the game controller); none before Init.
  platform::Handle<BasicGameMode> GameMode;

  // Finds the holders "HolderTop" and "HolderBottom" among the children.
  void OnCreate() override;
  // Turns the copies.
  void OnUpdate() override;
  void OnDestroy() override;

  // Shows itself, keeps the mode and follows every board built from now on (the game events
  // hub's level-loaded event).
  void Init(BasicGameMode* gameMode);

  // The board's notifications.
  void OnSelectionChanged(Tile* tile);
  void OnHighlightingChanged(Tile& tile, bool highlighted);
  // A source tile left the board: its holder is cleared (bottom first).
  void OnTileRemoved(Tile& tile);

  const Holder& Top() const { return top_; }
  const Holder& Bottom() const { return bottom_; }
  // Degrees, in [0, 360).
  float Angle() const { return angle_; }
  // The camera that draws the copies (a child "PreviewCamera" made at creation).
  platform::Camera* PreviewCamera() const { return camera_.Get(); }

 private:
  void OnLevelLoaded();
  void Place(Holder& holder, Tile& tile);
  void Clear(Holder& holder);
  // Puts the holders where their rectangles are on the screen, for the preview camera.
  void PlaceHolders();

  Holder top_;
  Holder bottom_;
  float angle_ = 0.0f;
  platform::Handle<platform::Camera> camera_;
  platform::EventToken levelLoadedToken_;
};

}  // namespace Velonti::Mosaro::UI
