/*
 * Keeps downloaded bundles as files named after a hash of their address plus their version, so a
 * lookup needs no index: the name alone tells whether a version is present. Fetch tries Find
 * first, then the host, then Store. Storing calls Remove, which uses the address part of the name
 * to clear out other versions. The object itself holds just the folder name and a reference to the
 * data folder, which must outlive it.
 */
#include "platform/net/BundleCache.h"

#include <fmt/format.h>

#include "platform/base/Log.h"

namespace platform {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 64-bit FNV-1a: a short file name for an address (the address itself may hold any character).
uint64_t AddressHash(std::string_view text) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

constexpr std::string_view kBundleExtension = ".bundle";

}  // namespace

bool Hash128::IsZero() const {
  for (uint8_t b : bytes) {
    if (b != 0) return false;
  }
  return true;
}

std::string Hash128::Hex() const {
  std::string text;
  text.reserve(32);
  for (uint8_t b : bytes) {
    text += kHexDigits[b >> 4];
    text += kHexDigits[b & 15];
  }
  return text;
}

// Each pair of digits makes one byte, high digit first, so "a7" gives 10 * 16 + 7 = 167.
// HexValue's -1 is checked before the cast, which would otherwise hide it in a byte.
std::optional<Hash128> Hash128::Parse(std::string_view text) {
  if (text.size() != 32) return std::nullopt;
  Hash128 hash;
  for (size_t i = 0; i < 16; ++i) {
    const int high = HexValue(text[2 * i]);
    const int low = HexValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    hash.bytes[i] = static_cast<uint8_t>(high * 16 + low);
  }
  return hash;
}

BundleCache::BundleCache(const DataFolder& data, std::string folder) : data_(data), folder_(std::move(folder)) {}

std::string BundleCache::AddressKey(std::string_view address) const { return fmt::format("{:016x}", AddressHash(address)); }

std::string BundleCache::FileName(std::string_view address, const Hash128& version) const {
  return fmt::format("{}/{}-{}{}", folder_, AddressKey(address), version.Hex(), kBundleExtension);
}

std::optional<std::string> BundleCache::Find(std::string_view address, const Hash128& version) const {
  const std::string file = FileName(address, version);
  if (!data_.Exists(file)) return std::nullopt;
  return data_.Read(file);
}

// Remove runs first because it matches every version of the address and would delete a file just
// written. If the write then fails, the address has no entry left.
bool BundleCache::Store(std::string_view address, const Hash128& version, std::string_view bytes) const {
  Remove(address);
  return data_.Write(FileName(address, version), bytes);
}

void BundleCache::Remove(std::string_view address) const {
  const std::string prefix = AddressKey(address) + "-";
  for (const std::string& name : data_.List(folder_)) {
    if (name.starts_with(prefix) && name.ends_with(kBundleExtension)) data_.Remove(folder_ + "/" + name);
  }
}

void BundleCache::Clear() const {
  for (const std::string& name : data_.List(folder_)) {
    if (name.ends_with(kBundleExtension)) data_.Remove(folder_ + "/" + name);
  }
}

std::string BundleCache::AddressOf(const ContentHost& host, std::string_view path) {
  return fmt::format("{}/{}", host.Describe(), path);
}

// Path and version are taken by value because the coroutine can outlive the call's arguments; the
// cache and the host are only referenced and must live until it ends. `out` should be fresh, since
// a cache hit does not clear an old error.
Routine BundleCache::Fetch(ContentHost& host, std::string path, Hash128 version, std::shared_ptr<BundleFetch> out) const {
  const std::string address = AddressOf(host, path);
  if (auto cached = Find(address, version)) {
    out->bytes = std::move(*cached);
    out->fromCache = true;
    co_return;
  }
  auto request = host.Get(path, kBundleBodyCap);
  co_await request;
  if (!request->Error().empty()) {
    out->error = request->Error();
    co_return;
  }
  out->bytes = request->Body();
  // A failed store costs a later download; the caller still gets the bytes.
  if (!Store(address, version, out->bytes)) log::Warning("Bundle '{}' could not be kept in the cache", address);
}

}  // namespace platform
