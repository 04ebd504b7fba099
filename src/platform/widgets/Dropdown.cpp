/*
 * Opens a list by copying a template subtree under the outermost canvas and filling one copied
 * item per option. Show checks what the list needs and resolves the template, BuildList creates
 * the click catcher, the list and its items, and Hide destroys them. Control comes back through
 * handles: an item's toggle calls SetValue and then Hide, and a click on the catcher calls Hide.
 * The handles list_, blocker_ and items_ describe the open list, and IsExpanded reads list_, so a
 * second Show does nothing until Hide has run.
 */
#include "platform/widgets/Dropdown.h"

#include <algorithm>
#include <map>
#include <typeinfo>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/ScrollRect.h"

namespace platform {
namespace {

// The full-canvas catcher behind an open list: a click on it closes the list.
class DropdownBlocker : public Component, public WidgetPointerHandler {
 public:
  // Looked up again on each click, so a click that finds no dropdown behind the handle does
  // nothing.
  Handle<Dropdown> owner;
  void OnPointerClick(const WidgetPointerEvent& event) override {
    if (event.button != 0) return;
    if (Dropdown* dropdown = owner.Get()) dropdown->Hide();
  }
};

// Copies a tree of interface objects with the widget components it knows (others are left
// out). References between copied components point at the copies; references out of the tree
// keep their targets.
class DropdownTreeCopy {
 public:
  // Works in three passes, because a component may refer to another that sits later in the tree:
  // objects first, then components, then references. Use a fresh instance for each tree: the
  // tables are not cleared, so a second call would add components to the first copy again.
  SceneObject& Copy(const SceneObject& from, SceneObject& parent) {
    SceneObject& root = CopyObjects(from, parent);
    for (const auto& [original, copy] : objects_) CopyComponents(*original, *copy);
    for (const auto& [original, copy] : components_) Relink(*original, *copy);
    return root;
  }
  // Null for an object that was not part of the copied tree, including a child skipped because it
  // was being destroyed.
  SceneObject* CopyOf(const SceneObject* original) const {
    auto it = objects_.find(original);
    return it == objects_.end() ? nullptr : it->second;
  }

 private:
  // Copies the object and its children recursively, without components. The root's own active flag
  // is not carried over, so the caller must set it; the flags of the children are.
  SceneObject& CopyObjects(const SceneObject& from, SceneObject& parent) {
    SceneObject& copy = parent.Graph().CreateObject(from.Name(), &parent);
    copy.SetTag(from.Tag());
    copy.SetLayer(from.Layer());
    copy.SetLocalPosition(from.LocalPosition());
    copy.SetLocalRotation(from.LocalRotation());
    copy.SetLocalScale(from.LocalScale());
    objects_[&from] = &copy;
    for (const SceneObject* child : from.Children()) {
      if (child->IsBeingDestroyed()) continue;
      SceneObject& childCopy = CopyObjects(*child, copy);
      if (!child->ActiveSelf()) childCopy.SetActive(false);
    }
    return copy;
  }

  template <typename T>
  static bool Is(const Component& c) {
    // Compares the exact type, not the base classes. An instance of a derived class is therefore
    // left out instead of being copied as its base with part of its state missing.
    return typeid(c) == typeid(T);
  }

  // The dim colour is not carried over: the copy starts at the neutral default, and its own
  // control sets it.
  static void CopyGraphic(const Graphic& from, Graphic& to) {
    to.color = from.color;
    to.raycastTarget = from.raycastTarget;
    to.tint = from.tint;
    to.SetEnabled(from.Enabled());
  }

  static void CopySelectable(const Selectable& from, Selectable& to) {
    to.interactable = from.interactable;
    to.transition = from.transition;
    to.colors = from.colors;
    to.sprites = from.sprites;
    // Still points into the original tree at this stage; Relink moves it to the copy.
    to.targetGraphic = from.targetGraphic;
  }

  static void CopyLayoutGroup(const LayoutGroup& from, LayoutGroup& to) {
    to.padding = from.padding;
    to.spacing = from.spacing;
    to.childAlignment = from.childAlignment;
    to.childControlWidth = from.childControlWidth;
    to.childControlHeight = from.childControlHeight;
    to.childForceExpandWidth = from.childForceExpandWidth;
    to.childForceExpandHeight = from.childForceExpandHeight;
  }

