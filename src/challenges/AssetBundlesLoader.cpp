/*
 * Loads a content bundle in two requests: the manifest yields a version hash, then the archive is
 * fetched through the bundle cache under that hash and opened. A failed hash read is not reported
 * upwards as an error but shows as a hash left at zero, which clears the cache and still lets the
 * download go ahead. Results go to callbacks, as the work runs in routines that suspend on the
 * network.
 */
#include "challenges/AssetBundlesLoader.h"

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro {
namespace {

constexpr std::string_view kHashMark = "Hash: ";
// A manifest is a few lines of text.
constexpr size_t kManifestCap = 64u * 1024u;

}  // namespace

// The test uses explicit ASCII ranges, so the locale has no say. Neither '/' nor '.' passes, which
// keeps a name a single path segment in the addresses built from it.
bool AssetBundlesLoader::IsBundleName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string AssetBundlesLoader::ManifestPath(std::string_view folder, std::string_view name) {
  return fmt::format("{}/{}.manifest", folder, name);
}

std::string AssetBundlesLoader::BundlePath(std::string_view folder, std::string_view name) {
  return fmt::format("{}/{}.txt", folder, name);
}

// Takes what stands between the first "Hash: " and the next newline, wherever in a line the mark
// occurs. For "A: 1\nHash: 00ff...\r\n" the rest starts at "00ff", is cut at the newline and loses
// one '\r', since Parse must see the digits alone.
std::optional<platform::Hash128> AssetBundlesLoader::ParseManifestHash(std::string_view text) {
  const size_t mark = text.find(kHashMark);
  if (mark == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(mark + kHashMark.size());
  const size_t lineEnd = rest.find('\n');
  if (lineEnd == std::string_view::npos) return std::nullopt;
  rest = rest.substr(0, lineEnd);
  if (rest.ends_with('\r')) rest.remove_suffix(1);
  return platform::Hash128::Parse(rest);
}

// The callback runs only on success, so a caller must preset its own value for the failure case.
// Folder and name are taken by value because the routine uses them after suspending.
platform::Routine AssetBundlesLoader::GetBundleHash(platform::Engine& engine, std::string folder, std::string name,
                                                    HashCallback callback) {
  auto request = engine.Host().Get(ManifestPath(folder, name), kManifestCap);
  co_await request;
  if (!request->Error().empty()) {
    platform::log::Error("{}", request->Error());
    co_return;
  }
  const auto hash = ParseManifestHash(request->Body());
  // Released only after parsing, because ParseManifestHash works on a view of the text it is
  // given.
  request.reset();
  if (!hash) {
    platform::log::Warning("The manifest of bundle '{}' holds no \"Hash: \" line of 32 hexadecimal digits", name);
    co_return;
  }
  callback(*hash);
}

platform::Routine AssetBundlesLoader::LoadWithCaching(platform::Engine& engine, std::string folder, std::string name,
                                                      BundleCallback callback) {
  if (!IsBundleName(name)) {
    platform::log::Warning("The bundle name '{}' is not a bundle name (1 to 64 letters, digits, _ or -): ignored", name);
    callback(nullptr);
    co_return;
  }
  platform::Hash128 hash;
  // The lambda may write to the local by reference, since this frame stays alive while it waits.
  // When no hash is read, the local keeps its starting value and the IsZero test below treats it
  // as a missing manifest; a manifest of 32 zeros ends the same way.
  co_await GetBundleHash(engine, folder, name, [&hash](const platform::Hash128& read) { hash = read; });
  const platform::BundleCache cache(engine.Data());
  if (hash.IsZero()) {
    platform::log::Warning("No manifest of bundle '{}': the bundle cache is cleared", name);
    cache.Clear();
  }
  auto fetch = std::make_shared<platform::BundleFetch>();
  const std::string path = BundlePath(folder, name);
  co_await cache.Fetch(engine.Host(), path, hash, fetch);
  if (!fetch->error.empty()) {
    platform::log::Error("{}", fetch->error);
    callback(nullptr);
    co_return;
  }
  std::string why;
  std::shared_ptr<platform::AssetBundle> bundle = platform::AssetBundle::Open(name, fetch->bytes, &why);
  if (!bundle) {
    platform::log::Warning("Bundle '{}' is not a valid bundle ({}): dropped from the cache", name, why);
    // Without this the unreadable bytes could be served again from the cache for as long as the
    // version stays the same. The callback below then receives null.
    cache.Remove(platform::BundleCache::AddressOf(engine.Host(), path));
  }
  callback(std::move(bundle));
}

void AssetBundlesLoader::DropFromCache(platform::Engine& engine, std::string_view folder, std::string_view name) {
  platform::BundleCache(engine.Data()).Remove(platform::BundleCache::AddressOf(engine.Host(), BundlePath(folder, name)));
}

}  // namespace Velonti::Mosaro
