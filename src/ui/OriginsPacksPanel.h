#pragma once
// The collection menu's packs page: the collection's name and a numbered button per pack, each
// locked until the pack before it has a star. The buttons are made on the first showing and
// reused by later ones.
//
//   {"type": "OriginsPacksPanel", "SetButton": "UI/OriginMenu/PackButton", "Content": "Packs",
//    "CollectionName": "Title/Text"}
#include <functional>
#include <string>
#include <vector>

#include "board/AssetReference.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/TextWidget.h"

namespace Velonti::Mosaro {
class OriginsCollection;
class OriginsGameModeInfo;
}

namespace Velonti::Mosaro::UI {

class OriginsPackButton;

class OriginsPacksPanel : public platform::Component {
 public:
  static constexpr const char* kTypeName = "OriginsPacksPanel";

  using PackAction = std::function<void(OriginsGameModeInfo*)>;

  TemplateReference SetButton;
  platform::ObjectHandle Content;
  platform::Handle<platform::TextWidget> CollectionName;
  std::vector<platform::Handle<OriginsPackButton>> buttons;

  // Shows the collection's packs; the pack named lastPassedName shows its stars animated; an
  // unlocked pack's click runs the callback with it.
  void ShowContent(OriginsCollection& collection, const PackAction& callback, const std::string& lastPassedName);

 private:
  // Every button made so far: without click handlers, inactive, no stars.
  void clear();
  // Button i: the one made before, activated, or a new one.
  OriginsPackButton* buttonAt(size_t index);
};

}  // namespace Velonti::Mosaro::UI
