#pragma once
// The configuration asset types of the modes, known to the content service by their class
// name, and the mode configuration classes by name (title records name the configuration class
// a save belongs to, "Velonti.Mosaro.OriginsGameModeInfo").
#include <functional>
#include <type_traits>
#include <string_view>

#include "platform/content/Resources.h"

namespace Velonti::Mosaro {

class BasicGameModeInfo;

// Registers the clip sets and the mode configurations with the content service, and the mode
// configuration classes with the class lookup below. Registering twice changes nothing.
void RegisterModeAssetTypes(platform::Resources& content);

// A mode configuration class by name: the type name of its "type" field ("PlainGameModeInfo")
// or the namespace-qualified class name ("Velonti.Mosaro.PlainGameModeInfo").
using ModeInfoClassTest = std::function<bool(const BasicGameModeInfo&)>;
// Makes a configuration class known by name, with the test of whether a configuration is of it
// (subclasses included).
void RegisterModeInfoClass(std::string_view typeName, ModeInfoClassTest test);
template <typename T>
void RegisterModeInfoClass() {
  RegisterModeInfoClass(T::kTypeName, [](const BasicGameModeInfo& info) {
    if constexpr (std::is_same_v<T, BasicGameModeInfo>) {
      return true;
    } else {
      return dynamic_cast<const T*>(&info) != nullptr;
    }
  });
}
// The test of a class name; empty when no such mode configuration class is registered with both
// the class lookup and the content service.
ModeInfoClassTest FindModeInfoClass(std::string_view className);

}  // namespace Velonti::Mosaro
