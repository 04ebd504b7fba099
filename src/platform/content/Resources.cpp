/*
 * Resource paths are resolved to files below the content root or a mounted folder, and the objects
 * loaded from them are cached by path. Locate does the file lookup for all loaders. Text and bytes
 * are read afresh on each call, while assets, templates, textures, fonts and clips come from their
 * cache until forgetBelow drops the entry. Asset types and builders have to be registered before a
 * load that needs them.
 */
#include "platform/content/Resources.h"

#include <fstream>
#include <sstream>

#include "platform/content/MediaInfo.h"
#include "platform/scene/Engine.h"
#include "platform/storage/AtomicFile.h"

namespace platform {
namespace {

// Resource paths come from code and content: refuse anything that could leave the folder.
bool IsSafeRelative(std::string_view path) {
  // A backslash separates folders on Windows, and a zero byte would cut the path short in system
  // calls.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos) {
    return false;
  }
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // Whole parts are compared, so "a..b" passes and "a/../b" does not.
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::string StemOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  // A leading dot is part of the name: ".atlas" stays whole, while "Styles/Autumn.v2.json" gives
  // "Autumn.v2".
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

}  // namespace

Resources::Resources(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

Resources::~Resources() = default;

std::optional<std::filesystem::path> Resources::Locate(std::string_view path,
                                                       std::initializer_list<std::string_view> extensions) const {
  if (!IsSafeRelative(path)) {
    log::Warning("Resource path '{}' was refused", path);
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::path base = root_;
  std::string_view relative = path;
  for (const auto& [prefix, mount] : mounts_) {
    // The slash is required so that a mount at "Bundles/A" serves "Bundles/A/x" as "x" but does
    // not claim "Bundles/AB/x". After a match only the mounted folder is searched, without falling
    // back to the content root.
    if (path.size() > prefix.size() && path.starts_with(prefix) && path[prefix.size()] == '/') {
      base = mount.folder;
      relative = path.substr(prefix.size() + 1);
      break;
    }
  }
  // The first extension that names a regular file wins, so callers list them by preference; an
  // empty one takes the path as written.
  for (std::string_view ext : extensions) {
    std::filesystem::path candidate = base / (std::string(relative) + std::string(ext));
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

bool Resources::Exists(std::string_view path) const {
  // Other kinds need their full name: with only "a.png" on disk, "a" gives false and "a.png" gives
  // true.
  return Locate(path, {".json", ".xml", ".txt", ""}).has_value();
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
  auto file = Locate(path, {".txt", ".xml", ".json", ""});
  if (!file) return std::nullopt;
  return ReadFile(*file);
}

std::optional<std::string> Resources::LoadBytes(std::string_view file) const {
  auto found = Locate(file, {""});
  if (!found) return std::nullopt;
  return ReadFile(*found);
}

void Resources::RegisterAssetType(std::string typeName, AssetFactory factory) {
  assetTypes_[std::move(typeName)] = std::move(factory);
}

bool Resources::HasAssetType(std::string_view typeName) const { return assetTypes_.find(typeName) != assetTypes_.end(); }

ConfigAsset* Resources::LoadAsset(std::string_view path) {
  // A hit may be null: the path failed before, and is neither tried nor logged again until its
  // entry is forgotten or Adopt replaces it.
  if (auto it = assets_.find(path); it != assets_.end()) return it->second.get();
  // A failure is remembered as well: an asset is looked for once.
  auto& slot = assets_[std::string(path)];
  auto file = Locate(path, {".json"});
  if (!file) {
    log::Warning("Resource '{}' was not found", path);
    return nullptr;
  }
  auto text = ReadFile(*file);
  if (!text) {
    log::Error("Resource '{}' couldn't be read", path);
    return nullptr;
  }
  std::unique_ptr<ConfigAsset> asset = ReadAsset(path, *text);
  if (!asset) return nullptr;
  // Stored before OnEnable runs, so a load of the same path from inside that hook gets this asset
  // instead of null.
  slot = std::move(asset);
  slot->OnEnable();
  return slot.get();
}

// Only makes and fills the asset; caching it and calling OnEnable are left to the caller.
std::unique_ptr<ConfigAsset> Resources::ReadAsset(std::string_view path, std::string_view text) const {
  const nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
  if (data.is_discarded() || !data.is_object()) {
    log::Error("Resource '{}' is not a JSON object", path);
    return nullptr;
  }
  const auto type = data.find("type");
  if (type == data.end() || !type->is_string()) {
    log::Error("Resource '{}' has no \"type\" field", path);
    return nullptr;
  }
  const auto factory = assetTypes_.find(type->get<std::string>());
  if (factory == assetTypes_.end()) {
    log::Error("Resource '{}' has the unknown type '{}'", path, type->get<std::string>());
    return nullptr;
  }
  std::unique_ptr<ConfigAsset> asset = factory->second();
  // Named before Read, so the asset can use its name while reading its fields.
  asset->SetName(StemOf(path));
  // An exception from a subclass's Read costs only this asset: the half-filled object is destroyed
  // and the caller gets null.
  try {
    asset->Read(data);
  } catch (const std::exception& e) {
    log::Error("Resource '{}' couldn't be read: {}", path, e.what());
    return nullptr;
  }
  return asset;
}

// Takes ownership of an asset made elsewhere. Whatever the path held before is destroyed, so
// pointers to it become invalid.
ConfigAsset& Resources::Adopt(std::string path, std::unique_ptr<ConfigAsset> asset) {
  // A name already set is kept. This has to come before the path is moved into the cache key.
  if (asset->Name().empty()) asset->SetName(StemOf(path));
  auto& slot = assets_[std::move(path)];
  slot = std::move(asset);
  slot->OnEnable();
  return *slot;
}

void Resources::Mount(std::string prefix, std::filesystem::path folder, uint64_t identity) {
  // Entries cached below the prefix, remembered failures included, would otherwise hide the files
  // of the new folder.
  forgetBelow(prefix);
  mounts_[std::move(prefix)] = MountPoint{std::move(folder), identity};
}

void Resources::Unmount(std::string_view prefix) {
  forgetBelow(prefix);
  if (auto it = mounts_.find(prefix); it != mounts_.end()) mounts_.erase(it);
}

std::optional<uint64_t> Resources::MountedIdentity(std::string_view prefix) const {
  const auto it = mounts_.find(prefix);
  if (it == mounts_.end()) return std::nullopt;
  return it->second.identity;
}

// Assets and templates are owned by their cache and are destroyed here, so raw pointers to them
// become invalid. Textures, clips and fonts are shared, and live on while someone holds them.
void Resources::forgetBelow(std::string_view prefix) {
  const std::string below = std::string(prefix) + "/";
  auto forget = [&below](auto& cache) {
    // Keys with a common start are adjacent in a sorted cache, so the loop can stop at the first
    // one that differs. The slash at the end of `below` leaves "Bundles/AB/x" alone when
    // "Bundles/A" is forgotten.
    for (auto it = cache.lower_bound(below); it != cache.end() && it->first.starts_with(below);) it = cache.erase(it);
  };
  forget(assets_);
  forget(templates_);
  forget(textures_);
  forget(clips_);
  forget(fontsByPath_);
}

void Resources::RegisterBuilder(std::string name, ObjectTemplate::Builder builder) {
  builders_[std::move(name)] = std::move(builder);
}

bool Resources::HasBuilder(std::string_view name) const { return builders_.find(name) != builders_.end(); }

// A JSON file of type "ObjectTemplate" comes first; without one, the path itself is taken as a
// builder's name and the layout is an empty object. A failure is not remembered here, so a builder
// registered later is found by the next call.
const ObjectTemplate* Resources::LoadTemplate(std::string_view path) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
  std::unique_ptr<ObjectTemplate> made;
  if (auto file = Locate(path, {".json"})) {
    auto text = ReadFile(*file);
    const nlohmann::json layout = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    const bool isTemplate = layout.is_object() && layout.value("type", "") == "ObjectTemplate";
    if (isTemplate) {
      const std::string builder = layout.value("builder", "");
      if (auto b = builders_.find(builder); b != builders_.end()) {
        made = std::make_unique<ObjectTemplate>(StemOf(path), b->second, layout);
      } else {
        // A layout that names an unknown builder ends the search, even if a builder is registered
        // under the path.
        log::Error("Template '{}' names the unknown builder '{}'", path, builder);
        return nullptr;
      }
    }
  }
  if (!made) {
    auto b = builders_.find(path);
    if (b == builders_.end()) {
      log::Error("Template '{}' was not found", path);
      return nullptr;
    }
    made = std::make_unique<ObjectTemplate>(StemOf(path), b->second);
  }
  auto& slot = templates_[std::string(path)];
  slot = std::move(made);
  return slot.get();
}

std::shared_ptr<const Texture> Resources::LoadTexture(std::string_view path) {
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  // Made before the lookup, so each failure below leaves a null behind and is logged once.
  auto& slot = textures_[std::string(path)];
  auto file = Locate(path, {".png", ""});
  if (!file) {
    log::Warning("Texture '{}' was not found", path);
    return nullptr;
  }
  auto bytes = ReadFile(*file);
  // Only the size is read from the bytes; the texture receives that and the file's path.
  const auto size = bytes ? ImageSize(*bytes) : std::nullopt;
  if (!size) {
    log::Error("Texture '{}' is not a picture", path);
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(StemOf(path), size->first, size->second);
  texture->SetPath(file->string());
  slot = texture;
  return slot;
}

std::shared_ptr<Font> Resources::LoadFont(std::string_view path) {
  if (auto it = fontsByPath_.find(path); it != fontsByPath_.end()) return it->second;
  auto& slot = fontsByPath_[std::string(path)];
  auto file = Locate(path, {".ttf", ""});
  if (!file) {
    log::Error("Font '{}' was not found in the content", path);
    return nullptr;
  }
  std::error_code ec;
  // Paths such as "a/x" and "a/x.ttf" can lead to one file. The canonical path is the key of
  // fontsByFile_, so both share a single Font and the file is loaded once.
  std::filesystem::path canonical = std::filesystem::weakly_canonical(*file, ec);
  if (ec) canonical = *file;
  auto [known, added] = fontsByFile_.try_emplace(canonical);
  if (added) known->second = Font::Load(canonical);  // says why when it cannot be read
  slot = known->second;
  return slot;
}

AudioClipPtr Resources::LoadAudioClip(std::string_view path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  auto& slot = clips_[std::string(path)];
  auto file = Locate(path, {".wav", ".ogg", ""});
  if (!file) {
    log::Warning("Sound '{}' was not found", path);
    return nullptr;
  }
  auto bytes = ReadFile(*file);
  // Unlike a texture without a size, a sound whose length cannot be read still becomes a clip,
  // with length 0.
  auto clip = std::make_shared<AudioClip>(StemOf(path), bytes ? SoundLength(*bytes).value_or(0.0f) : 0.0f);
  clip->SetPath(file->string());
  slot = clip;
  return slot;
}

Resources& Resources::Current() { return Engine::Current().Content(); }

}  // namespace platform
