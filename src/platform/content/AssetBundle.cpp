/*
 * A zip archive becomes an AssetBundle held in memory, which is then written to disk and mounted
 * as a resource folder. Open does the checking and gives either a complete bundle or none. Mount
 * skips the work when a bundle of the same identity is already mounted. LoadAll reads through the
 * resource system, so it has to come after Mount.
 */
#include "platform/content/AssetBundle.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>

#include "platform/base/Log.h"
#include "platform/content/MediaInfo.h"
#include "platform/content/Resources.h"
#include "platform/net/ContentHost.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/ZipArchive.h"

namespace platform {
namespace {

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// The file's path without its extension: the resource path it answers to.
std::string WithoutExtension(std::string_view path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: "a.b/c" stays whole, while "textures/a.png"
  // becomes "textures/a".
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string(path);
  return std::string(path.substr(0, dot));
}

bool IsPng(std::string_view bytes) {
  static constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
  // ImageSize alone would also accept a JPEG, so the PNG signature is required as well. Neither
  // test decodes the pixels.
  return bytes.starts_with(kSignature) && ImageSize(bytes).has_value();
}

// Every string in a JSON value that names a resource of a bundle must be one of this bundle's
// files. Nesting deeper than any asset needs is refused too.
constexpr int kMaxJsonDepth = 64;

// Walks the value depth first and stops at the first bad string, which it leaves in `bad`. Only
// the values of an object are looked at, not its keys.
bool CheckReferences(const nlohmann::json& value, std::string_view ownPrefix, const std::set<std::string>& resources,
                     std::string* bad, int depth = 0) {
  if (depth > kMaxJsonDepth) {
    *bad = "(nesting deeper than " + std::to_string(kMaxJsonDepth) + ")";
    return false;
  }
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    const std::string bundles = std::string(AssetBundle::kMountFolder) + "/";
    // Strings outside the mount folder are not references to a bundle and pass. For the bundle
    // Autumn, "Bundles/Autumn/textures/a" is looked up as "textures/a", while "Bundles/Other/x"
    // fails on the prefix.
    if (!text.starts_with(bundles)) return true;
    if (text.starts_with(ownPrefix) && resources.contains(text.substr(ownPrefix.size()))) return true;
    *bad = text;
    return false;
  }
  if (value.is_array() || value.is_object()) {
    for (const auto& item : value) {
      if (!CheckReferences(item, ownPrefix, resources, bad, depth + 1)) return false;
    }
  }
  return true;
}

// Takes the running hash, so several pieces can be chained into one value.
uint64_t Fnv(uint64_t hash, std::string_view text) {
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

std::unique_ptr<AssetBundle> AssetBundle::Open(std::string_view name, std::string_view bytes, std::string* error,
                                               const AssetBundleLimits& limits) {
  std::unique_ptr<AssetBundle> bundle(new AssetBundle());
  bundle->name_ = std::string(name);
  std::string why;
  auto archive = ZipArchive::Open(bytes, &why, limits.maxFiles * 4 + 16);
  if (!archive) {
    Fail(error, why);
    return nullptr;
  }
  auto manifestText = archive->Read(kManifestName, limits.maxManifestBytes, &why);
  if (!manifestText) {
    Fail(error, "no readable manifest: " + why);
    return nullptr;
  }
  // With false as the last argument, broken text gives a discarded value instead of an exception.
  const auto manifest = nlohmann::json::parse(*manifestText, nullptr, false);
  if (manifest.is_discarded() || !manifest.is_object()) {
    Fail(error, "the manifest is not a JSON object");
    return nullptr;
  }
  const auto nameField = manifest.find("name");
  if (nameField == manifest.end() || !nameField->is_string() || nameField->get_ref<const std::string&>() != name) {
    Fail(error, "the manifest does not name the bundle '" + std::string(name) + "'");
    return nullptr;
  }
  const auto files = manifest.find("files");
  const auto assets = manifest.find("assets");
  if (files == manifest.end() || !files->is_array() || assets == manifest.end() || !assets->is_array()) {
    Fail(error, "the manifest has no \"files\" and \"assets\" lists");
    return nullptr;
  }
  if (files->size() > limits.maxFiles) {
    Fail(error, "the manifest lists " + std::to_string(files->size()) + " files, more than " + std::to_string(limits.maxFiles));
    return nullptr;
  }
  uint64_t total = 0;
  std::set<std::string> resourcePaths;
  for (const auto& file : *files) {
    // An entry that is not an object gets end() for both, and the test below asks is_object()
    // first, so neither is dereferenced.
    const auto path = file.is_object() ? file.find("path") : file.end();
    const auto size = file.is_object() ? file.find("size") : file.end();
    if (!file.is_object() || path == file.end() || !path->is_string() || size == file.end() || !size->is_number_unsigned()) {
      Fail(error, "a file of the manifest is not {\"path\": text, \"size\": count}");
      return nullptr;
    }
    const std::string& filePath = path->get_ref<const std::string&>();
    const uint64_t fileSize = size->get<uint64_t>();
    // The manifest's own name is refused too, so files_ never holds an entry for it.
    if (!ContentHost::IsSafePath(filePath) || filePath == kManifestName) {
      Fail(error, "the file path '" + filePath + "' is not allowed");
      return nullptr;
    }
    if (bundle->files_.contains(filePath)) {
      Fail(error, "the file '" + filePath + "' is listed twice");
      return nullptr;
    }
    // The single size is tested first, so with the default limits a huge listed size cannot wrap
    // the sum. Two files of 8 MiB just pass; one more byte is refused.
    if (fileSize > limits.maxFileBytes || total + fileSize > limits.maxTotalBytes) {
      Fail(error, "the file '" + filePath + "' makes the bundle larger than allowed");
      return nullptr;
    }
    const ZipArchive::Entry* entry = archive->Find(filePath);
    if (!entry) {
      Fail(error, "the file '" + filePath + "' is not in the archive");
      return nullptr;
    }
    // The limits were applied to the listed size, so the archive's entry has to agree with it
    // before its data is read.
    if (entry->size != fileSize) {
      Fail(error, "the file '" + filePath + "' holds " + std::to_string(entry->size) + " bytes, not " + std::to_string(fileSize));
      return nullptr;
    }
    auto data = archive->Read(filePath, fileSize, &why);
    if (!data) {
      Fail(error, why);
      return nullptr;
    }
    total += fileSize;
    const bool json = filePath.ends_with(".json");
    // Anything that is not ".json" has to be a ".png" that passes IsPng, so other extensions fail
    // here. accept() comes first because this form of parse() throws on broken text.
    if (json ? !nlohmann::json::accept(*data) || !nlohmann::json::parse(*data).is_object()
             : !(filePath.ends_with(".png") && IsPng(*data))) {
      Fail(error, "the file '" + filePath + "' is not what its name says");
      return nullptr;
    }
    // Both spellings are entered, so a JSON file may refer to "textures/a" or "textures/a.png".
    resourcePaths.insert(WithoutExtension(filePath));
    resourcePaths.insert(filePath);
    bundle->files_.emplace(filePath, std::move(*data));
  }
  for (const auto& asset : *assets) {
    // Assets are listed without their extension: "Styles/AutumnStyleSet" needs
    // "Styles/AutumnStyleSet.json" among the files. LoadAll relies on this when it calls
    // files_.at().
    if (!asset.is_string() || !bundle->files_.contains(asset.get<std::string>() + ".json")) {
      Fail(error, "an asset of the manifest is not one of its JSON files: " + asset.dump());
      return nullptr;
    }
    bundle->assets_.push_back(asset.get<std::string>());
  }
  const std::string ownPrefix = bundle->MountPath() + "/";
  // References wait until every file is known, since a JSON file may refer to one listed after it.
  for (const auto& [filePath, data] : bundle->files_) {
    if (!filePath.ends_with(".json")) continue;
    std::string bad;
    if (!CheckReferences(nlohmann::json::parse(data), ownPrefix, resourcePaths, &bad)) {
      Fail(error, "the file '" + filePath + "' refers to '" + bad + "', which the bundle does not hold");
      return nullptr;
    }
  }
  return bundle;
}

std::string AssetBundle::MountPath() const { return std::string(kMountFolder) + "/" + name_; }

std::vector<std::string> AssetBundle::AssetPaths() const {
  std::vector<std::string> paths;
  for (const std::string& asset : assets_) paths.push_back(MountPath() + "/" + asset);
  return paths;
}

// The zero byte after each piece keeps the asset names "ab", "c" apart from "a", "bc". files_ is
// sorted by path, so the order of files in the manifest does not change the result, but the order
// of assets does.
uint64_t AssetBundle::Identity() const {
  uint64_t hash = 1469598103934665603ull;
  for (const auto& [path, data] : files_) {
    hash = Fnv(hash, path);
    // The length is given because a view made from the plain literal would stop at the zero byte
    // and be empty.
    hash = Fnv(hash, std::string_view("\0", 1));
    hash = Fnv(hash, data);
    hash = Fnv(hash, std::string_view("\0", 1));
  }
  for (const std::string& asset : assets_) hash = Fnv(Fnv(hash, asset), std::string_view("\0", 1));
  return hash;
}

bool AssetBundle::Mount(Resources& resources, const DataFolder& data, std::string_view folder) const {
  const std::string prefix = MountPath();
  const uint64_t identity = Identity();
  // With nothing mounted the optional is empty, which equals no identity.
  if (resources.MountedIdentity(prefix) == identity) return true;
  // Unmounting comes before the folder is touched, so a failed write leaves nothing mounted rather
  // than half a bundle. It also destroys the old bundle's loaded assets and templates, so pointers
  // from an earlier LoadAll end here.
  resources.Unmount(prefix);
  const std::string relative = std::string(folder) + "/" + name_;
  const auto root = data.Resolve(relative);
  if (!root) return false;
  std::error_code ec;
  // Clears the folder so that files the new bundle lacks do not linger; with ec a missing folder
  // does not throw.
  std::filesystem::remove_all(*root, ec);
  for (const auto& [path, bytes] : files_) {
    if (!data.Write(relative + "/" + path, bytes)) {
      log::Error("Bundle '{}': the file '{}' could not be written", name_, path);
      return false;
    }
  }
  resources.Mount(prefix, *root, identity);
  return true;
}

// The pointers returned stay owned by the resources and last only until the mount is replaced or
// removed.
AssetBundleContents AssetBundle::LoadAll(Resources& resources) const {
  AssetBundleContents contents;
  for (const std::string& asset : assets_) {
    const std::string path = MountPath() + "/" + asset;
    // The copy in memory only decides which loader to use; the loader then finds the file through
    // the mount.
    const auto layout = nlohmann::json::parse(files_.at(asset + ".json"), nullptr, false);
    if (layout.is_object() && layout.value("type", "") == "ObjectTemplate") {
      if (const ObjectTemplate* made = resources.LoadTemplate(path)) {
        contents.templates.push_back(made);
        continue;
      }
    } else if (ConfigAsset* loaded = resources.LoadAsset(path)) {
      contents.assets.push_back(loaded);
      continue;
    }
    // Reached when the chosen loader gave null. The loop goes on, so the remaining assets still
    // get their turn.
    contents.failed.push_back(path);
  }
  return contents;
}

}  // namespace platform
