#pragma once
// Heads-up display tests: the game harness (a real mode, clock and score controller) with the
// game's HUD layouts, label templates and their animations, a root canvas at the reference
// resolution and a small string table of the keys the widgets ask for: each key's text is the key itself,
// followed by " {0}" for "MultiMatch_Title" and " {0} {1}" for "PuzzleProgressXofY".
#include <string>

#include "platform/content/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "support/GameHarness.h"

namespace hudtest {

class HudTest : public testsupport::GameHarness {
 protected:
  HudTest();
  ~HudTest() override;

  // A widget made from a layout (content path) under the root canvas, after its first frame.
  template <typename T>
  T& Make(const std::string& layout) {
    platform::SceneObject& object = Instantiate(layout);
    T* widget = object.GetComponentInChildren<T>(true);
    if (!widget) throw std::runtime_error(layout + " has no such widget");
    return *widget;
  }
  platform::SceneObject& Instantiate(const std::string& layout);

  platform::SceneObject* canvasObject = nullptr;
};

}  // namespace hudtest
