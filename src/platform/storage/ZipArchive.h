#pragma once
// Reading zip archives held in memory (downloaded content). The archive is checked when it is
// opened (its central directory must be consistent); an entry is read only up to a cap, so a
// huge size declared in the archive never makes the reader allocate it, and an entry whose data
// does not match its declared size or checksum is an error. Entry names are reported as they
// stand: deciding which names are acceptable is the caller's business.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ZipArchive {
 public:
  struct Entry {
    std::string name;
    uint64_t size = 0;  // uncompressed, as the archive declares it
  };

  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // The archive in the bytes (copied), or none with the reason in `error`. More than
  // `maxEntries` entries is refused as well.
  static std::unique_ptr<ZipArchive> Open(std::string_view bytes, std::string* error, size_t maxEntries = 1024);

  const std::vector<Entry>& Entries() const { return entries_; }
  // The entry of that exact name, or none.
  const Entry* Find(std::string_view name) const;
  // The entry's bytes, or none with the reason in `error`: no such entry, a declared size over
  // `maxBytes`, data that is shorter or longer than declared, a bad checksum, damaged data.
  std::optional<std::string> Read(std::string_view name, uint64_t maxBytes, std::string* error) const;

 private:
  ZipArchive() = default;

  std::string bytes_;
  void* archive_ = nullptr;
  std::vector<Entry> entries_;
};

// Writing a zip archive in memory (tools and tests): entries in the order added, deflated, with a
// fixed modification time so the same entries always give the same bytes.
class ZipWriter {
 public:
  void Add(std::string name, std::string bytes);
  // The archive's bytes; throws std::runtime_error when the archive cannot be made.
  std::string Finish() const;

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace platform
