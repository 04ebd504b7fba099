#pragma once
// The main menu's input manager: the back key and Tab of the base, nothing more.
#include "board/BaseInputManager.h"

namespace Velonti::Mosaro {

class MainMenuInputManager : public InputManagerOf<MainMenuInputManager> {
 public:
  static constexpr const char* kTypeName = "MainMenuInputManager";
};

}  // namespace Velonti::Mosaro
