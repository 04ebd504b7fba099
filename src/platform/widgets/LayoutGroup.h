#pragma once
// Automatic layout. A horizontal or vertical layout group places its active children (those
// without a LayoutElement that ignores layout) in a row or a column inside its rectangle less the
// padding, spacing apart, aligned by childAlignment. With childControlWidth/Height it sets the
// children's sizes to their preferred sizes (growing the flexible ones, or all with
// childForceExpand, to fill the free space along the axis; across the axis, to the full inner size
// when forced, else the preferred size). Children are positioned by anchoring them at the group's
// upper-left corner.
//
// Preferred sizes: a LayoutElement's values where set (>= 0), else a layout group's own preferred
// size (padding, spacing and the children's preferred sizes), else a text widget's or an image's
// preferred size, else the current rectangle's size.
//
// A ContentSizeFitter resizes its object to its preferred size along the axes asked for (the
// content of a scroll view); with atLeastParent never smaller than its parent there, so a short
// content still spans its whole viewport and its layout group can centre what it holds. Layouts run once per frame, before events: widths first, then heights
// (so wrapped text knows its width); along each axis the size fitters innermost first, then the
// groups from the outside in, each placing its children in its final rectangle.
#include <glm/vec2.hpp>
#include <glm/ext/vector_int2.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/TextWidget.h"

namespace platform {

struct Padding {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
};

class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  glm::vec2 minSize{-1.0f};
  glm::vec2 preferredSize{-1.0f};
  glm::vec2 flexibleSize{-1.0f};
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  float spacing = 0.0f;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  // Places the children now.
  virtual void Apply() = 0;
  virtual glm::vec2 PreferredSize() const = 0;
  // The children the group places, in sibling order.
  std::vector<SceneObject*> LaidOutChildren() const;
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  void Apply() override;
  glm::vec2 PreferredSize() const override;
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  void Apply() override;
  glm::vec2 PreferredSize() const override;
};

// Cells of one size in rows of `columns` (fewer when there are fewer children), filled row by
// row from the upper left; spacing apart across, rowSpacing apart down; the block of cells is
// aligned by childAlignment inside the padding. The children are sized to the cell.
class GridLayoutGroup : public LayoutGroup {
 public:
  glm::vec2 cellSize{100.0f};
  float rowSpacing = 0.0f;
  int columns = 2;

  void Apply() override;
  glm::vec2 PreferredSize() const override;
  // The columns and rows the children take.
  glm::ivec2 Grid() const;
};

class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  bool atLeastParent = false;
  void Apply();
};

// The preferred, minimum and flexible sizes of an interface object, as described above.
glm::vec2 PreferredSizeOf(const SceneObject& object);
glm::vec2 MinSizeOf(const SceneObject& object);
glm::vec2 FlexibleSizeOf(const SceneObject& object);

// Runs the size fitters and layout groups below (and at) a root, in the order described above.
void ApplyLayouts(SceneObject& root);

}  // namespace platform
