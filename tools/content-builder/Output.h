#pragma once
// The built content folder: writes files below it and lists every file written, with its size
// and SHA-256, in "content-manifest.json".
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace contentbuilder {

class Output {
 public:
  explicit Output(std::filesystem::path root) : root_(std::move(root)) {}

  // Writes a file at a '/'-separated path below the root (folders are made as needed).
  void Write(const std::string& relativePath, const std::vector<uint8_t>& bytes);
  void WriteText(const std::string& relativePath, const std::string& text);
  // Copies a file from outside; throws when it cannot be read.
  void Copy(const std::string& relativePath, const std::filesystem::path& source);
  // Writes the manifest of everything written so far (sorted by path).
  void WriteManifest();

  size_t FileCount() const { return entries_.size(); }
  uint64_t TotalBytes() const;

 private:
  struct Entry {
    uint64_t size = 0;
    std::string sha256;
  };

  std::filesystem::path root_;
  std::map<std::string, Entry> entries_;
};

}  // namespace contentbuilder
