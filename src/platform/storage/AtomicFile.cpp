/*
 * Replaces a file by writing a uniquely named sibling and renaming it over the target, and reads
 * whole files up to a byte limit. The order write, fsync, close, rename, folder fsync carries the
 * guarantee: renaming before the data is on disk could leave an empty or partial file after a
 * power loss. Both functions hold their descriptors in a small owning wrapper, so an early return
 * closes them.
 */
#include "platform/storage/AtomicFile.h"

#include "platform/base/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// Closes the descriptor when it goes out of scope, unless it was closed explicitly.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Closes now and reports the result (a delayed write error can surface here).
  bool Close() {
    // The member is cleared before the call, so the destructor cannot close the same number again,
    // even when close fails; by then the number may belong to another open file.
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// write may take fewer bytes than offered, so the loop advances by what was accepted: if 4 of 10
// bytes are taken, the next call starts at offset 4 with 6 left. Empty contents succeed without a
// call. On failure errno is left for the caller's message.
bool WriteAll(int fd, std::string_view contents) {
  const char* data = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

bool FsyncRetrying(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

// The name stays in the target's folder because rename works only within one filesystem. The
// process id separates running processes and the atomic counter separates writes within one: the
// first write of save.xml by process 812 uses save.xml.tmp-812-0. TemporaryFileWriter parses this
// form, so the two must change together.
fs::path TemporaryNameFor(const fs::path& path) {
  static std::atomic<unsigned> counter{0};
  std::string name = path.filename().string();
  name += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  return path.parent_path() / name;
}

}  // namespace

bool WriteFileAtomically(const fs::path& path, std::string_view contents) {
  if (path.empty() || !path.has_filename()) {
    log::Error("Cannot write '{}': not a file path", path.string());
    return false;
  }
  const fs::path folder = path.parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
      log::Error("Cannot write '{}': cannot create folder '{}': {}", path.string(), folder.string(),
                 ec.message());
      return false;
    }
  }

  const fs::path temporary = TemporaryNameFor(path);
  // O_EXCL makes the open fail when the name already exists, so a leftover file or a link of that
  // name is not written through.
  FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (!fd.Valid()) {
    log::Error("Cannot write '{}': cannot create temporary file '{}': {}", path.string(),
               temporary.string(), ErrnoText(errno));
    return false;
  }

  // Any failure from here on removes the temporary file; the target has not been touched yet.
  auto fail = [&](std::string_view step) {
    // Saved first, because closing and unlinking may change errno before the message is built.
    const int error = errno;
    // Already invalid when closing was the step that failed, since Close gives up the descriptor
    // whatever its result.
    if (fd.Valid()) {
      fd.Close();
    }
    ::unlink(temporary.c_str());
    log::Error("Cannot write '{}': {} failed: {}", path.string(), step, ErrnoText(error));
    return false;
  };

  // A replaced file keeps its permissions.
  struct stat existing {};
  // Done before the rename, so the file does not first appear under its final name with other
  // permissions. A new file keeps the 0644 from open, reduced by the umask.
  if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    ::fchmod(fd.Get(), existing.st_mode & 07777);
  }
  if (!WriteAll(fd.Get(), contents)) {
    return fail("writing");
  }
  if (!FsyncRetrying(fd.Get())) {
    return fail("flushing to disk");
  }
  // Closed by hand because the destructor would drop the result, and an error here must still stop
  // the rename.
  if (!fd.Close()) {
    return fail("closing");
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    return fail("renaming the temporary file over it");
  }

  // Makes the rename itself durable. The new contents are already in place, so a failure here
  // only weakens the guarantee against a power loss: warn, but report the write as done.
  const fs::path folderToFlush = folder.empty() ? fs::path(".") : folder;
  FileDescriptor folderFd(::open(folderToFlush.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folderFd.Valid() || !FsyncRetrying(folderFd.Get())) {
    log::Warning("Wrote '{}' but could not flush folder '{}': {}", path.string(),
                 folderToFlush.string(), ErrnoText(errno));
  }
  return true;
}

std::optional<std::string> ReadFile(const fs::path& path, size_t maxBytes) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.Valid()) {
    // ENOTDIR means that a parent in the path is itself a file, so the target cannot exist and
    // counts as missing.
    if (errno != ENOENT && errno != ENOTDIR) {
      log::Warning("Cannot read '{}': {}", path.string(), ErrnoText(errno));
    }
    return std::nullopt;
  }
  struct stat info {};
  // Asks about the open descriptor, not the path, so the file that is checked is the one that is
  // read even if the path is replaced in between.
  if (::fstat(fd.Get(), &info) != 0) {
    log::Warning("Cannot read '{}': {}", path.string(), ErrnoText(errno));
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    log::Warning("Cannot read '{}': not a regular file", path.string());
    return std::nullopt;
  }
  if (info.st_size < 0 || static_cast<uintmax_t>(info.st_size) > maxBytes) {
    log::Warning("Cannot read '{}': {} bytes, more than the {} a file may have", path.string(), info.st_size, maxBytes);
    return std::nullopt;
  }
  std::string contents;
  contents.reserve(static_cast<size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    ssize_t count = ::read(fd.Get(), buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      log::Warning("Cannot read '{}': {}", path.string(), ErrnoText(errno));
      return std::nullopt;
    }
    if (count == 0) {
      break;
    }
    // A file that grows while it is read is held to the limit as well.
    if (contents.size() + static_cast<size_t>(count) > maxBytes) {
      log::Warning("Cannot read '{}': more than the {} bytes a file may have", path.string(), maxBytes);
      return std::nullopt;
    }
    contents.append(buffer, static_cast<size_t>(count));
  }
  return contents;
}

}  // namespace platform
