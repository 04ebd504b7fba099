#pragma once
// A collection's card on the collection menu's collections page: its cover picture, its name and
// the stars earned on its packs out of the stars possible ("PuzzlesClearedXofY").
//
//   {"type": "OriginsCollectionButton", "collectionImage": "Cover", "collectionProgressText": "Progress"}
// "button" and "buttonText" may be given too; they default to the button on the object and the
// first text among its children.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/TextWidget.h"

namespace Velonti::Mosaro {
class OriginsCollection;
}

namespace Velonti::Mosaro::UI {

// Shows the localized string of a key, formatted with the parameters ({0}, {1} ...). A localized
// text widget keeps the key (and follows language changes); a plain one gets the text.
void ShowLocalizedText(platform::TextWidget* text, const std::string& key, std::vector<std::string> parameters = {});

class OriginsCollectionButton : public platform::Component {
 public:
  static constexpr const char* kTypeName = "OriginsCollectionButton";

  platform::Handle<OriginsCollection> Collection;
  platform::Handle<platform::Button> button;
  platform::Handle<platform::TextWidget> buttonText;
  platform::Handle<platform::Image> collectionImage;
  platform::Handle<platform::TextWidget> collectionProgressText;

  // Fills in the button and the text when the layout named none.
  void OnCreate() override;
  // Shows the collection (picture, name, stars earned of 3 x packs) and runs the action with it
  // when clicked.
  void Setup(OriginsCollection& collection, std::function<void(OriginsCollection*)> onClick);

  // The stars earned on the collection's packs, and the stars possible (3 per pack).
  static int StarsEarned(const OriginsCollection& collection);
  static int StarsPossible(const OriginsCollection& collection);

 private:
  // The button on the object and the first text among its children, where none was given.
  void findDefaults();
};

}  // namespace Velonti::Mosaro::UI
