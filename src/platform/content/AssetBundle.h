#pragma once
// Content bundles: downloadable resources packed in a zip archive. The archive holds a small
// manifest, "bundle.json", and the files it lists:
//
//   {"name": "Autumn",
//    "assets": ["Styles/AutumnStyleSet", "Environments/Autumn"],
//    "files": [{"path": "Styles/AutumnStyleSet.json", "size": 312},
//              {"path": "textures/autumn_atlas.png", "size": 180231}, ...]}
//
// A bundle named N is mounted in the resource system at "Bundles/N": its file "textures/a.png"
// is the resource "Bundles/N/textures/a", so its JSON files refer to each other by those paths
// (and to the game's own content by the usual ones). "assets" are the bundle's configuration
// assets and object templates, relative to the bundle.
//
// The archive is checked whole when it is opened; it is refused when it is not an archive, when
// the manifest is missing or malformed or names another bundle, when a listed file is missing,
// has another size than listed, has an unsafe path (absolute, "..", characters other than
// letters, digits, "_", "-", "." and "/"), is not what its extension says (a ".json" file is a
// JSON object, a ".png" file a picture; nothing else is accepted), when a JSON file refers to a
// "Bundles/N/..." resource the bundle does not hold, and when the sizes pass the limits below.
// Entries the manifest does not list are never read.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ConfigAsset.h"
#include "platform/content/ObjectTemplate.h"

namespace platform {

class DataFolder;
class Resources;

struct AssetBundleLimits {
  size_t maxFiles = 64;
  uint64_t maxFileBytes = 8u * 1024u * 1024u;
  uint64_t maxTotalBytes = 16u * 1024u * 1024u;
  uint64_t maxManifestBytes = 64u * 1024u;
};

// What loading a bundle's assets gave.
struct AssetBundleContents {
  std::vector<ConfigAsset*> assets;
  std::vector<const ObjectTemplate*> templates;
  // Resource paths of the assets that did not load.
  std::vector<std::string> failed;
};

class AssetBundle {
 public:
  static constexpr std::string_view kManifestName = "bundle.json";
  static constexpr std::string_view kMountFolder = "Bundles";

  // The bundle named `name` in the archive bytes, or none with the reason in `error`.
  static std::unique_ptr<AssetBundle> Open(std::string_view name, std::string_view bytes, std::string* error,
                                           const AssetBundleLimits& limits = {});

  const std::string& Name() const { return name_; }
  // "Bundles/<name>".
  std::string MountPath() const;
  // The assets' resource paths ("Bundles/<name>/Styles/AutumnStyleSet").
  std::vector<std::string> AssetPaths() const;
  // The files by their path in the bundle.
  const std::map<std::string, std::string>& Files() const { return files_; }

  // Writes the files below `folder` of the data folder (that folder's earlier contents are
  // removed) and mounts them in the resources at MountPath(), replacing an earlier mount of the
  // same name. A bundle with the same files as the one mounted is left as it is (its loaded
  // assets are kept). False (logged) when the files cannot be written.
  bool Mount(Resources& resources, const DataFolder& data, std::string_view folder = "bundles/mounted") const;
  // Loads every asset of a mounted bundle.
  AssetBundleContents LoadAll(Resources& resources) const;

 private:
  AssetBundle() = default;
  uint64_t Identity() const;

  std::string name_;
  std::vector<std::string> assets_;
  std::map<std::string, std::string> files_;
};

}  // namespace platform
