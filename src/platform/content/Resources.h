#pragma once
// Resources by path under the content folder: text resources, configuration assets (JSON with a
// "type" field, built through a type registry, loaded once and kept) and object templates
// (registered builders, optionally with a JSON layout). Paths have no extension and use '/'.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/content/ConfigAsset.h"
#include "platform/content/ObjectTemplate.h"

namespace platform {

class Resources {
 public:
  using AssetFactory = std::function<std::unique_ptr<ConfigAsset>()>;

  explicit Resources(std::filesystem::path contentRoot);
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  const std::filesystem::path& ContentRoot() const { return root_; }

  // The file of a resource path: the first of path + ".json", ".xml", ".txt" or the path itself
  // that exists. None for paths that would leave the content folder.
  std::optional<std::filesystem::path> Locate(std::string_view path, std::initializer_list<std::string_view> extensions) const;
  bool Exists(std::string_view path) const;
  // A text resource (.txt, .xml, .json, or a file of exactly that name).
  std::optional<std::string> LoadText(std::string_view path) const;
  // A binary resource of exactly that relative file name ("textures/atlas.png").
  std::optional<std::string> LoadBytes(std::string_view file) const;

  // A PNG texture ("textures/atlas" finds textures/atlas.png), loaded once; none (logged) when
  // missing or not a picture.
  std::shared_ptr<const Texture> LoadTexture(std::string_view path);
  // A WAV or OGG sound clip, loaded once; none (logged) when missing.
  AudioClipPtr LoadAudioClip(std::string_view path);
  // A TTF font ("fonts/DejaVuSans" finds fonts/DejaVuSans.ttf), loaded once per file, so that
  // everything drawing with it shares one glyph atlas; none (logged once) when it is missing or
  // unreadable.
  std::shared_ptr<Font> LoadFont(std::string_view path);

  // Configuration asset types by the name of their "type" field.
  void RegisterAssetType(std::string typeName, AssetFactory factory);
  template <typename T>
  void RegisterAssetType() {
    RegisterAssetType(std::string(T::kTypeName), [] { return std::make_unique<T>(); });
  }
  bool HasAssetType(std::string_view typeName) const;

  // The asset at a path, loaded once and kept; none (logged) when it is missing, malformed or
  // of another type. T's own type is known without registering it.
  template <typename T>
  T* Load(std::string_view path) {
    if (!HasAssetType(T::kTypeName)) RegisterAssetType<T>();
    ConfigAsset* asset = LoadAsset(path);
    if (!asset) return nullptr;
    T* typed = dynamic_cast<T*>(asset);
    if (!typed) log::Error("Resource '{}' is not a {}", path, T::kTypeName);
    return typed;
  }
  ConfigAsset* LoadAsset(std::string_view path);
  // An asset read from the text of its file (named by its resource path), neither kept nor
  // enabled; none (logged) when the text is not an object of a registered type.
  std::unique_ptr<ConfigAsset> ReadAsset(std::string_view path, std::string_view text) const;
  // Keeps an asset made by code under a path (for example an empty one in place of a missing one).
  ConfigAsset& Adopt(std::string path, std::unique_ptr<ConfigAsset> asset);

  // Mounted folders (downloaded bundles): resources below the prefix ("Bundles/Autumn") are
  // looked for in the folder instead of the content folder. A later mount of the same prefix
  // replaces the earlier one; mounting or unmounting forgets what was loaded from below the
  // prefix. `identity` tells mounts of the same prefix apart (see MountedIdentity).
  void Mount(std::string prefix, std::filesystem::path folder, uint64_t identity = 0);
  void Unmount(std::string_view prefix);
  // The identity the prefix is mounted with; none when it is not mounted.
  std::optional<uint64_t> MountedIdentity(std::string_view prefix) const;

  // Object templates.
  void RegisterBuilder(std::string name, ObjectTemplate::Builder builder);
  bool HasBuilder(std::string_view name) const;
  // A template by path: a JSON layout {"type": "ObjectTemplate", "builder": NAME, ...} at the
  // path, or else a builder registered under the path itself. None (logged) when neither exists.
  const ObjectTemplate* LoadTemplate(std::string_view path);

  // The content service of the current engine.
  static Resources& Current();

 private:
  struct MountPoint {
    std::filesystem::path folder;
    uint64_t identity = 0;
  };
  void forgetBelow(std::string_view prefix);

  std::filesystem::path root_;
  std::map<std::string, MountPoint, std::less<>> mounts_;
  std::map<std::string, AssetFactory, std::less<>> assetTypes_;
  std::map<std::string, std::unique_ptr<ConfigAsset>, std::less<>> assets_;
  std::map<std::string, ObjectTemplate::Builder, std::less<>> builders_;
  std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>> templates_;
  std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures_;
  std::map<std::string, AudioClipPtr, std::less<>> clips_;
  std::map<std::string, std::shared_ptr<Font>, std::less<>> fontsByPath_;
  std::map<std::filesystem::path, std::shared_ptr<Font>> fontsByFile_;
};

}  // namespace platform
