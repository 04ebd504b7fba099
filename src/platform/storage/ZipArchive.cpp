/*
 * Reads and writes zip archives in memory through libzip. On the reading side, Open copies the
 * bytes, lets libzip parse them and lists the entries; Read then finds a name in that list and
 * unpacks the entry at the same index. On the writing side, Add just collects entries and Finish
 * builds the whole archive in a growing buffer source. Reading reports failure through an optional
 * error string, while writing throws.
 */
#include "platform/storage/ZipArchive.h"

#include <zip.h>

#include <ctime>
#include <stdexcept>

namespace platform {
namespace {

zip_t* AsZip(void* archive) { return static_cast<zip_t*>(archive); }

void SetError(std::string* error, std::string text) {
  // Callers may pass null when they don't want the reason.
  if (error) *error = std::move(text);
}

// 1 January 2020, 00:00 UTC: every entry written gets this time, so archives are reproducible.
constexpr time_t kFixedEntryTime = 1577836800;

}  // namespace

ZipArchive::~ZipArchive() {
  // Discarding closes the archive without writing. It happens before the members are destroyed, so
  // bytes_ is still there for libzip.
  if (archive_) zip_discard(AsZip(archive_));
}

std::unique_ptr<ZipArchive> ZipArchive::Open(std::string_view bytes, std::string* error, size_t maxEntries) {
  // Even an archive without entries has its 22-byte end record.
  if (bytes.size() < 22) {
    SetError(error, "not an archive: " + std::to_string(bytes.size()) + " bytes");
    return nullptr;
  }
  std::unique_ptr<ZipArchive> made(new ZipArchive());
  made->bytes_.assign(bytes.data(), bytes.size());
  zip_error_t sourceError;
  zip_error_init(&sourceError);
  // The 0 means that libzip neither copies nor frees the buffer. It reads from bytes_ as long as
  // the archive is open, so bytes_ must not change after this.
  zip_source_t* source = zip_source_buffer_create(made->bytes_.data(), made->bytes_.size(), 0, &sourceError);
  if (!source) {
    SetError(error, std::string("not an archive: ") + zip_error_strerror(&sourceError));
    zip_error_fini(&sourceError);
    return nullptr;
  }
  zip_error_fini(&sourceError);
  zip_error_t openError;
  zip_error_init(&openError);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &openError);
  if (!archive) {
    SetError(error, std::string("not an archive: ") + zip_error_strerror(&openError));
    zip_error_fini(&openError);
    // A successful open hands the source to the archive; after a failed one it is still ours to
    // free.
    zip_source_free(source);
    return nullptr;
  }
  zip_error_fini(&openError);
  // Stored before the checks below, so that their early returns close the archive through the
  // destructor.
  made->archive_ = archive;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  // Checked before reserve, so the count in the archive cannot drive the allocation past the cap:
  // with a cap of 1024, 1025 entries are refused.
  if (count < 0 || static_cast<uint64_t>(count) > maxEntries) {
    SetError(error, "the archive holds " + std::to_string(count) + " entries, more than " + std::to_string(maxEntries));
    return nullptr;
  }
  made->entries_.reserve(static_cast<size_t>(count));
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) != 0 || !stat.name ||
        !(stat.valid & ZIP_STAT_SIZE)) {
      SetError(error, "entry " + std::to_string(i) + " cannot be read: " + zip_strerror(archive));
      return nullptr;
    }
    // Every index is pushed or the open fails, so a position in entries_ equals the libzip index.
    // Read depends on this.
    made->entries_.push_back(Entry{stat.name, stat.size});
  }
  return made;
}

