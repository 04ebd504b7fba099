/*
 * Makes content bundle archives in memory, as byte strings. LookBundle fills a description that a
 * test can still change, BundleArchive turns a description into a zip with its manifest, and
 * WithDeclaredSize then alters the finished bytes. The small helpers at the top read and write the
 * little-endian numbers of zip headers for that last step.
 */
#include "support/BundleFixture.h"

#include <nlohmann/json.hpp>


#include "platform/storage/ZipArchive.h"

namespace testsupport {
namespace {

// Goes from the highest byte down: 50 4B 03 04 gives 0x04034B50. The cast keeps a byte above 0x7F
// from being sign-extended where char is signed. The caller makes sure that four bytes are there.
uint32_t Le32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return v;
}

uint16_t Le16(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// Overwrites four bytes in place, lowest first, so the length of the archive and the offsets in it
// stay as they were.
void PutLe32(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}

}  // namespace

std::string BundleArchive(const BundleSpec& spec) {
  nlohmann::json files = nlohmann::json::array();
  for (const auto& [path, bytes] : spec.files) {
    // Only the size in the manifest is replaced; the archive still gets the real bytes. A listed
    // size for a path that is not among the files has no effect.
    const auto listed = spec.listedSizes.find(path);
    files.push_back({{"path", path}, {"size", listed == spec.listedSizes.end() ? bytes.size() : listed->second}});
  }
  platform::ZipWriter writer;
  // A manifest given as text is taken whole: the name, the assets and the file list made above are
  // then left out, but the files are still written.
  writer.Add("bundle.json", spec.manifest ? *spec.manifest : nlohmann::json{{"name", spec.name}, {"assets", spec.assets}, {"files", files}}.dump());
  for (const auto& [path, bytes] : spec.files) writer.Add(path, bytes);
  for (const auto& [path, bytes] : spec.unlisted) writer.Add(path, bytes);
  return writer.Finish();
}

std::string TinyPng() {
  static const unsigned char kPng[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00,
      0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xc9,
      0xfe, 0x92, 0xef, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  // The length is passed because the data holds zero bytes, at which a plain C string would end.
  return std::string(reinterpret_cast<const char*>(kPng), sizeof kPng);
}

BundleSpec LookBundle(const std::string& name, bool coloredFirst) {
  BundleSpec spec;
  spec.name = name;
  // References inside the JSON start at the content root and have no extension, while the keys of
  // `files` are relative to the bundle and have one: "Bundles/Look/textures/atlas" stands for
  // "textures/atlas.png".
  const std::string root = "Bundles/" + name + "/";
  spec.files["textures/atlas.png"] = TinyPng();
  spec.files["textures/back.png"] = TinyPng();
  spec.files["Styles/PlainMain.json"] =
      nlohmann::json{{"type", "TileImagedStyle"}, {"templatePath", "Tiles/TileImaged"}, {"tileTexturePath", root + "textures/atlas"}}.dump();
  spec.files["Styles/ColoredMain.json"] =
      nlohmann::json{{"type", "TileColoredStyle"}, {"Colors", {"#FF0000", "#00FF00", "#0000FF"}}}.dump();
  spec.files["Styles/Plain.json"] = nlohmann::json{{"type", "TileStyleSet"}, {"MainStyle", root + "Styles/PlainMain"}}.dump();
  spec.files["Styles/Colored.json"] = nlohmann::json{{"type", "TileStyleSet"}, {"MainStyle", root + "Styles/ColoredMain"}}.dump();
  spec.files["Environments/Backdrop.json"] =
      nlohmann::json{{"type", "ObjectTemplate"}, {"builder", "Environment"}, {"environment", "SwitchSpritesEnvironment"},
                     {"sprites", {root + "textures/back"}}}
          .dump();
  spec.assets = coloredFirst ? std::vector<std::string>{"Styles/Colored", "Styles/Plain", "Environments/Backdrop"}
                             : std::vector<std::string>{"Styles/Plain", "Styles/Colored", "Environments/Backdrop"};
  return spec;
}

std::string WithDeclaredSize(std::string archive, std::string_view entry, uint32_t size) {
  // Local headers: signature, then the uncompressed size at 22, name length at 26, name at 30.
  // Central headers: signature, uncompressed size at 24, name length at 28, name at 46.
  for (size_t at = 0; at + 46 <= archive.size(); ++at) {
    // The loop leaves at least 46 bytes from here, the fixed part of a central header, so these
    // reads stay inside the archive and only the name needs its own check. An entry that is not
    // found leaves the archive unchanged.
    const uint32_t signature = Le32(archive, at);
    if (signature == 0x04034b50u) {
      const uint16_t length = Le16(archive, at + 26);
      if (at + 30 + length <= archive.size() && std::string_view(archive).substr(at + 30, length) == entry) PutLe32(archive, at + 22, size);
    } else if (signature == 0x02014b50u) {
      const uint16_t length = Le16(archive, at + 28);
      if (at + 46 + length <= archive.size() && std::string_view(archive).substr(at + 46, length) == entry) PutLe32(archive, at + 24, size);
    }
  }
  return archive;
}

}  // namespace testsupport