  // Adds to the copied object a counterpart of each component it recognises and records the pair
  // in components_. Handles are copied as they are, since their targets may not have been copied
  // yet.
  void CopyComponents(const SceneObject& from, SceneObject& to) {
    for (const auto& owned : from.Components()) {
      const Component& c = *owned;
      if (c.IsBeingDestroyed()) continue;
      Component* made = nullptr;
      if (Is<RectTransform>(c)) {
        const auto& r = static_cast<const RectTransform&>(c);
        // Of is also what a graphic's OnCreate uses to make sure of a rect transform, so both ends
        // meet at one component.
        RectTransform& copy = RectTransform::Of(to);
        copy.anchorMin = r.anchorMin;
        copy.anchorMax = r.anchorMax;
        copy.pivot = r.pivot;
        copy.anchoredPosition = r.anchoredPosition;
        copy.sizeDelta = r.sizeDelta;
        made = &copy;
      } else if (Is<Image>(c)) {
        const auto& i = static_cast<const Image&>(c);
        auto& copy = to.AddComponent<Image>();
        CopyGraphic(i, copy);
        copy.sprite = i.sprite;
        copy.type = i.type;
        copy.border = i.border;
        copy.pixelsPerUnit = i.pixelsPerUnit;
        copy.fillMethod = i.fillMethod;
        copy.fillOrigin = i.fillOrigin;
        copy.fillClockwise = i.fillClockwise;
        copy.fillAmount = i.fillAmount;
        copy.preserveAspect = i.preserveAspect;
        made = &copy;
      } else if (Is<TextWidget>(c)) {
        const auto& t = static_cast<const TextWidget&>(c);
        auto& copy = to.AddComponent<TextWidget>();
        CopyGraphic(t, copy);
        copy.font = t.font;
        copy.fontSize = t.fontSize;
        copy.alignment = t.alignment;
        copy.wrap = t.wrap;
        copy.richText = t.richText;
        copy.lineSpacing = t.lineSpacing;
        copy.SetText(t.Text());
        made = &copy;
      } else if (Is<Toggle>(c)) {
        const auto& t = static_cast<const Toggle&>(c);
        auto& copy = to.AddComponent<Toggle>();
        // The on state waits for Relink, when graphic and group are settled. Subscribers of
        // onValueChanged are not copied, so the copy starts without listeners.
        CopySelectable(t, copy);
        copy.graphic = t.graphic;
        copy.group = t.group;
        made = &copy;
      } else if (Is<Button>(c)) {
        auto& copy = to.AddComponent<Button>();
        CopySelectable(static_cast<const Button&>(c), copy);
        made = &copy;
      } else if (Is<ToggleGroup>(c)) {
        auto& copy = to.AddComponent<ToggleGroup>();
        copy.allowSwitchOff = static_cast<const ToggleGroup&>(c).allowSwitchOff;
        made = &copy;
      } else if (Is<ScrollRect>(c)) {
        const auto& s = static_cast<const ScrollRect&>(c);
        auto& copy = to.AddComponent<ScrollRect>();
        copy.content = s.content;
        copy.viewport = s.viewport;
        copy.horizontal = s.horizontal;
        copy.vertical = s.vertical;
        copy.movementType = s.movementType;
        copy.elasticity = s.elasticity;
        copy.inertia = s.inertia;
        copy.decelerationRate = s.decelerationRate;
        copy.scrollSensitivity = s.scrollSensitivity;
        made = &copy;
      } else if (Is<RectMask>(c)) {
        made = &to.AddComponent<RectMask>();
      } else if (Is<CanvasGroup>(c)) {
        const auto& g = static_cast<const CanvasGroup&>(c);
        auto& copy = to.AddComponent<CanvasGroup>();
        copy.alpha = g.alpha;
        copy.interactable = g.interactable;
        copy.blocksRaycasts = g.blocksRaycasts;
        made = &copy;
      } else if (Is<LayoutElement>(c)) {
        const auto& e = static_cast<const LayoutElement&>(c);
        auto& copy = to.AddComponent<LayoutElement>();
        copy.ignoreLayout = e.ignoreLayout;
        copy.minSize = e.minSize;
        copy.preferredSize = e.preferredSize;
        copy.flexibleSize = e.flexibleSize;
        made = &copy;
      } else if (Is<VerticalLayoutGroup>(c)) {
        auto& copy = to.AddComponent<VerticalLayoutGroup>();
        CopyLayoutGroup(static_cast<const LayoutGroup&>(c), copy);
        made = &copy;
      } else if (Is<HorizontalLayoutGroup>(c)) {
        auto& copy = to.AddComponent<HorizontalLayoutGroup>();
        CopyLayoutGroup(static_cast<const LayoutGroup&>(c), copy);
        made = &copy;
      } else if (Is<ContentSizeFitter>(c)) {
        const auto& f = static_cast<const ContentSizeFitter&>(c);
        auto& copy = to.AddComponent<ContentSizeFitter>();
        copy.horizontalFit = f.horizontalFit;
        copy.verticalFit = f.verticalFit;
        copy.atLeastParent = f.atLeastParent;
        made = &copy;
      }
      // A type that matched no branch leaves this null. It is not recorded either, so Map keeps a
      // reference to such a component pointing at the original.
      if (made) {
        if (made->Enabled() != c.Enabled()) made->SetEnabled(c.Enabled());
        components_.emplace_back(&c, made);
      }
    }
  }

