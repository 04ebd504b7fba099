#pragma once
// Fetching a daily challenge's content bundle from the content host. Per bundle N in folder U the
// host offers U/N.manifest (text: the first line holding "Hash: " carries the bundle's version,
// 32 hexadecimal digits, up to its line end) and U/N.txt (the bundle archive). The archive is
// downloaded through the bundle cache, so a bundle comes again only when its version changes.
//
// A manifest that cannot be read, lacks "Hash: ", has no line end after the hash or whose hash
// is not 32 hexadecimal digits counts as no manifest: the whole bundle cache is cleared and the
// bundle is downloaded afresh under the zero version. A bundle name must be 1 to 64 letters,
// digits, "_" or "-" (it goes into an address and a cache path): any other name loads nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/content/AssetBundle.h"
#include "platform/net/BundleCache.h"
#include "platform/scene/Routine.h"

namespace platform {
class Engine;
}

namespace Velonti::Mosaro {

class AssetBundlesLoader {
 public:
  // The folder of the bundles on the content host.
  static constexpr const char* kBundlesFolder = "assets/mosaro/AssetBundles/Android";

  using HashCallback = std::function<void(const platform::Hash128&)>;
  using BundleCallback = std::function<void(std::shared_ptr<platform::AssetBundle>)>;

  // Reads the manifest of bundle `name` in `folder` and calls back with its hash; on failure logs
  // the error and does not call back.
  static platform::Routine GetBundleHash(platform::Engine& engine, std::string folder, std::string name,
                                         HashCallback callback);
  // Calls back exactly once: with the opened bundle, or with none (no download, not a bundle).
  // A download that is no valid bundle is dropped from the cache with a warning.
  static platform::Routine LoadWithCaching(platform::Engine& engine, std::string folder, std::string name,
                                           BundleCallback callback);
  // Forgets every cached version of the bundle (its assets did not load).
  static void DropFromCache(platform::Engine& engine, std::string_view folder, std::string_view name);

  // The hash of a manifest's text; none when it has no usable hash (see above).
  static std::optional<platform::Hash128> ParseManifestHash(std::string_view text);
  static bool IsBundleName(std::string_view name);

  // "U/N.manifest" and "U/N.txt".
  static std::string ManifestPath(std::string_view folder, std::string_view name);
  static std::string BundlePath(std::string_view folder, std::string_view name);
};

}  // namespace Velonti::Mosaro
