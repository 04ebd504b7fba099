#pragma once
// Application-wide configuration assets. Instance() loads the packaged asset named after the
// type ("GameModesController", ...) on first use, or makes an empty one with default values
// when there is none, and keeps it for the whole run.
#include "platform/content/AssetFields.h"
#include "platform/content/ConfigAsset.h"
#include "platform/content/Resources.h"

namespace Velonti::Mosaro {

template <typename T>
class AssetSingleton : public platform::ConfigAsset {
 public:
  // An asset with this flag replaces the stored instance when it is enabled.
  bool ForceSingleton = false;

  static T& Instance() {
    if (!instance) {
      auto& content = platform::Resources::Current();
      if (T* loaded = content.template Load<T>(T::kTypeName)) {
        if (!instance) instance = loaded;
      } else {
        auto& made = content.Adopt(std::string(T::kTypeName), std::make_unique<T>());
        instance = static_cast<T*>(&made);
      }
    }
    return *instance;
  }
  static void SetInstance(T* value) { instance = value; }
  static bool HasInstance() { return static_cast<bool>(instance); }

  void Read(const nlohmann::json& data) override { platform::fields::Read(data, "ForceSingleton", ForceSingleton); }

  void OnEnable() override {
    if (!instance || ForceSingleton) instance = static_cast<T*>(this);
  }

 private:
  static inline platform::Handle<T> instance;
};

}  // namespace Velonti::Mosaro
