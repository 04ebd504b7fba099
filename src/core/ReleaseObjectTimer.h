#pragma once
// Gives its pooled object back to the pool after ReleaseTime seconds, every time the object
// becomes active.
#include "platform/content/ObjectTemplate.h"
#include "platform/scene/Component.h"

namespace Velonti::Mosaro {

class ReleaseObjectTimer : public platform::Component {
 public:
  static constexpr const char* kTypeName = "ReleaseObjectTimer";

  float ReleaseTime = 2.0f;
  // The template of the object's pool, set by the pool when it makes the object.
  const platform::ObjectTemplate* Template = nullptr;

  void OnEnable() override;

 private:
  platform::Routine ReleaseLater();
};

}  // namespace Velonti::Mosaro
