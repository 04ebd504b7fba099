#pragma once
// Small content bundles for tests: a bundle archive made from a description, a valid look bundle
// (a plain and a coloured style set, a texture, a backdrop), and the means to damage an archive.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct BundleSpec {
  std::string name = "Look";
  // Listed in the manifest, by path in the bundle.
  std::map<std::string, std::string> files;
  std::vector<std::string> assets;
  // Sizes the manifest gives instead of the real ones.
  std::map<std::string, uint64_t> listedSizes;
  // In the archive but not listed.
  std::vector<std::pair<std::string, std::string>> unlisted;
  // The manifest's text instead of the one made from the above.
  std::optional<std::string> manifest;
};

std::string BundleArchive(const BundleSpec& spec);
// A look bundle named `name`: "Styles/Colored" (a coloured main style), "Styles/Plain" (an imaged
// one over "textures/atlas"), both without special tiles, and "Environments/Backdrop" (a backdrop
// template over "textures/back"). `coloredFirst` puts the coloured set first among the assets.
BundleSpec LookBundle(const std::string& name = "Look", bool coloredFirst = false);
// A tiny real PNG (1 x 1).
std::string TinyPng();
// The archive with the entry's declared size (in its local and central headers) replaced.
std::string WithDeclaredSize(std::string archive, std::string_view entry, uint32_t size);

}  // namespace testsupport
