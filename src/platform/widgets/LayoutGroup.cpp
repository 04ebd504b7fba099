/*
 * Arranges children in rows, columns and grids and fits objects to their content. ApplyLayouts
 * collects the objects concerned and runs fitters and groups over them, first for widths and then
 * for heights. The sizes come from MinSizeOf, PreferredSizeOf and FlexibleSizeOf, which go down
 * through nested groups by recursion, and the results are written to the rect transforms. Those
 * transforms are the only state passed between steps, so the order of the passes matters: heights
 * read the widths already written.
 */
#include "platform/widgets/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"

namespace platform {
namespace {

// Sizes are worked out one axis at a time (0 horizontal, 1 vertical): widths first, so that
// wrapped text knows its width when its height is asked for.

template <typename T>
T* LayoutEnabled(const SceneObject& object) {
  // Disabled components are passed over as if they were absent; null when no enabled one is found.
  for (T* found : object.GetComponents<T>()) {
    if (found->Enabled()) return found;
  }
  return nullptr;
}

float LayoutCurrentSize(const SceneObject& object, int axis) {
  const RectTransform* rect = object.GetComponent<RectTransform>();
  return rect ? rect->LocalRect().Size()[axis] : 0.0f;
}

// A grid also yields false here, so callers must deal with grids before they ask.
bool LayoutIsHorizontal(const LayoutGroup& group) { return dynamic_cast<const HorizontalLayoutGroup*>(&group) != nullptr; }

bool LayoutControlsSize(const LayoutGroup& group, int axis) { return axis == 0 ? group.childControlWidth : group.childControlHeight; }

bool LayoutForcesExpand(const LayoutGroup& group, int axis) {
  return axis == 0 ? group.childForceExpandWidth : group.childForceExpandHeight;
}

float LayoutPaddingSum(const Padding& padding, int axis) {
  return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
}

// Where along the free space an alignment puts the children: 0 at the left or top, 1 at the
// right or bottom.
float LayoutAlignmentFraction(TextAnchor anchor, int axis) {
  // Relies on the anchors being numbered row by row from the top left, three to a row. Index 5 is
  // column 2 of row 1, which gives 1 horizontally and 0.5 vertically.
  const int index = static_cast<int>(anchor);
  const int position = axis == 0 ? index % 3 : index / 3;
  return static_cast<float>(position) * 0.5f;
}

struct LayoutChildSizes {
  float min = 0.0f;
  float preferred = 0.0f;
  float flexible = 0.0f;
};

// What a group works with for one child: its layout sizes when the group controls its size,
// else its current size (and no flexibility).
LayoutChildSizes LayoutSizesFor(const LayoutGroup& group, const SceneObject& child, int axis) {
  if (!LayoutControlsSize(group, axis)) {
    const float current = LayoutCurrentSize(child, axis);
    return {current, current, 0.0f};
  }
  LayoutChildSizes sizes;
  sizes.min = MinSizeOf(child)[axis];
  // Never below the minimum, so that the range for shrinking in LayoutApplyAxis cannot turn
  // negative.
  sizes.preferred = std::max(sizes.min, PreferredSizeOf(child)[axis]);
  sizes.flexible = FlexibleSizeOf(child)[axis];
  return sizes;
}

// A group's own minimum or preferred size along an axis (`pick` chooses which child size).
template <typename Pick>
float LayoutGroupTotal(const LayoutGroup& group, int axis, Pick pick) {
  // In the group's own direction the sizes add up with the spacing between them; across it the
  // largest child decides. A row of 30 and 50 with spacing 10 is 90 wide and as high as its taller
  // child, plus padding.
  const bool along = (axis == 0) == LayoutIsHorizontal(group);
  const std::vector<SceneObject*> children = group.LaidOutChildren();
  float total = 0.0f;
  for (const SceneObject* child : children) {
    const float size = pick(LayoutSizesFor(group, *child, axis));
    total = along ? total + size : std::max(total, size);
  }
  if (along && children.size() > 1) total += group.spacing * static_cast<float>(children.size() - 1);
  return total + LayoutPaddingSum(group.padding, axis);
}

glm::vec2 LayoutGroupSize(const LayoutGroup& group, bool preferred) {
  // Cells have a fixed size, so a grid reports the same value as minimum and preferred size.
  if (const auto* grid = dynamic_cast<const GridLayoutGroup*>(&group)) return grid->PreferredSize();
  auto pick = [preferred](const LayoutChildSizes& sizes) { return preferred ? sizes.preferred : sizes.min; };
  return {LayoutGroupTotal(group, 0, pick), LayoutGroupTotal(group, 1, pick)};
}

// Sets a child's extent along an axis: `lead` is the distance of its left edge from the group's
// left edge (horizontal) or of its top edge from the group's top edge (vertical).
void LayoutPlaceChild(SceneObject& child, int axis, float lead, float size) {
  RectTransform& rect = RectTransform::Of(child);
  // Equal anchors on the group's left or top edge make sizeDelta the plain size, and the pivot's
  // share is added to the distance. With a lead of 10, a size of 40 and a pivot of 0.5, x becomes
  // 30 and y becomes -30, since y grows upwards. The child's former anchors on this axis are
  // overwritten.
  if (axis == 0) {
    rect.anchorMin.x = rect.anchorMax.x = 0.0f;
    rect.sizeDelta.x = size;
    rect.anchoredPosition.x = lead + size * rect.pivot.x;
  } else {
    rect.anchorMin.y = rect.anchorMax.y = 1.0f;
    rect.sizeDelta.y = size;
    rect.anchoredPosition.y = -lead - size * (1.0f - rect.pivot.y);
  }
}

void LayoutApplyGrid(const GridLayoutGroup& grid, int axis) {
  const std::vector<SceneObject*> children = grid.LaidOutChildren();
  const glm::ivec2 cells = grid.Grid();
  // Without this check an empty grid would go on to divide by zero columns below.
  if (children.empty() || cells.x < 1) return;
  const float cell = std::max(0.0f, grid.cellSize[axis]);
  const float gap = axis == 0 ? grid.spacing : grid.rowSpacing;
  // Three cells of 50 with gaps of 10 make a block of 170. In an inner width of 200, centred, 15
  // is added to the left padding. A block that is too large makes the difference negative and
  // sticks out on the side away from the alignment, or on both sides when centred.
  const float block = static_cast<float>(cells[axis]) * cell + static_cast<float>(cells[axis] - 1) * gap;
  const float inner = RectTransform::Of(grid.Object()).LocalRect().Size()[axis] - LayoutPaddingSum(grid.padding, axis);
  const float lead = (axis == 0 ? grid.padding.left : grid.padding.top) + (inner - block) * LayoutAlignmentFraction(grid.childAlignment, axis);
  for (size_t i = 0; i < children.size(); ++i) {
    // Fills row by row: with three columns the fifth child, index 4, lands in column 1 of row 1.
    const size_t index = axis == 0 ? i % static_cast<size_t>(cells.x) : i / static_cast<size_t>(cells.x);
    LayoutPlaceChild(*children[i], axis, lead + static_cast<float>(index) * (cell + gap), cell);
  }
}

// Reads the group's current rectangle, so the group's own size on this axis must be settled before
// the call. The children's sizes are gathered before the first one is placed, so placing one
// cannot affect how the next is measured.
void LayoutApplyAxis(LayoutGroup& group, int axis) {
  if (const auto* grid = dynamic_cast<const GridLayoutGroup*>(&group)) {
    LayoutApplyGrid(*grid, axis);
    return;
  }
  const std::vector<SceneObject*> children = group.LaidOutChildren();
  if (children.empty()) return;
  const float lead = axis == 0 ? group.padding.left : group.padding.top;
  const float inner = RectTransform::Of(group.Object()).LocalRect().Size()[axis] - LayoutPaddingSum(group.padding, axis);
  const float alignment = LayoutAlignmentFraction(group.childAlignment, axis);
  const bool controls = LayoutControlsSize(group, axis);
  const bool forced = LayoutForcesExpand(group, axis);

  std::vector<LayoutChildSizes> sizes;
  sizes.reserve(children.size());
  for (const SceneObject* child : children) sizes.push_back(LayoutSizesFor(group, *child, axis));

  if ((axis == 0) != LayoutIsHorizontal(group)) {
    // Across the row or column: each child on its own.
    for (size_t i = 0; i < children.size(); ++i) {
      float size = sizes[i].preferred;
      // Stretches to the inner size but not below the child's minimum. Otherwise the child keeps
      // its preferred size, even where that exceeds the group.
      if (controls && (forced || sizes[i].flexible > 0.0f)) size = std::max(inner, sizes[i].min);
      LayoutPlaceChild(*children[i], axis, lead + (inner - size) * alignment, size);
    }
    return;
  }

  // Along the row or column: the preferred sizes, shrunk towards the minimum sizes when they do
  // not fit, or grown by the free space shared out by flexibility.
  const float spacing = group.spacing * static_cast<float>(children.size() - 1);
  // The totals include the spacing but not the padding, which has already been taken off the inner
  // size.
  float totalMin = spacing;
  float totalPreferred = spacing;
  float totalFlexible = 0.0f;
  for (LayoutChildSizes& s : sizes) {
    // Forced expansion gives every child at least one share, so the free space is divided even
    // among children with no flexibility of their own.
    if (controls && forced) s.flexible = std::max(s.flexible, 1.0f);
    totalMin += s.min;
    totalPreferred += s.preferred;
    totalFlexible += s.flexible;
  }
  std::vector<float> placed(children.size());
  float used = spacing;
  for (size_t i = 0; i < children.size(); ++i) {
    float size = sizes[i].preferred;
    if (controls) {
      if (inner < totalPreferred) {
        // Children preferring 100 and 60 with minimums of 40 and 20 and spacing 10 total 170 and
        // 70. An inner size of 120 lies halfway, so they become 70 and 40. Below the minimum total
        // t stays 0, and the children overflow at their minimum sizes.
        const float range = totalPreferred - totalMin;
        const float t = range > 0.0f ? std::clamp((inner - totalMin) / range, 0.0f, 1.0f) : 0.0f;
        size = sizes[i].min + (sizes[i].preferred - sizes[i].min) * t;
      } else if (totalFlexible > 0.0f) {
        // With the same children and an inner size of 200, 30 is free; flexibilities of 1 and 2
        // turn 100 and 60 into 110 and 80.
        size += (inner - totalPreferred) * sizes[i].flexible / totalFlexible;
      }
    }
    placed[i] = size;
    used += size;
  }
  // Once flexible children have taken up the free space the remainder is zero and the alignment
  // has no effect. It counts when sizes are not controlled, nothing is flexible or the children
  // overflow.
  float at = lead + (inner - used) * alignment;
  for (size_t i = 0; i < children.size(); ++i) {
    LayoutPlaceChild(*children[i], axis, at, placed[i]);
    at += placed[i] + group.spacing;
  }
}

// Sets the object's own size on one axis from its content; an unconstrained axis is left
// untouched.
void LayoutFitAxis(ContentSizeFitter& fitter, int axis) {
  const ContentSizeFitter::FitMode mode = axis == 0 ? fitter.horizontalFit : fitter.verticalFit;
  if (mode == ContentSizeFitter::FitMode::Unconstrained) return;
  SceneObject& object = fitter.Object();
  float size = mode == ContentSizeFitter::FitMode::MinSize ? MinSizeOf(object)[axis] : PreferredSizeOf(object)[axis];
  // Reads the parent's present size, so the result depends on whether the parent has been laid out
  // yet. ApplyLayouts therefore fits a second time.
  if (fitter.atLeastParent && object.Parent()) {
    if (const RectTransform* parent = object.Parent()->GetComponent<RectTransform>()) size = std::max(size, parent->LocalRect().Size()[axis]);
  }
  RectTransform::Of(object).SetSizeWithCurrentAnchors(axis == 0 ? Axis::Horizontal : Axis::Vertical, size);
}

// The active objects of a tree with a fitter or a group (what the layout pass works on), in
// hierarchy order.
void LayoutCollect(SceneObject& object, std::vector<SceneObject*>& out) {
  // An inactive object ends the walk for its whole subtree.
  if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return;
  for (const auto& c : object.Components()) {
    // Disabled components still get their object listed; ApplyLayouts checks the enabled flag. The
    // break keeps an object with both kinds from being listed twice.
    if (!c->IsBeingDestroyed() && (c->As<ContentSizeFitter>() || c->As<LayoutGroup>())) {
      out.push_back(&object);
      break;
    }
  }
  for (SceneObject* child : object.Children()) LayoutCollect(*child, out);
}

}  // namespace

std::vector<SceneObject*> LayoutGroup::LaidOutChildren() const {
  std::vector<SceneObject*> out;
  for (SceneObject* child : Object().Children()) {
    // Looks at the child's own flag and not at the whole hierarchy, so a group can still be
    // measured under an inactive parent.
    if (!child->ActiveSelf() || child->IsBeingDestroyed()) continue;
    // A disabled element does not take its child out of the layout.
    const LayoutElement* element = LayoutEnabled<LayoutElement>(*child);
    if (element && element->ignoreLayout) continue;
    out.push_back(child);
  }
  return out;
}

void HorizontalLayoutGroup::Apply() {
  // Widths before heights here too. This places the group's direct children only and does not go
  // into nested groups.
  LayoutApplyAxis(*this, 0);
  LayoutApplyAxis(*this, 1);
}

glm::vec2 HorizontalLayoutGroup::PreferredSize() const { return LayoutGroupSize(*this, true); }

void VerticalLayoutGroup::Apply() {
  LayoutApplyAxis(*this, 0);
  LayoutApplyAxis(*this, 1);
}

glm::vec2 VerticalLayoutGroup::PreferredSize() const { return LayoutGroupSize(*this, true); }

glm::ivec2 GridLayoutGroup::Grid() const {
  const int count = static_cast<int>(LaidOutChildren().size());
  // Returns before the clamp, whose upper bound would otherwise be below its lower one.
  if (count == 0) return {0, 0};
  // There are never more columns than children: two children with five columns give 2 by 1. Seven
  // children with three columns give three rows, as the division rounds up.
  const int across = std::clamp(columns, 1, count);
  return {across, (count + across - 1) / across};
}

glm::vec2 GridLayoutGroup::PreferredSize() const {
  const glm::ivec2 cells = Grid();
  glm::vec2 size{LayoutPaddingSum(padding, 0), LayoutPaddingSum(padding, 1)};
  if (cells.x == 0) return size;
  // Negative cell sizes count as zero, as in LayoutApplyGrid, so the reported size matches the
  // placement.
  const glm::vec2 cell = glm::max(cellSize, glm::vec2(0.0f));
  size.x += static_cast<float>(cells.x) * cell.x + static_cast<float>(cells.x - 1) * spacing;
  size.y += static_cast<float>(cells.y) * cell.y + static_cast<float>(cells.y - 1) * rowSpacing;
  return size;
}

void GridLayoutGroup::Apply() {
  LayoutApplyGrid(*this, 0);
  LayoutApplyGrid(*this, 1);
}

void ContentSizeFitter::Apply() {
  LayoutFitAxis(*this, 0);
  LayoutFitAxis(*this, 1);
}

glm::vec2 PreferredSizeOf(const SceneObject& object) {
  // A negative value means not specified, and each such axis is filled from the content below. The
  // content is tried in a fixed order: a group, then text, then an image with a texture, and
  // finally the current size.
  glm::vec2 size{-1.0f};
  if (const LayoutElement* element = LayoutEnabled<LayoutElement>(object)) size = element->preferredSize;
  // When the layout element gives both axes, the content need not be measured.
  if (size.x >= 0.0f && size.y >= 0.0f) return size;
  glm::vec2 natural{0.0f};
  if (const LayoutGroup* group = LayoutEnabled<LayoutGroup>(object)) {
    natural = group->PreferredSize();
  } else if (TextWidget* text = LayoutEnabled<TextWidget>(object)) {
    natural.x = text->PreferredSize().x;
    // Wrapped text is as tall as it needs to be at its current width.
    const float width = LayoutCurrentSize(object, 0);
    // Depends on the width having been set by the horizontal pass; measured earlier, the text
    // would wrap at an outdated width.
    natural.y = text->wrap && width > 0.0f ? text->PreferredSize(width).y : text->PreferredSize().y;
  } else if (const Image* image = LayoutEnabled<Image>(object); image && image->sprite.texture) {
    natural = image->NativeSize();
  } else {
    natural = {LayoutCurrentSize(object, 0), LayoutCurrentSize(object, 1)};
  }
  for (int axis = 0; axis < 2; ++axis) {
    if (size[axis] < 0.0f) size[axis] = natural[axis];
  }
  return size;
}

// Without a layout element or a group the minimum is zero, so plain text and images may be shrunk
// to nothing.
glm::vec2 MinSizeOf(const SceneObject& object) {
  glm::vec2 size{-1.0f};
  if (const LayoutElement* element = LayoutEnabled<LayoutElement>(object)) size = element->minSize;
  glm::vec2 natural{0.0f};
  if (const LayoutGroup* group = LayoutEnabled<LayoutGroup>(object)) natural = LayoutGroupSize(*group, false);
  for (int axis = 0; axis < 2; ++axis) {
    if (size[axis] < 0.0f) size[axis] = natural[axis];
  }
  return size;
}

// A value given by the layout element overrides the children's, axis by axis; an object with
// neither element nor group has no flexibility.
glm::vec2 FlexibleSizeOf(const SceneObject& object) {
  glm::vec2 size{-1.0f};
  if (const LayoutElement* element = LayoutEnabled<LayoutElement>(object)) size = element->flexibleSize;
  glm::vec2 natural{0.0f};
  if (const LayoutGroup* group = LayoutEnabled<LayoutGroup>(object)) {
    // A group is as flexible as its most flexible child.
    for (const SceneObject* child : group->LaidOutChildren()) natural = glm::max(natural, FlexibleSizeOf(*child));
  }
  for (int axis = 0; axis < 2; ++axis) {
    if (size[axis] < 0.0f) size[axis] = natural[axis];
  }
  return size;
}

void ApplyLayouts(SceneObject& root) {
  std::vector<SceneObject*> objects;
  LayoutCollect(root, objects);
  // The horizontal pass covers the whole tree before the vertical one starts, because the height
  // of wrapped text deep inside depends on widths decided further out.
  for (int axis = 0; axis < 2; ++axis) {
    // The fitted objects take their sizes first, innermost first, so that the groups around them
    // see them; then, from the outside in, each group places its children in its final rectangle.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
      for (ContentSizeFitter* fitter : (*it)->GetComponents<ContentSizeFitter>()) {
        if (fitter->Enabled()) LayoutFitAxis(*fitter, axis);
      }
    }
    for (SceneObject* object : objects) {
      // Fitted again because a group further out may have resized this object or its parent since
      // the first round. The fitters run before the object's own groups, which place children in
      // the rectangle as it is then.
      for (ContentSizeFitter* fitter : object->GetComponents<ContentSizeFitter>()) {
        if (fitter->Enabled()) LayoutFitAxis(*fitter, axis);
      }
      for (LayoutGroup* group : object->GetComponents<LayoutGroup>()) {
        if (group->Enabled()) LayoutApplyAxis(*group, axis);
      }
    }
  }
}

}  // namespace platform
