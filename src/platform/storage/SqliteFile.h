#pragma once
// What the stores that keep an SQLite database in the data folder share: binding and reading
// text, telling a damaged file from one that is only busy for now, the integrity check, and
// moving a damaged file (with its journal files) aside so that a fresh one can take its place.
// Only the engine layer includes this header.
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::sqlite {

int BindText(sqlite3_stmt* statement, int index, std::string_view text);
std::string ColumnText(sqlite3_stmt* statement, int column);

// Codes that say the file is fine but cannot be used right now (another process holds it, the
// disk is full, ...). Such a file is kept where it is.
bool IsTransient(int code);

// Opens the file for reading and writing, creating it when missing; a symbolic link in its
// place is refused (never followed into another file).
int OpenReadWrite(const std::string& name, sqlite3** db);

// "ok", or what the quick integrity check reports (its first lines, on one line); nullopt with
// `code` set when the check itself could not run.
std::optional<std::string> QuickCheck(sqlite3* db, int& code);

bool PathExists(const std::filesystem::path& path);

// "<file>.corrupt-<YYYYMMDD-HHMMSS>", with a counter when that name is taken.
std::filesystem::path AsideNameFor(const std::filesystem::path& file);

// Moves the file and the journal files SQLite may keep beside it out of the way; `what` names
// the store in the log ("Preferences database").
bool MoveAside(const std::filesystem::path& file, const std::filesystem::path& aside, std::string_view what);

}  // namespace platform::sqlite
