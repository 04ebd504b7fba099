/*
 * Writes the content files and keeps a record of each for the manifest. WriteText and Copy both
 * pass through Write, which stores the size and hash under the relative path. WriteManifest turns
 * those records into JSON, so it belongs after the last write.
 */
#include "Output.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "Sha256.h"

namespace contentbuilder {

void Output::Write(const std::string& relativePath, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path file = root_ / relativePath;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  // Recorded only after the stream check, so a throw adds no entry. Writing the same path again
  // replaces its entry, and totals count it once.
  entries_[relativePath] = {bytes.size(), Sha256Hex(bytes)};
}

void Output::WriteText(const std::string& relativePath, const std::string& text) {
  Write(relativePath, std::vector<uint8_t>(text.begin(), text.end()));
}

void Output::Copy(const std::string& relativePath, const std::filesystem::path& source) {
  std::ifstream in(source, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + source.string());
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Write(relativePath, bytes);
}

uint64_t Output::TotalBytes() const {
  uint64_t total = 0;
  for (const auto& [path, entry] : entries_) total += entry.size;
  return total;
}

void Output::WriteManifest() {
  std::ostringstream json;
  json << "{\n  \"files\": [\n";
  size_t i = 0;
  for (const auto& [path, entry] : entries_) {
    json << "    {\"path\": \"" << path << "\", \"size\": " << entry.size << ", \"sha256\": \"" << entry.sha256 << "\"}"
         << (++i < entries_.size() ? ",\n" : "\n");
  }
  json << "  ]\n}\n";
  const std::string text = json.str();
  const std::filesystem::path file = root_ / "content-manifest.json";
  // Needed when nothing was written before, as the root may not exist yet. The manifest does not
  // list itself or count in TotalBytes.
  std::filesystem::create_directories(root_);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace contentbuilder
