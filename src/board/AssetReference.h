#pragma once
// References from one asset to other resources. In JSON a reference is a string holding a
// resource path; it is resolved through the content service the first time it is needed and
// then kept. Code may also point a reference at its target directly.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/content/ObjectTemplate.h"
#include "platform/content/Resources.h"
#include "platform/render/Material.h"
#include "platform/scene/Handle.h"

namespace Velonti::Mosaro {

// Makes sure the board's configuration asset types are known to the content service (styles
// name their class in their "type" field, so a reference to a TileStyle may find a subclass).
void RegisterBoardAssetTypes(platform::Resources& content);

// A configuration asset by path.
template <typename T>
class AssetReference {
 public:
  AssetReference() = default;
  AssetReference(T* asset) { Set(asset); }  // NOLINT: a reference is made from its target

  T* Get() const {
    if (!resolved_) {
      resolved_ = true;
      if (!path_.empty()) {
        auto& content = platform::Resources::Current();
        RegisterBoardAssetTypes(content);
        asset_ = content.template Load<T>(path_);
      }
    }
    return asset_.Get();
  }
  explicit operator bool() const { return Get() != nullptr; }

  void Set(T* asset) {
    asset_ = asset;
    resolved_ = true;
  }
  const std::string& Path() const { return path_; }
  void SetPath(std::string path) {
    path_ = std::move(path);
    asset_.Reset();
    resolved_ = false;
  }

 private:
  std::string path_;
  mutable platform::Handle<T> asset_;
  mutable bool resolved_ = true;  // nothing to resolve until a path is given
};

// An object template by path (a registered builder or a JSON layout).
class TemplateReference {
 public:
  TemplateReference() = default;
  TemplateReference(const platform::ObjectTemplate* objectTemplate) { Set(objectTemplate); }  // NOLINT

  const platform::ObjectTemplate* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  void Set(const platform::ObjectTemplate* objectTemplate);
  const std::string& Path() const { return path_; }
  void SetPath(std::string path);

 private:
  std::string path_;
  mutable platform::Handle<const platform::ObjectTemplate> template_;
  mutable bool resolved_ = true;
};

// A texture by path.
class TextureReference {
 public:
  TextureReference() = default;
  TextureReference(std::shared_ptr<const platform::Texture> texture) { Set(std::move(texture)); }  // NOLINT

  std::shared_ptr<const platform::Texture> Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  void Set(std::shared_ptr<const platform::Texture> texture);
  const std::string& Path() const { return path_; }
  void SetPath(std::string path);

 private:
  std::string path_;
  mutable std::shared_ptr<const platform::Texture> texture_;
  mutable bool resolved_ = true;
};

// A sound clip by path.
class ClipReference {
 public:
  ClipReference() = default;
  ClipReference(platform::AudioClipPtr clip) { Set(std::move(clip)); }  // NOLINT

  platform::AudioClipPtr Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  void Set(platform::AudioClipPtr clip);
  const std::string& Path() const { return path_; }
  void SetPath(std::string path);

 private:
  std::string path_;
  mutable platform::AudioClipPtr clip_;
  mutable bool resolved_ = true;
};

// Reads data[key] as a resource path into the reference. A value that is not a string is
// logged and leaves the reference as it was. Returns whether a path was read.
template <typename Reference>
bool ReadReference(const nlohmann::json& data, std::string_view key, Reference& reference) {
  if (!data.is_object()) return false;
  const auto it = data.find(key);
  if (it == data.end() || it->is_null()) return false;
  if (!it->is_string()) {
    platform::log::Warning("Field '{}' should hold a resource path ({}); keeping its default", key, it->type_name());
    return false;
  }
  reference.SetPath(it->template get<std::string>());
  return true;
}

// Reads data[key] as a list of resource paths; entries that are not strings are logged and left out.
template <typename Reference>
bool ReadReferenceList(const nlohmann::json& data, std::string_view key, std::vector<Reference>& references) {
  if (!data.is_object()) return false;
  const auto it = data.find(key);
  if (it == data.end() || it->is_null()) return false;
  if (!it->is_array()) {
    platform::log::Warning("Field '{}' should hold a list of resource paths ({}); keeping its default", key,
                           it->type_name());
    return false;
  }
  references.clear();
  for (const auto& item : *it) {
    if (!item.is_string()) {
      platform::log::Warning("Field '{}' holds an entry that is not a resource path ({}); left out", key,
                             item.type_name());
      continue;
    }
    Reference reference;
    reference.SetPath(item.template get<std::string>());
    references.push_back(std::move(reference));
  }
  return true;
}

}  // namespace Velonti::Mosaro
