/*
 * Maps relative names to paths below one root and reads, writes, lists and removes files there.
 * Names go through Resolve before the disk is touched, except the empty name that List takes for
 * the root itself. Construction creates the root and then sweeps out temporary files whose writing
 * process is gone. The object keeps only the root path, so each call sees the disk as it is at
 * that moment.
 */
#include "platform/storage/DataFolder.h"

#include "platform/base/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/SqliteFile.h"

#include <fmt/format.h>

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A refused path is shown with its control characters escaped, so the log stays one line.
std::string Printable(std::string_view text) {
  std::string out;
  // Taken as unsigned so that UTF-8 bytes from 0x80 up do not compare as negative and get escaped:
  // a newline becomes \x0a, while an accented letter stays as it is.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) {
      out += fmt::format("\\x{:02x}", c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Why the relative path may not be used, or nullptr when it stays inside the folder.
const char* RefusalReason(std::string_view relative) {
  if (relative.empty()) {
    return "empty path";
  }
  if (relative.find('\0') != std::string_view::npos) {
    return "NUL character";
  }
  if (relative.find('\\') != std::string_view::npos) {
    return "backslash";
  }
  if (relative.front() == '/') {
    return "absolute path";
  }
  // Whole parts are compared, so "a..b" passes and "a/../b" is refused. For "a/b" the parts start
  // at 0 and 2; start then becomes 4, beyond the size of 3, and the loop ends.
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) {
      end = relative.size();
    }
    if (relative.substr(start, end - start) == "..") {
      return "'..' in path";
    }
    start = end + 1;
  }
  return nullptr;
}

const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

}  // namespace

// Reads back the names that TemporaryNameFor builds. The last marker counts, so a target whose own
// name contains one still parses: "a.tmp-x.tmp-812-3" gives 812.
std::optional<int> TemporaryFileWriter(std::string_view name) {
  // "<name>.tmp-<pid>-<n>"
  const size_t mark = name.rfind(".tmp-");
  if (mark == std::string_view::npos || mark == 0) return std::nullopt;
  std::string_view rest = name.substr(mark + 5);
  const size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return std::nullopt;
  const std::string_view pid = rest.substr(0, dash);
  const std::string_view counter = rest.substr(dash + 1);
  const auto digits = [](std::string_view text) { return text.find_first_not_of("0123456789") == std::string_view::npos; };
  // Nine digits at most always fit an int, so the conversion below cannot throw.
  if (!digits(pid) || !digits(counter) || pid.size() > 9) return std::nullopt;
  const int value = std::stoi(std::string(pid));
  // Zero is refused because kill with process id 0 addresses the caller's own process group
  // instead of one process.
  return value > 0 ? std::optional<int>(value) : std::nullopt;
}

DataFolder::DataFolder(fs::path root) : root_(std::move(root)) {
  std::error_code ec;
  fs::create_directories(root_, ec);
  if (ec) {
    log::Error("Cannot create data folder '{}': {}", root_.string(), ec.message());
  } else if (!fs::is_directory(root_, ec)) {
    log::Error("Data folder '{}' is not a folder", root_.string());
  } else {
    RemoveStaleTemporaryFiles();
  }
}

void DataFolder::RemoveStaleTemporaryFiles() const {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
    // Entries directly in the root have depth 0, so root/a/b/file at depth 2 is the deepest that
    // is looked at.
    if (it.depth() >= 2) it.disable_recursion_pending();
    std::error_code typeError;
    // is_regular_file follows links, so links need their own test; they are skipped, not removed.
    if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
    // The writer is probed below with signal 0, which delivers nothing and only tests for the
    // process. Success, or an error such as EPERM, means that it exists; only ESRCH lets the file
    // go. If the id now belongs to another process, the file simply stays until a later start.
    const std::optional<int> writer = TemporaryFileWriter(it->path().filename().string());
    // A writer that still runs (another copy of the game) may be about to rename its file.
    if (!writer || (::kill(*writer, 0) == 0 || errno != ESRCH)) continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) {
      log::Info("Removed '{}', left by a run that ended while writing it", it->path().string());
    }
  }
}

