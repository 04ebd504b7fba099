#pragma once
// "You win!" over the board: a second later the fireworks go off at the scene's origin, three
// seconds after that the text goes, and three more seconds later the label itself.
#include "board/AssetReference.h"
#include "platform/scene/Component.h"
#include "platform/widgets/TextWidget.h"

namespace Velonti::Mosaro::UI {

class CongratulationsLabel : public platform::Component {
 public:
  static constexpr const char* kTypeName = "CongratulationsLabel";
  static constexpr float kFireworksDelay = 1.0f;
  static constexpr float kTextTime = 3.0f;
  static constexpr float kLingerTime = 3.0f;

  platform::Handle<platform::TextWidget> _titleText;  // on its own object
  TemplateReference ParticlesTemplate;                // the fireworks, from the label's data

  void OnCreate() override;
  void OnStart() override;

 private:
  platform::Routine Celebrate();
};

}  // namespace Velonti::Mosaro::UI
