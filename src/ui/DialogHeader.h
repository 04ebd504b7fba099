#pragma once
// A header that shows its state by its picture: the Highlighted, Pressed and Normal sprites on
// the image of its own object (the mode tiles of the main menu).
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Graphic.h"

namespace Velonti::Mosaro::UI {

class DialogHeader : public platform::Component {
 public:
  static constexpr const char* kTypeName = "DialogHeader";

  platform::Sprite Highlighted;
  platform::Sprite Pressed;
  platform::Sprite Normal;

  // Takes the image of its object (adding one when there is none).
  void OnCreate() override;

  // Highlighted when enable is set, else Normal.
  void Highlight(bool enable);
  // Pressed when enable is set, else Normal.
  void Press(bool enable);

 private:
  void Show(const platform::Sprite& sprite);

  platform::Handle<platform::Image> _image;
};

}  // namespace Velonti::Mosaro::UI