fs::path DataFolder::DefaultRoot() {
  if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return fs::path(xdg) / "mosaro";
  }
  if (const char* home = NonEmptyEnv("HOME"); home != nullptr) {
    return fs::path(home) / ".local" / "share" / "mosaro";
  }
  return fs::path(".") / "mosaro-data";
}

const fs::path& DataFolder::Root() const { return root_; }

std::optional<fs::path> DataFolder::Resolve(std::string_view relative) const {
  if (const char* reason = RefusalReason(relative)) {
    log::Warning("Refused data file path '{}': {}", Printable(relative), reason);
    return std::nullopt;
  }
  // Joining with an absolute path would replace the root altogether, so this line depends on the
  // leading slash having been refused above.
  return root_ / fs::path(relative);
}

bool DataFolder::Exists(std::string_view relative) const {
  auto path = Resolve(relative);
  std::error_code ec;
  return path && fs::exists(*path, ec);
}

std::optional<std::string> DataFolder::Read(std::string_view relative) const {
  auto path = Resolve(relative);
  if (!path) {
    return std::nullopt;
  }
  // A symbolic link in the folder may lead anywhere (a device, another user's file): only what
  // stays inside the folder is read.
  std::error_code ec;
  // exists follows links and is false for a dangling one, so is_symlink is asked first to have
  // those checked too. A plain missing file skips the check and is left to ReadFile.
  if (fs::is_symlink(*path, ec) || fs::exists(*path, ec)) {
    const fs::path real = fs::weakly_canonical(*path, ec);
    // The root is resolved as well; otherwise a root that is itself reached through a link would
    // make its own files seem to lie outside.
    const fs::path home = fs::weakly_canonical(root_, ec);
    // Compares part by part, not as text, so /data/mosaro2 is not taken to lie inside
    // /data/mosaro. The file is inside when the whole root path was matched.
    const auto [homeEnd, realAt] = std::mismatch(home.begin(), home.end(), real.begin(), real.end());
    if (ec || homeEnd != home.end()) {
      log::Warning("Cannot read '{}': it leads out of the data folder", path->string());
      return std::nullopt;
    }
  }
  return ReadFile(*path);
}

std::optional<std::string> DataFolder::MoveAside(std::string_view relative) const {
  auto path = Resolve(relative);
  if (!path) {
    return std::nullopt;
  }
  const fs::path aside = sqlite::AsideNameFor(*path);
  std::error_code ec;
  fs::rename(*path, aside, ec);
  if (ec) {
    log::Error("Cannot move '{}' aside: {}", path->string(), ec.message());
    return std::nullopt;
  }
  log::Warning("'{}' was moved aside to '{}'", path->string(), aside.string());
  // Only the file name is returned, without the sub-folder that the relative path may have had.
  return aside.filename().string();
}

bool DataFolder::Write(std::string_view relative, std::string_view contents) const {
  auto path = Resolve(relative);
  return path && WriteFileAtomically(*path, contents);
}

bool DataFolder::Remove(std::string_view relative) const {
  auto path = Resolve(relative);
  if (!path) {
    return false;
  }
  std::error_code ec;
  bool removed = fs::remove(*path, ec);
  if (ec) {
    log::Error("Cannot remove '{}': {}", path->string(), ec.message());
    return false;
  }
  return removed;
}

std::vector<std::string> DataFolder::List(std::string_view relativeFolder) const {
  // The empty name must go around Resolve, which refuses it.
  std::optional<fs::path> folder = relativeFolder.empty() ? root_ : Resolve(relativeFolder);
  std::vector<std::string> names;
  if (!folder) {
    return names;
  }
  std::error_code ec;
  fs::directory_iterator it(*folder, ec);
  if (ec) {
    if (ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
      log::Warning("Cannot list '{}': {}", folder->string(), ec.message());
    }
    return names;
  }
  // Advancing with an error code keeps a failing walk from throwing. The names found up to then
  // are still returned, with a warning, so a list can be partial.
  while (it != fs::directory_iterator()) {
    std::error_code typeError;
    if (it->is_regular_file(typeError)) {
      names.push_back(it->path().filename().string());
    }
    if (it.increment(ec); ec) {
      break;
    }
  }
  if (ec) {
    log::Warning("Cannot list '{}': {}", folder->string(), ec.message());
  }
  // Directory order is unspecified; sorting gives callers the same order on each run.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform
