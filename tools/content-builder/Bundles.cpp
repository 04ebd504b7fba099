/*
 * Builds the downloadable tile looks entirely in memory and returns them as finished archives.
 * Each look is collected in a BundleFiles: tinted, halved pictures, plus JSON that refers to them
 * through Resource paths without extensions. ZipOf then packs those files behind a generated
 * bundle.json, and Finished hashes the packed bytes for the manifest text. Because that hash
 * identifies the contents, everything that goes into an archive has to be repeatable: the sorted
 * file map fixes the entry order and a constant fixes the entry times.
 */
#include "Bundles.h"

#include <zip.h>

#include <ctime>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Faces.h"
#include "Palette.h"
#include "Png.h"
#include "Sha256.h"
#include "StyleJson.h"

namespace contentbuilder {
namespace {

// The files of one bundle by their path inside it, and its assets.
struct BundleFiles {
  std::string name;
  // Sorted by path, which gives the listing and the archive entries the same order on each run.
  // Adding a path twice replaces the earlier bytes.
  std::map<std::string, std::string> files;
  // Paths as in `files`, but without the extension and without the "Bundles/" prefix.
  std::vector<std::string> assets;

  std::string Resource(const std::string& path) const { return "Bundles/" + name + "/" + path; }
  void Add(const std::string& path, const std::vector<uint8_t>& bytes) { files[path] = std::string(bytes.begin(), bytes.end()); }
  // Appends the extension itself, so pass the bare path; the same string given to Resource then
  // refers to this file.
  void AddJson(const std::string& path, const nlohmann::json& json) { files[path + ".json"] = json.dump(2) + "\n"; }
};

// A picture pulled towards a colour (multiplied), by `amount`.
Image Tinted(const Image& source, Rgba tint, float amount) {
  Image out = source;
  for (int y = 0; y < out.Height(); ++y) {
    for (int x = 0; x < out.Width(); ++x) {
      Rgba& c = out.At(x, y);
      // A tint channel at full strength leaves its channel unchanged: 0xFFD9A0 keeps red and
      // lowers green and blue. Alpha is carried over.
      const Rgba toned{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a};
      c = Mix(c, toned, amount);
    }
  }
  return out;
}

// The result refers into the caller's vector, so it is valid only as long as that vector is. An
// unknown name throws, which stops the build instead of shipping a look without its picture.
const Image& BackdropNamed(const std::vector<Backdrop>& backdrops, const std::string& name) {
  for (const Backdrop& backdrop : backdrops) {
    if (backdrop.name == name) return backdrop.image;
  }
  throw std::runtime_error("no backdrop " + name);
}

nlohmann::json ImagedStyle(const std::string& atlas) {
  return {{"type", "TileImagedStyle"}, {"templatePath", "Tiles/TileImaged"}, {"ScoreCost", 10}, {"ReplaceUVs", false},
          {"tileTexturePath", atlas}, {"faceSuits", {{"suits", kSuitCount}, {"symbols", kSymbolCount}}}};
}

// A style set with only a main style: the game fills the special tiles, the effect and the sounds
// from the challenge's default set.
nlohmann::json StyleSet(const std::string& mainStyle) { return {{"type", "TileStyleSet"}, {"MainStyle", mainStyle}}; }

// A backdrop template like the daily one, over the bundle's two pictures.
nlohmann::json BackdropTemplate(const BundleFiles& bundle, const std::string& first, const std::string& second, const Rgba& color) {
  // The first picture appears twice: in the list to switch through and as the layer's starting
  // sprite. The layer's opacity is fixed at 1, whatever alpha `color` has.
  return {{"type", "ObjectTemplate"},
          {"builder", "Environment"},
          {"environment", "SwitchSpritesEnvironment"},
          {"levelMilestone", 5},
          {"changeSpriteDuration", 1.0},
          {"sprites", {bundle.Resource(first), bundle.Resource(second)}},
          {"layers",
           {{{"name", "sprite"},
             {"sprite", bundle.Resource(first)},
             {"color", {color.r, color.g, color.b, 1.0}},
             {"DistanceToCamera", 60},
             {"fit", "screen"},
             {"ChangeEveryFrame", true},
             {"Cover", 1.04}}}}};
}

// 1 January 2020, 00:00 UTC for every entry: the same files always give the same archive.
constexpr time_t kEntryTime = 1577836800;

std::vector<uint8_t> ZipOf(const BundleFiles& bundle) {
  nlohmann::json listing = nlohmann::json::array();
  // Lists the content files only; bundle.json does not list itself.
  for (const auto& [path, bytes] : bundle.files) listing.push_back({{"path", path}, {"size", bytes.size()}});
  const std::string manifest =
      nlohmann::json{{"name", bundle.name}, {"assets", bundle.assets}, {"files", listing}}.dump(2) + "\n";
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_error_fini(&error);
  if (!buffer) throw std::runtime_error("bundle " + bundle.name + ": no archive buffer");
  // Opening the archive hands over one reference to the buffer and zip_close releases it. This
  // extra one keeps the buffer alive for reading the result back.
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
  if (!archive) throw std::runtime_error("bundle " + bundle.name + ": no archive");
  std::vector<std::pair<std::string, const std::string*>> entries{{"bundle.json", &manifest}};
  for (const auto& [path, bytes] : bundle.files) entries.emplace_back(path, &bytes);
  for (const auto& [path, bytes] : entries) {
    // With the last argument 0, libzip neither copies nor frees the bytes. It reads them during
    // zip_close, so `manifest` and the bundle's strings must stay alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, bytes->data(), bytes->size(), 0);
    const zip_int64_t index = source ? zip_file_add(archive, path.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) throw std::runtime_error("bundle " + bundle.name + ": cannot add " + path);
    // Left alone, the entry would carry the time of the build, and the hash would change although
    // the files did not.
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kEntryTime, 0);
  }
  // The entries are actually read, compressed and written into the buffer here, so the buffer
  // holds no archive before this succeeds.
  if (zip_close(archive) != 0) throw std::runtime_error("bundle " + bundle.name + ": cannot close the archive");
  std::vector<uint8_t> bytes;
  zip_stat_t stat;
  if (zip_source_stat(buffer, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) && zip_source_open(buffer) == 0) {
    bytes.resize(stat.size);
    // A short read empties the result, so it ends in the same exception as a failed stat or open.
    // A real archive is never empty, as it holds at least bundle.json.
    if (zip_source_read(buffer, bytes.data(), bytes.size()) != static_cast<zip_int64_t>(bytes.size())) bytes.clear();
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  if (bytes.empty()) throw std::runtime_error("bundle " + bundle.name + ": the archive cannot be read back");
  return bytes;
}

BuiltBundle Finished(const BundleFiles& files) {
  BuiltBundle bundle{files.name, ZipOf(files), {}};
  // Hashes the archive stored one line above, so the packing has to come first.
  bundle.manifest = "ManifestFileVersion: 1\nBundle: " + files.name + "\nHash: " + Sha256Hex(bundle.archive).substr(0, 32) + "\n";
  return bundle;
}

BundleFiles AutumnLook(const Image& facesAtlas, const std::vector<Backdrop>& backdrops) {
  BundleFiles bundle{"AutumnLook", {}, {}};
  const Rgba warm = Hex(0xFFD9A0);
  // Halving turns the 1024 × 896 atlas into 512 × 448. The game cuts cells by fractions of the
  // picture, so the slots still match.
  bundle.Add("textures/autumn_atlas.png", EncodePng(Tinted(facesAtlas, warm, 0.45f).Downsampled(2), PngChannels::Rgb));
  bundle.Add("textures/autumn_0.png",
             EncodePng(Tinted(BackdropNamed(backdrops, "daily_0"), Hex(0xFFB070), 0.6f).Downsampled(2), PngChannels::Rgb));
  bundle.Add("textures/autumn_1.png",
             EncodePng(Tinted(BackdropNamed(backdrops, "daily_1"), Hex(0xFFC890), 0.5f).Downsampled(2), PngChannels::Rgb));
  bundle.AddJson("Styles/AutumnMainStyle", ImagedStyle(bundle.Resource("textures/autumn_atlas")));
  bundle.AddJson("Styles/AutumnStyleSet", StyleSet(bundle.Resource("Styles/AutumnMainStyle")));
  bundle.AddJson("Environments/AutumnBackdrop", BackdropTemplate(bundle, "textures/autumn_0", "textures/autumn_1", Hex(0xE8D8C8)));
  // The main style is not listed, as the style set names it by its resource path.
  bundle.assets = {"Styles/AutumnStyleSet", "Environments/AutumnBackdrop"};
  return bundle;
}

BundleFiles ColorGlow(const std::vector<Backdrop>& backdrops) {
  BundleFiles bundle{"ColorGlow", {}, {}};
  // The colour list of the default colour style, lifted a little towards white: the same
  // colour-blind-safe order, brighter against the night backdrop.
  std::vector<NamedColor> colors = TileColors();
  // `colors` is a copy, so the shared palette keeps its own values.
  for (NamedColor& color : colors) color.color = Mix(color.color, Hex(0xFFFFFF), 0.15f);
  // Already JSON text, so it bypasses AddJson and spells out the extension.
  bundle.files["Styles/GlowColors.json"] = ColorStyleJson(colors);
  bundle.AddJson("Styles/GlowColorStyleSet", StyleSet(bundle.Resource("Styles/GlowColors")));
  // The plain set shows the game's own pictures: a challenge without colours keeps its faces.
  bundle.AddJson("Styles/GlowPlainStyleSet", StyleSet("Styles/MainStyle"));
  // The daily pictures are taken in the opposite order to AutumnLook, so the two looks start on
  // different scenes.
  bundle.Add("textures/glow_0.png",
             EncodePng(Tinted(BackdropNamed(backdrops, "daily_1"), Hex(0xC8A8FF), 0.5f).Downsampled(2), PngChannels::Rgb));
  bundle.Add("textures/glow_1.png",
             EncodePng(Tinted(BackdropNamed(backdrops, "daily_0"), Hex(0x9080E0), 0.6f).Downsampled(2), PngChannels::Rgb));
  bundle.AddJson("Environments/GlowBackdrop", BackdropTemplate(bundle, "textures/glow_0", "textures/glow_1", Hex(0xD0D0E8)));
  // The later set that fits wins: the plain one for other challenges, the coloured one (the only
  // one that fits) for colour challenges.
  bundle.assets = {"Styles/GlowColorStyleSet", "Styles/GlowPlainStyleSet", "Environments/GlowBackdrop"};
  return bundle;
}

}  // namespace

std::vector<BuiltBundle> BuildBundles(const Image& facesAtlas, const std::vector<Backdrop>& backdrops) {
  return {Finished(AutumnLook(facesAtlas, backdrops)), Finished(ColorGlow(backdrops))};
}

}  // namespace contentbuilder