  // Finds the copy that stands for a handle's target. A toggle whose graphic is a check mark
  // inside the tree gets the copied check mark; an empty handle or a target outside the tree comes
  // back unchanged. The cast is needed because the table holds base pointers.
  template <typename T>
  Handle<T> Map(const Handle<T>& original) const {
    T* target = original.Get();
    if (!target) return original;
    for (const auto& [from, copy] : components_) {
      if (from == target) return Handle<T>(dynamic_cast<T*>(copy));
    }
    return original;
  }

  // The branches are not exclusive: a Toggle is also a Selectable and passes through both.
  void Relink(const Component& original, Component& copy) {
    if (auto* selectable = dynamic_cast<Selectable*>(&copy)) {
      selectable->targetGraphic = Map(selectable->targetGraphic);
    }
    if (auto* toggle = dynamic_cast<Toggle*>(&copy)) {
      toggle->graphic = Map(toggle->graphic);
      toggle->group = Map(toggle->group);
      // Comes after the mapping, so that whatever the toggle does with its graphic or group
      // reaches the copies and not the template. False keeps it from notifying.
      toggle->SetIsOn(static_cast<const Toggle&>(original).IsOn(), false);
    }
    if (auto* scroll = dynamic_cast<ScrollRect*>(&copy)) {
      scroll->content = Map(scroll->content);
      scroll->viewport = Map(scroll->viewport);
    }
  }

  // Ordered by address, not by place in the tree, so components are copied in no particular order.
  // This is one more reason why relinking is a pass of its own.
  std::map<const SceneObject*, SceneObject*> objects_;
  std::vector<std::pair<const Component*, Component*>> components_;
};

// The outermost canvas above an object.
Canvas* DropdownRootCanvas(const SceneObject& object) {
  // The walk does not stop at the first canvas: each one found higher up replaces the last, so the
  // topmost wins. Null when there is none.
  Canvas* root = nullptr;
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (Canvas* canvas = o->GetComponent<Canvas>()) root = canvas;
  }
  return root;
}

}  // namespace

void Dropdown::SetValue(int value, bool notify) {
  // Kept at 0 or above, since clamp needs its upper bound not to be below its lower one. With
  // three options 7 becomes 2; with no options the value becomes 0.
  const int last = std::max(0, static_cast<int>(options.size()) - 1);
  value = std::clamp(value, 0, last);
  // An unchanged value leaves the caption alone too, so code that edits the options must call
  // RefreshShownValue itself.
  if (value == value_) return;
  // Stored and shown before the event goes out, so a listener that reads Value() sees the new
  // choice.
  value_ = value;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  // The options are public and may have shrunk since the value was set, so the index is checked
  // here again. Out of range, the caption is emptied and its image switched off.
  const DropdownOption* shown = value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[static_cast<size_t>(value_)] : nullptr;
  if (TextWidget* caption = captionText.Get()) caption->SetText(shown ? shown->text : std::string());
  if (Image* image = captionImage.Get()) {
    image->sprite = shown ? shown->image : Sprite{};
    // An enabled image without a texture would be drawn as a plain coloured rectangle.
    image->SetEnabled(image->sprite.texture != nullptr);
  }
}

void Dropdown::OnStart() {
  // A template assigned beforehand takes precedence over the child found by name.
  if (!templateRect) {
    if (SceneObject* found = Object().FindChild("Template")) templateRect = &RectTransform::Of(*found);
  }
  if (RectTransform* shape = templateRect.Get()) shape->Object().SetActive(false);
  RefreshShownValue();
}

