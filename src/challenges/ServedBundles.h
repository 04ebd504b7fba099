#pragma once
// The content bundles the game's content carries for the content hosts: the content builder
// writes them to "served/AssetBundles/Android/NAME.txt" and "NAME.manifest"; the built-in host
// answers them at "assets/mosaro/AssetBundles/Android/...", and `mosaro challenges publish`
// writes them there for a static web server.
#include <string>
#include <vector>

namespace platform {
class BuiltInContentHost;
class Resources;
}  // namespace platform

namespace Velonti::Mosaro {

inline constexpr const char* kServedBundlesFolder = "served/AssetBundles/Android";

// The file names of the served bundles ("AutumnLook.manifest", "AutumnLook.txt", ...), sorted.
std::vector<std::string> ServedBundleFiles(const platform::Resources& content);
// Makes the built-in host answer the bundle folder from the content.
void RegisterServedBundles(platform::BuiltInContentHost& host, const platform::Resources& content);

}  // namespace Velonti::Mosaro
