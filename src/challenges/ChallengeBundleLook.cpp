/*
 * Turns a downloaded bundle into the look of one daily challenge: fetch, mount, load everything,
 * check it, choose a style set and backdrop, then write them into the configuration. The
 * configuration is touched only in the last steps, so each early exit leaves it as it was. Loading
 * is all or nothing: one failed asset rejects the whole bundle.
 */
#include "challenges/ChallengeBundleLook.h"

#include "board/TileColoredStyle.h"
#include "challenges/AssetBundlesLoader.h"
#include "challenges/DailyGameModeInfo.h"
#include "modes/backdrops/EnvironmentTemplates.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro {
namespace {

// A style set whose main style does not load is no look: the bundle is broken.
bool StyleSetLoads(const TileStyleSet& set) { return set.MainStyle.Get() != nullptr; }

}  // namespace

// Later matches overwrite earlier ones. For a colour challenge, the sets plain A, coloured B,
// coloured C, plain D give C; otherwise they give D. Either field stays null when nothing fits.
BundleLook ChooseBundleLook(const platform::AssetBundleContents& contents, bool coloredMode) {
  BundleLook look;
  for (platform::ConfigAsset* asset : contents.assets) {
    auto* set = dynamic_cast<TileStyleSet*>(asset);
    if (!set) continue;
    if (coloredMode && !dynamic_cast<TileColoredStyle*>(set->MainStyle.Get())) continue;
    look.styleSet = set;
  }
  for (const platform::ObjectTemplate* objectTemplate : contents.templates) {
    if (objectTemplate->Layout().value("builder", "") == kEnvironmentBuilder) look.backdrop = objectTemplate;
  }
  return look;
}

// Changes the set in place and leaves alone what it already has. The main style is not among the
// filled parts, because ApplyChallengeBundle has already rejected a bundle with a set lacking one.
void FillStyleSetGaps(TileStyleSet& taken, const TileStyleSet* defaults) {
  if (!defaults) return;
  if (!taken.SpecialWildTileInfo) taken.SpecialWildTileInfo.Set(defaults->SpecialWildTileInfo.Get());
  if (!taken.SpecialGemTileInfo) taken.SpecialGemTileInfo.Set(defaults->SpecialGemTileInfo.Get());
  if (!taken.SpecialTimeTileInfo) taken.SpecialTimeTileInfo.Set(defaults->SpecialTimeTileInfo.Get());
  if (!taken.Particles) taken.Particles.Set(defaults->Particles.Get());
  if (!taken.AudioClips) taken.AudioClips.Set(defaults->AudioClips.Get());
}

platform::Routine ApplyChallengeBundle(platform::Engine& engine, DailyGameModeInfo& info, std::string bundleName,
                                       bool coloredMode) {
  if (bundleName.empty()) co_return;
  std::shared_ptr<platform::AssetBundle> bundle;
  co_await AssetBundlesLoader::LoadWithCaching(engine, AssetBundlesLoader::kBundlesFolder, bundleName,
                                               [&bundle](std::shared_ptr<platform::AssetBundle> got) { bundle = std::move(got); });
  if (!bundle) co_return;
  platform::Resources& content = engine.Content();
  RegisterBoardAssetTypes(content);
  // Needs the bundle still held, as it asks it for the mount path; it must not be called after the
  // reset further down.
  auto dropBundle = [&](const std::string& why) {
    platform::log::Warning("Bundle '{}' {}: dropped from the cache, the challenge keeps its default look", bundleName, why);
    content.Unmount(bundle->MountPath());
    AssetBundlesLoader::DropFromCache(engine, AssetBundlesLoader::kBundlesFolder, bundleName);
  };
  if (!bundle->Mount(content, engine.Data())) {
    dropBundle("could not be unpacked");
    co_return;
  }
  platform::AssetBundleContents contents = bundle->LoadAll(content);
  // A set can load while its main style does not. Adding it to the failed list lets the single
  // test below reject both kinds of failure.
  for (platform::ConfigAsset* asset : contents.assets) {
    if (auto* set = dynamic_cast<TileStyleSet*>(asset); set && !StyleSetLoads(*set)) contents.failed.push_back(asset->Name());
  }
  if (!contents.failed.empty()) {
    dropBundle("has assets that do not load (" + contents.failed.front() + ")");
    co_return;
  }
  // Not an exit of its own: with nothing loaded, the choice below finds no style set and the
  // routine ends there.
  if (contents.assets.empty() && contents.templates.empty()) {
    platform::log::Error("No assets in bundle {}", bundleName);
  }
  const BundleLook look = ChooseBundleLook(contents, coloredMode);
  // The bundle itself is let go; its assets stay loaded from the mounted files.
  bundle.reset();
  // The style set decides: a bundle offering only a backdrop changes nothing.
  if (!look.styleSet) co_return;
  // The gaps are filled before the configuration's style set is replaced, so that LoadStyleSet
  // still gives the default set and not the bundle's.
  FillStyleSetGaps(*look.styleSet, info.LoadStyleSet());
  info.StyleSet.Set(look.styleSet);
  info.EnvironmentTemplate.Set(look.backdrop);
  platform::log::Info("Daily challenge look from bundle '{}'", bundleName);
}

}  // namespace Velonti::Mosaro
