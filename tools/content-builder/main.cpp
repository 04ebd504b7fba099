// mosaro-content-builder OUT_DIR: generates the game's pictures and sounds into the built
// content folder, the same bytes on every run.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "AppIcon.h"
#include "Atlas.h"
#include "Backdrops.h"
#include "Clips.h"
#include "ColorTint.h"
#include "DailyArt.h"
#include "HowToArt.h"
#include "Output.h"
#include "Palette.h"
#include "Png.h"
#include "SpecialTiles.h"
#include "StyleJson.h"
#include "Bundles.h"
#include "UiSprites.h"
#include "DailyArt.h"
#include "MenuArt.h"
#include "PackArt.h"
#include "Ogg.h"
#include "Wav.h"

#ifndef MOSARO_SOURCE_CONTENT_DIR
// Fallback for builds that don't define the folder. It is a relative path, so it then depends on
// the directory the tool is started from.
#define MOSARO_SOURCE_CONTENT_DIR "content"
#endif

#ifndef MOSARO_FONT_DIR
#define MOSARO_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

using namespace contentbuilder;

namespace {

// Used for both the file name and the painted size, so the two can't disagree.
constexpr int kWindowIconSize = 128;

void BuildTextures(Output& out) {
  // Kept in a variable because the bundles at the end are built from this same atlas.
  const Image atlas = BuildFacesAtlas();
  out.Write("textures/tiles/faces_atlas.png", EncodePng(atlas, PngChannels::Rgb));
  out.Write("textures/tiles/special_tiles.png", EncodePng(BuildSpecialTilesTexture(), PngChannels::Rgb));
  out.Write("textures/tiles/gem_replacement.png", EncodePng(PaintGemReplacementFace(256), PngChannels::Rgb));
  out.WriteText("textures/tiles/colors.json", ColorStyleJson(TileColors()));
  out.Write("textures/tiles/color_tint_atlas.png", EncodePng(BuildColorTintAtlas(), PngChannels::Rgb));
  // Built once and passed on to the pack pictures and the bundles below, so it has to come before
  // both.
  const std::vector<Backdrop> backdrops = BuildBackdrops();
  for (const Backdrop& backdrop : backdrops) {
    out.Write("textures/backdrops/" + backdrop.name + ".png", EncodePng(backdrop.image, PngChannels::Rgb));
  }
  for (const Backdrop& layer : BuildBackdropLayers()) {
    out.Write("textures/backdrops/" + layer.name + ".png", EncodePng(layer.image, PngChannels::Rgba));
  }
  for (const HowToPicture& picture : BuildHowToPictures()) {
    out.Write("textures/ui/howto/" + picture.name + ".png", EncodePng(picture.image, PngChannels::Rgba));
  }
  for (const UiSprite& sprite : BuildUiSprites()) {
    out.Write("textures/ui/" + sprite.name + ".png", EncodePng(sprite.image, PngChannels::Rgba));
  }
  for (const DailyArtPicture& picture : BuildDailyArt()) {
    // Opaque pictures are written without an alpha channel; the others need it to keep their
    // transparency.
    out.Write("textures/ui/daily/" + picture.name + ".png", EncodePng(picture.image, picture.opaque ? PngChannels::Rgb : PngChannels::Rgba));
  }
  for (const MenuArtPicture& picture : BuildMenuArt()) {
    out.Write("textures/ui/originmenu/" + picture.name + ".png", EncodePng(picture.image, PngChannels::Rgba));
  }
  for (const PackArtPicture& picture : BuildPackArt(MOSARO_SOURCE_CONTENT_DIR, backdrops)) {
    out.Write("textures/ui/packs/" + picture.name + ".png", EncodePng(picture.image, PngChannels::Rgb));
  }
  // The daily challenges' downloadable looks, served by the content hosts.
  for (const BuiltBundle& bundle : BuildBundles(atlas, backdrops)) {
    // The archive and its manifest share the bundle's name and differ only in extension, so names
    // must be unique within the list or a later bundle would reuse the same paths.
    out.Write(std::string(kServedBundlesFolder) + "/" + bundle.name + ".txt", bundle.archive);
    out.WriteText(std::string(kServedBundlesFolder) + "/" + bundle.name + ".manifest", bundle.manifest);
  }
  // The window's icon.
  out.Write("icons/app_" + std::to_string(kWindowIconSize) + ".png", EncodePng(PaintAppIcon(kWindowIconSize), PngChannels::Rgba));
}

// The application icon in every size of the icon theme, for the desktop (installed beside the
// content, not part of it).
void BuildDesktopIcons(Output& icons) {
  // Each size is painted separately rather than scaled from one large picture.
  for (const int size : AppIconSizes()) {
    icons.Write("app_" + std::to_string(size) + ".png", EncodePng(PaintAppIcon(size), PngChannels::Rgba));
  }
}

void BuildSounds(Output& out) {
  // The braced list makes `auto` deduce a single function pointer type, so a builder added here
  // must have the same signature as the others.
  for (auto build : {BuildTileEffects, BuildGameEffects, BuildMusic}) {
    for (const Clip& clip : build()) {
      // The long loops of the modes are compressed; the short clips stay PCM (no decoding when played).
      if (clip.path.rfind("music/", 0) == 0) {
        // `rfind` with position 0 can match only at the very start, so this is a prefix test. The
        // prefix stays in the output path: "music/a" becomes "sounds/music/a.ogg". A clip moved
        // out of "music/" therefore changes its format and extension too.
        out.Write("sounds/" + clip.path + ".ogg", EncodeOggVorbis(clip.sound.samples, clip.sound.channels, clip.sound.rate));
      } else {
        out.Write("sounds/" + clip.path + ".wav", EncodeWav(clip.sound.samples, clip.sound.channels, clip.sound.rate));
      }
    }
  }
}

void CopyFonts(Output& out) {
  const std::filesystem::path fonts = MOSARO_FONT_DIR;
  // `fonts / name` joins the source path, while the destination is always under "fonts/" in the
  // output folder.
  for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) out.Copy(std::string("fonts/") + name, fonts / name);
}

}  // namespace

int main(int argc, char** argv) {
  // `argc` counts the program's own name, so 2 means only OUT_DIR and 3 means ICONS_DIR as well.
  // Wrong usage exits with 2, a failed build with 1.
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: mosaro-content-builder OUT_DIR [ICONS_DIR]\n");
    return 2;
  }
  try {
    Output out(argv[1]);
    BuildTextures(out);
    BuildSounds(out);
    CopyFonts(out);
    // Comes after the textures, sounds and fonts have all gone through `out`; a new build step
    // belongs above this line.
    out.WriteManifest();
    if (argc == 3) {
      // A separate Output keeps the desktop icons out of the content folder and out of the totals
      // printed below. No manifest is written for it.
      Output icons(argv[2]);
      BuildDesktopIcons(icons);
    }
    // Megabytes here are millions of bytes, not 1024 * 1024.
    std::printf("Content builder: %zu files, %.1f MB\n", out.FileCount(), static_cast<double>(out.TotalBytes()) / 1.0e6);
  } catch (const std::exception& e) {
    // An exception from any step ends the run here, so the steps after it are skipped and files
    // written earlier are not removed by this handler.
    std::fprintf(stderr, "mosaro-content-builder: %s\n", e.what());
    return 1;
  }
  return 0;
}