const ZipArchive::Entry* ZipArchive::Find(std::string_view name) const {
  // If a name occurs twice, the first entry wins.
  for (const Entry& entry : entries_) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

std::optional<std::string> ZipArchive::Read(std::string_view name, uint64_t maxBytes, std::string* error) const {
  const Entry* entry = Find(name);
  if (!entry) {
    SetError(error, "no entry '" + std::string(name) + "'");
    return std::nullopt;
  }
  // This must come before the buffer is allocated, as the buffer's size is taken from the declared
  // size.
  if (entry->size > maxBytes) {
    SetError(error, "entry '" + entry->name + "' declares " + std::to_string(entry->size) + " bytes, more than " +
                        std::to_string(maxBytes));
    return std::nullopt;
  }
  const auto index = static_cast<zip_uint64_t>(entry - entries_.data());
  zip_file_t* file = zip_fopen_index(AsZip(archive_), index, 0);
  if (!file) {
    SetError(error, "entry '" + entry->name + "' cannot be opened: " + zip_strerror(AsZip(archive_)));
    return std::nullopt;
  }
  // One byte more than declared, to notice data that runs on.
  std::string data(static_cast<size_t>(entry->size) + 1, '\0');
  uint64_t got = 0;
  bool failed = false;
  // An entry declaring 5 bytes gets a buffer of 6. Intact data stops at 5, and the next read
  // returns 0, which is also where libzip compares the checksum; a sixth byte makes got 6 and is
  // reported as "more".
  while (got < data.size()) {
    const zip_int64_t n = zip_fread(file, data.data() + got, data.size() - got);
    if (n < 0) {
      failed = true;
      break;
    }
    if (n == 0) break;
    got += static_cast<uint64_t>(n);
  }
  // Copied before zip_fclose, which frees the text along with the file.
  std::string why = failed ? std::string(zip_file_strerror(file)) : std::string();
  zip_fclose(file);
  if (failed) {
    SetError(error, "entry '" + entry->name + "' is damaged: " + why);
    return std::nullopt;
  }
  if (got != entry->size) {
    SetError(error, "entry '" + entry->name + "' holds " + (got > entry->size ? "more" : "fewer") +
                        " bytes than the " + std::to_string(entry->size) + " it declares");
    return std::nullopt;
  }
  // Drops the spare byte.
  data.resize(static_cast<size_t>(got));
  return data;
}

void ZipWriter::Add(std::string name, std::string bytes) { entries_.emplace_back(std::move(name), std::move(bytes)); }

std::string ZipWriter::Finish() const {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_error_fini(&error);
  if (!target) throw std::runtime_error("cannot make an archive buffer");
  // A second reference: zip_close gives up the archive's own, and the buffer must outlive it to be
  // read back.
  zip_source_keep(target);
  zip_error_init(&error);
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  zip_error_fini(&error);
  if (!archive) {
    zip_source_free(target);
    throw std::runtime_error("cannot start an archive");
  }
  // Copies the error text before discarding the archive that owns it. It does not return, so the
  // code after each call can count on success.
  auto fail = [&](const std::string& what) {
    const std::string text = what + ": " + zip_strerror(archive);
    zip_discard(archive);
    zip_source_free(target);
    throw std::runtime_error(text);
  };
  for (const auto& [name, bytes] : entries_) {
    // The source points into entries_ without copying, and the data is read during zip_close.
    zip_source_t* data = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!data) fail("cannot add '" + name + "'");
    // With ZIP_FL_OVERWRITE, a name added twice keeps the later bytes. The archive takes over the
    // source on success; on failure it is freed here.
    const zip_int64_t index = zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(data);
      fail("cannot add '" + name + "'");
    }
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kFixedEntryTime, 0);
  }
  if (zip_close(archive) != 0) fail("cannot write the archive");
  std::string out;
  if (zip_source_open(target) == 0) {
    // The size is found by seeking to the end, then the position goes back to the start for the
    // read.
    zip_source_seek(target, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(target);
    zip_source_seek(target, 0, SEEK_SET);
    if (size > 0) {
      out.resize(static_cast<size_t>(size));
      const zip_int64_t n = zip_source_read(target, out.data(), out.size());
      if (n != size) out.clear();
    }
    zip_source_close(target);
  }
  zip_source_free(target);
  // A failed open, an empty buffer and a short read all leave out empty, so this one check covers
  // them.
  if (out.empty()) throw std::runtime_error("cannot read the archive back");
  return out;
}

}  // namespace platform