// Does nothing when the list is already open or the dropdown is inactive or not interactable. The
// template, its item toggle and the canvas are checked before anything is created, so a failed
// call leaves no half-built list behind.
void Dropdown::Show() {
  if (IsExpanded() || !IsActiveAndEnabled() || !IsInteractable()) return;
  // Repeated from OnStart, so that opening does not depend on OnStart having found the template.
  if (!templateRect) {
    if (SceneObject* found = Object().FindChild("Template")) templateRect = &RectTransform::Of(*found);
  }
  RectTransform* shape = templateRect.Get();
  if (!shape) {
    log::Warning("Dropdown '{}' has no \"Template\": its list cannot open", Object().Name());
    return;
  }
  SceneObject* itemShape = shape->Object().FindDescendant("Item");
  // BuildList uses the item's toggle without a null check, so this test must come before it.
  if (!itemShape || !itemShape->GetComponent<Toggle>()) {
    log::Warning("Dropdown '{}' has no \"Item\" toggle in its template: its list cannot open", Object().Name());
    return;
  }
  Canvas* canvas = DropdownRootCanvas(Object());
  if (!canvas) {
    log::Warning("Dropdown '{}' is not on a canvas: its list cannot open", Object().Name());
    return;
  }
  SceneGraph& world = Object().Graph();
  {
    // The creation hooks of the copies run once the whole list exists.
    SceneGraph::Batch batch(world);
    BuildList(*shape, *itemShape, *canvas);
  }
  // Runs after the batch has closed. The selection moves to the chosen item only if the dropdown
  // itself held it; the size check covers an empty list and a value beyond the options.
  if (Engine::HasCurrent() && Engine::Current().Widgets().Selected() == &Object() && value_ < static_cast<int>(items_.size())) {
    Engine::Current().Widgets().SetSelected(items_[static_cast<size_t>(value_)].Get());
  }
}

