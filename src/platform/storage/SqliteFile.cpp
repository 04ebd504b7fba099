/*
 * Wraps the SQLite calls and file renames needed to open a database, judge its condition and set a
 * damaged one aside. QuickCheck keeps damage, given as text, apart from a check that could not
 * run, given as a code that IsTransient can sort. For the move, AsideNameFor picks a free name
 * that is then handed to MoveAside. Nothing is remembered between calls.
 */
#include "platform/storage/SqliteFile.h"

#include <algorithm>
#include <ctime>
#include <system_error>

#include "platform/base/Log.h"

namespace platform::sqlite {

namespace fs = std::filesystem;

namespace {

// Text for binding: a default-constructed string_view has no data pointer, which SQLite would
// store as NULL instead of "".
const char* TextData(std::string_view text) { return text.data() != nullptr ? text.data() : ""; }

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// The first lines of a multi-line report, on one line.
std::string Summary(const std::string& report) {
  std::string summary;
  size_t start = 0;
  for (int line = 0; line < 3 && start < report.size(); ++line) {
    // A last line without a newline ends at the report's size, which puts start past the end and
    // stops the loop. "a\nb\nc\nd" gives "a; b; c; ...".
    size_t end = std::min(report.find('\n', start), report.size());
    summary += (summary.empty() ? "" : "; ") + report.substr(start, end - start);
    start = end + 1;
  }
  return start < report.size() ? summary + "; ..." : summary;
}

}  // namespace

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view may die before the statement runs.
  return sqlite3_bind_text64(statement, index, TextData(text), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  // The text is fetched before its byte count, because fetching may convert the value and change
  // its length. The count keeps embedded zero bytes.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (text == nullptr) return {};
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

bool IsTransient(int code) {
  // The low byte is the primary code, so extended codes sort alike: 517 & 0xff is 5, SQLITE_BUSY.
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

int OpenReadWrite(const std::string& name, sqlite3** db) {
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
#ifdef SQLITE_OPEN_NOFOLLOW
  flags |= SQLITE_OPEN_NOFOLLOW;
#endif
  // SQLite usually hands out a handle even on failure, and the caller has to close it then too.
  return sqlite3_open_v2(name.c_str(), db, flags, nullptr);
}

std::optional<std::string> QuickCheck(sqlite3* db, int& code) {
  sqlite3_stmt* check = nullptr;
  code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
  std::string report;
  while (code == SQLITE_OK && (code = sqlite3_step(check)) == SQLITE_ROW) {
    report += (report.empty() ? "" : "\n") + ColumnText(check, 0);
    // Back to SQLITE_OK so that the loop steps again; SQLITE_DONE or an error ends it.
    code = SQLITE_OK;
  }
  sqlite3_finalize(check);
  if (code != SQLITE_DONE && code != SQLITE_OK) return std::nullopt;
  code = SQLITE_OK;
  return report == "ok" ? report : Summary(report);
}

bool PathExists(const fs::path& path) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling link counts as existing.
  return fs::exists(fs::symlink_status(path, ec));
}

fs::path AsideNameFor(const fs::path& file) {
  const std::string base = file.string() + ".corrupt-" + Timestamp();
  fs::path aside = base;
  // A leftover journal also rules a name out, since a rename would replace it. The first
  // alternative ends in "-2".
  for (int counter = 2; PathExists(aside) || PathExists(aside.string() + "-journal"); ++counter) {
    aside = base + "-" + std::to_string(counter);
  }
  return aside;
}

bool MoveAside(const fs::path& file, const fs::path& aside, std::string_view what) {
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    log::Error("{} '{}' could not be moved aside: {}", what, file.string(), ec.message());
    return false;
  }
  // Companions keep their suffixes, so SQLite still pairs them with the moved database and not
  // with a fresh one at the old path.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    const fs::path companion = file.string() + suffix;
    if (PathExists(companion)) {
      fs::rename(companion, aside.string() + suffix, ec);
      if (ec) {
        log::Warning("{} '{}': could not move '{}' aside: {}", what, file.string(), companion.string(), ec.message());
      }
    }
  }
  return true;
}

}  // namespace platform::sqlite
