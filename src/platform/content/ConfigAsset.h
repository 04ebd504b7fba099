#pragma once
// Configuration assets: data objects packaged with the game as JSON files under content/,
// {"type": "ClassName", ...fields}. A field left out keeps the default of a new asset.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "platform/scene/Handle.h"

namespace platform {

class ConfigAsset : public Tracked {
 public:
  ~ConfigAsset() override = default;

  // The file name without extension.
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Reads the fields of the asset from its JSON object. Subclasses call their base first.
  virtual void Read(const nlohmann::json& /*data*/) {}
  // Called once the asset has been loaded (or created empty) by the content service.
  virtual void OnEnable() {}

 private:
  std::string name_;
};

template <typename T>
using AssetHandle = Handle<T>;

}  // namespace platform
