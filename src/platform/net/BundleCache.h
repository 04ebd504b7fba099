#pragma once
// The versioned download cache of content bundles, in the data folder ("bundles/cache/"). A bundle
// is keyed by its address and a 128-bit version hash: asked for a version that is cached, the
// cache answers from disk without a request; otherwise it downloads the bundle, keeps it (written
// atomically) and forgets every other version of that address.
//
//   auto fetch = std::make_shared<BundleFetch>();
//   co_await cache.Fetch(engine.Host(), "assets/.../Autumn.txt", version, fetch);
//   if (fetch->error.empty()) Use(fetch->bytes);
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/ContentHost.h"
#include "platform/scene/Routine.h"
#include "platform/storage/DataFolder.h"

namespace platform {

// A 128-bit hash, written as 32 hexadecimal digits.
struct Hash128 {
  std::array<uint8_t, 16> bytes{};

  bool IsZero() const;
  // 32 lower-case digits.
  std::string Hex() const;
  // Exactly 32 hexadecimal digits (either case); none for anything else.
  static std::optional<Hash128> Parse(std::string_view text);

  friend bool operator==(const Hash128&, const Hash128&) = default;
};

// What a fetch gives: the bundle's bytes, or the error text of the download.
struct BundleFetch {
  std::string error;
  std::string bytes;
  bool fromCache = false;
};

// The largest bundle the cache downloads or reads.
inline constexpr size_t kBundleBodyCap = 16u * 1024u * 1024u;

class BundleCache {
 public:
  explicit BundleCache(const DataFolder& data, std::string folder = "bundles/cache");

  // The cached bytes of that version of the address, or none.
  std::optional<std::string> Find(std::string_view address, const Hash128& version) const;
  // Keeps the bytes as that version of the address and removes its other versions.
  bool Store(std::string_view address, const Hash128& version, std::string_view bytes) const;
  // Forgets every version of the address (a bundle found to be damaged).
  void Remove(std::string_view address) const;
  // Forgets every cached bundle.
  void Clear() const;

  // The bundle at the path of the host: from the cache when that version is there, else
  // downloaded (and kept when the download succeeded). The result goes to `out`.
  Routine Fetch(ContentHost& host, std::string path, Hash128 version, std::shared_ptr<BundleFetch> out) const;

  // The address a host's path is cached under.
  static std::string AddressOf(const ContentHost& host, std::string_view path);

 private:
  std::string FileName(std::string_view address, const Hash128& version) const;
  std::string AddressKey(std::string_view address) const;

  const DataFolder& data_;
  std::string folder_;
};

}  // namespace platform
