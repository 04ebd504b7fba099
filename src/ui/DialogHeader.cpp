/*
 * Shows a header's state by swapping the sprite on one image, with no other record of the state.
 */
#include "ui/DialogHeader.h"

#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro::UI {

void DialogHeader::OnCreate() {
  platform::Image* image = Object().GetComponent<platform::Image>();
  if (!image) image = &Object().AddComponent<platform::Image>();
  _image = image;
}

// Highlight and Press share the fallback to Normal, so the last call decides the picture.
void DialogHeader::Highlight(bool enable) { Show(enable ? Highlighted : Normal); }

void DialogHeader::Press(bool enable) { Show(enable ? Pressed : Normal); }

void DialogHeader::Show(const platform::Sprite& sprite) {
  if (platform::Image* image = _image.Get()) image->sprite = sprite;
}

}  // namespace Velonti::Mosaro::UI