// Expects what Show has verified: an item inside the template that carries a Toggle. Creates the
// blocker, then the list, then the items, and adjusts the list's height and position last, once
// the number of items is known.
void Dropdown::BuildList(RectTransform& shape, SceneObject& itemShape, Canvas& canvas) {
  SceneObject& layer = canvas.Object();
  SceneGraph& world = Object().Graph();
  // Where the template would be, on the canvas: the list goes there with its top-left corner.
  const platform::Rect placed = shape.CanvasRect();
  // Measured in the template's own units, while the rectangle above is in canvas units; their
  // ratio becomes the list's scale.
  const glm::vec2 shapeSize = shape.LocalRect().Size();
  const platform::Rect opener = RectTransform::Of(Object()).CanvasRect();

  // Made before the list, which has to lie in front of it to receive its own clicks.
  SceneObject& blocker = world.CreateObject("Blocker", &layer);
  RectTransform::Of(blocker).Stretch();
  // Invisible with a zero colour, but still a raycast target by default, which is what lets it
  // catch the click.
  blocker.AddComponent<Image>().color = Color(0.0f);
  blocker.AddComponent<DropdownBlocker>().owner = this;
  blocker_ = &blocker;

  DropdownTreeCopy listCopy;
  SceneObject& list = listCopy.Copy(shape.Object(), layer);
  list.SetName("Dropdown List");
  list.SetActive(true);
  list_ = &list;
  RectTransform& listRect = RectTransform::Of(list);
  glm::vec2 scale{1.0f};
  // Keeps the size the template would have on the canvas despite scaled parents. A template 160
  // wide in its own units that covers 80 on the canvas gives 0.5. An axis with no extent keeps 1,
  // which avoids a division by zero.
  for (int axis = 0; axis < 2; ++axis) {
    if (shapeSize[axis] > 0.0f && placed.Size()[axis] > 0.0f) scale[axis] = placed.Size()[axis] / shapeSize[axis];
  }
  list.SetLocalScale({scale, 1.0f});
  // With both anchors in the canvas's lower left corner and the pivot at the list's top left, the
  // anchored position is the list's top left corner in canvas coordinates, and sizeDelta is its
  // plain size.
  listRect.anchorMin = listRect.anchorMax = glm::vec2(0.0f);
  listRect.pivot = {0.0f, 1.0f};
  listRect.anchoredPosition = {placed.min.x, placed.max.y};
  listRect.sizeDelta = shapeSize;

  // One item per option, from the template's item.
  SceneObject* firstItem = listCopy.CopyOf(&itemShape);
  SceneObject* itemParent = firstItem->Parent();
  const float itemHeight = RectTransform::Of(*firstItem).LocalRect().Height();
  // A layout group on the parent positions the items itself; without one they are stacked by hand
  // below.
  const bool laidOut = itemParent->GetComponent<LayoutGroup>() != nullptr;
  // Captured by the item callbacks in place of a raw pointer, so that a callback can find out that
  // the dropdown is gone.
  const Handle<Dropdown> self(this);
  items_.clear();
  for (size_t i = 0; i < options.size(); ++i) {
    SceneObject* item = firstItem;
    if (i > 0) {
      DropdownTreeCopy itemCopy;
      // Taken from the template's item and not from the first copy, which by now carries the first
      // option's name, text and picture.
      item = &itemCopy.Copy(itemShape, *itemParent);
    }
    item->SetActive(true);
    item->SetName("Item " + std::to_string(i) + ": " + options[i].text);
    RectTransform& itemRect = RectTransform::Of(*item);
    // Y grows upwards, so later items go down: with a height of 20 the third item sits 40 below
    // the first.
    if (!laidOut) itemRect.anchoredPosition.y -= static_cast<float>(i) * itemHeight;
    if (SceneObject* label = item->FindDescendant("Item Label")) {
      if (auto* text = label->GetComponent<TextWidget>()) text->SetText(options[i].text);
    }
    if (SceneObject* picture = item->FindDescendant("Item Image")) {
      if (auto* image = picture->GetComponent<Image>()) {
        image->sprite = options[i].image;
        image->SetEnabled(options[i].image.texture != nullptr);
      }
    }
    auto* toggle = item->GetComponent<Toggle>();
    toggle->group = nullptr;  // every item answers a click, the chosen one too
    // Set silently and before subscribing, so that opening the list does not count as a choice.
    toggle->SetIsOn(static_cast<int>(i) == value_, false);
    // The new state is ignored on purpose of the design that any click chooses: clicking the
    // chosen item turns its toggle off, SetValue finds no change and does not notify, and the list
    // still closes.
    toggle->onValueChanged.Subscribe([self, i](bool) {
      if (Dropdown* dropdown = self.Get()) {
        dropdown->SetValue(static_cast<int>(i));
        dropdown->Hide();
      }
    });
    // Added in option order, which lets Show find the chosen item at index value_.
    items_.emplace_back(item);
  }
  // The copied item remains in the list as a hidden object, and items_ stays empty.
  if (options.empty()) firstItem->SetActive(false);

  // The content grows to hold the items; a list with room to spare shrinks to them.
  if (itemParent != &list && !laidOut && options.size() > 1) {
    RectTransform& content = RectTransform::Of(*itemParent);
    content.SetSizeWithCurrentAnchors(Axis::Vertical, content.Size().y + static_cast<float>(options.size() - 1) * itemHeight);
  }
  // Read after the growth above. If the content's parent is 150 high and the content 108, the list
  // gives up the spare 42.
  if (itemParent != &list && !laidOut && itemParent->Parent() != &list) {
    const float spare = RectTransform::Of(*itemParent->Parent()).Size().y - RectTransform::Of(*itemParent).Size().y;
    if (spare > 0.0f) listRect.sizeDelta.y -= spare;
  }
  // No room below the opener: open upwards.
  const float listHeight = listRect.sizeDelta.y * scale.y;
  // Opens upwards only if the list fits there, otherwise it stays below. With its top at 100 and a
  // height of 150 it would end at -50; above an opener whose top is at 130 it needs 280, so on a
  // canvas 600 high its top moves to 280 and its bottom rests on the opener.
  if (placed.max.y - listHeight < 0.0f && opener.max.y + listHeight <= canvas.Size().y) {
    listRect.anchoredPosition.y = opener.max.y + listHeight;
  }
}

// Can be called with no list open: empty handles are skipped. The items lie inside the list and go
// with it.
void Dropdown::Hide() {
  SceneGraph& world = Object().Graph();
  if (SceneObject* list = list_.Get()) world.Destroy(*list);
  if (SceneObject* blocker = blocker_.Get()) world.Destroy(*blocker);
  // Reset here so that IsExpanded turns false at once, whenever the destruction itself takes
  // effect.
  list_.Reset();
  blocker_.Reset();
  items_.clear();
}

std::vector<SceneObject*> Dropdown::Items() const {
  std::vector<SceneObject*> out;
  if (!IsExpanded()) return out;
  for (const ObjectHandle& item : items_) {
    // Items that no longer exist are skipped, so positions in the result match option indices only
    // while every item is alive.
    if (SceneObject* object = item.Get()) out.push_back(object);
  }
  return out;
}

void Dropdown::OnPointerClick(const WidgetPointerEvent& event) {
  if (event.button == 0) Show();
}

void Dropdown::OnSubmit() { Show(); }

void Dropdown::OnDisable() {
  // The list hangs under the root canvas and not under this object, so it would stay on screen if
  // it were not closed here.
  Hide();
  Selectable::OnDisable();
}

}  // namespace platform
