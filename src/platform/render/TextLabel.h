#pragma once
// A line of text shown on a scene object. It only holds what is to be drawn: the text (UTF-8),
// the font file, the size in scene units and the colour; the renderer draws it.
#include <string>
#include <utility>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace platform {

class TextLabel : public Component {
 public:
  std::string text;
  std::string fontPath;
  float size = 0.3f;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};

  void SetText(std::string value) { text = std::move(value); }
};

}  // namespace platform
