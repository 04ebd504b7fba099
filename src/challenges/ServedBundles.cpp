/*
 * Lists the bundle files in the content's served folder and answers host requests from that same
 * folder; both sides accept the same two endings and have to stay in step.
 */
#include "challenges/ServedBundles.h"

#include <algorithm>
#include <filesystem>

#include "challenges/AssetBundlesLoader.h"
#include "platform/content/Resources.h"
#include "platform/net/ContentHost.h"

namespace Velonti::Mosaro {

std::vector<std::string> ServedBundleFiles(const platform::Resources& content) {
  std::vector<std::string> names;
  std::error_code ec;
  // A missing folder sets ec and gives an empty range, so the result is then an empty list.
  for (const auto& entry : std::filesystem::directory_iterator(content.ContentRoot() / kServedBundlesFolder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".txt") || name.ends_with(".manifest")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void RegisterServedBundles(platform::BuiltInContentHost& host, const platform::Resources& content) {
  const std::string prefix = std::string(AssetBundlesLoader::kBundlesFolder) + "/";
  // The handler owns a copy of prefix but only refers to content, which has to outlive the
  // registration.
  host.Register(prefix, [prefix, &content](std::string_view path) -> std::optional<std::string> {
    const std::string_view file = path.substr(prefix.size());
    if (file.find('/') != std::string_view::npos || !(file.ends_with(".txt") || file.ends_with(".manifest"))) return std::nullopt;
    return content.LoadBytes(std::string(kServedBundlesFolder) + "/" + std::string(file));
  });
}

}  // namespace Velonti::Mosaro
