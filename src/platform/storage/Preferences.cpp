/*
 * Keeps all preferences in a map that answers the reads, and mirrors changes into an SQLite table
 * inside a transaction that stays open between saves. Opening checks the file and fills the map; a
 * save commits and begins the next transaction. When a database write fails, the map still holds
 * the right values and a flag makes the next save write all of them again. A damaged file is moved
 * aside and replaced by a new one, while one that is merely unavailable stays in place and the
 * session runs in memory.
 */
#include "platform/storage/Preferences.h"

#include "platform/base/Log.h"

#include "platform/storage/SqliteFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <optional>
#include <system_error>
#include <utility>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The value column has no declared type, so SQLite keeps the kind that was bound: 3 stays an
// integer and 3.0 a float. Load relies on this to restore the right kind, and EnsureTable accepts
// this layout only.
constexpr const char* kCreateTable =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

using sqlite::BindText;
using sqlite::ColumnText;
using sqlite::IsTransient;
using sqlite::PathExists;

}  // namespace

// Owns one SQLite connection and its prepared statements, which Prepare makes once and later calls
// reuse. The object exists before the store is known to be usable, so each failed way through Open
// releases the connection by destroying it.
class Preferences::Database {
 public:
  Database(sqlite3* db, std::string name) : db_(db), name_(std::move(name)) {}
  ~Database() {
    // Statements are finalized before the connection is closed. Those still null because Prepare
    // stopped early are harmless here, as finalizing null does nothing.
    for (sqlite3_stmt* statement : {select_, upsert_, remove_, removeAll_, begin_, commit_}) {
      sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db_);  // rolls back an open transaction
  }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Why the database cannot serve as the store, and whether the file itself is at fault.
  struct Failure {
    std::string reason;
    // True lets OpenFile move the file aside and start anew; false, for a transient error or a
    // read-only file, leaves it where it is.
    bool badFile;
  };

  // Opens the store at the given SQLite file name (":memory:" for an in-memory one), reads all
  // values and begins the first transaction.
  static std::unique_ptr<Database> Open(const std::string& name, Values& values,
                                        std::optional<Failure>& failure) {
    sqlite3* raw = nullptr;
    int code = name == ":memory:"
                   ? sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                   : sqlite::OpenReadWrite(name, &raw);
    // Wrapped before the code is checked, because SQLite usually hands out a connection even when
    // opening fails, and that one must be closed too.
    auto database = std::make_unique<Database>(raw, name);
    if (code != SQLITE_OK) {
      failure = Failure{raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(code),
                        !IsTransient(code)};
      return nullptr;
    }
    failure = database->Prepare(values);
    return failure ? nullptr : std::move(database);
  }

  const std::string& Name() const { return name_; }
  std::string LastError() const { return sqlite3_errmsg(db_); }

  bool Upsert(std::string_view key, const Value& value) {
    BindText(upsert_, 1, key);
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_int(upsert_, 2, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      // Widening to double is exact, so Load's narrowing gives back the same float.
      sqlite3_bind_double(upsert_, 2, static_cast<double>(*f));
    } else {
      BindText(upsert_, 2, std::get<std::string>(value));
    }
    return Run(upsert_);
  }

  bool Remove(std::string_view key) {
    BindText(remove_, 1, key);
    return Run(remove_);
  }

  bool RemoveAll() { return Run(removeAll_); }

  // Writes every value again, for when the database may have lost changes.
  bool Rewrite(const Values& values) {
    // Deleting and refilling share one transaction, so the file shows either the old rows or the
    // complete new set once the caller commits. After a failure the caller must not commit; the
    // next attempt deletes everything again first.
    if (!BeginIfNeeded() || !RemoveAll()) {
      return false;
    }
    for (const auto& [key, value] : values) {
      if (!Upsert(key, value)) {
        return false;
      }
    }
    return true;
  }

  // Without an open transaction nothing is pending, which counts as success.
  bool Commit() { return InTransaction() ? Run(commit_) : true; }

  bool BeginIfNeeded() { return InTransaction() || Run(begin_); }

  // Autocommit is off exactly while a transaction is open. SQLite is asked each time instead of a
  // flag being kept, because some errors roll the transaction back on their own.
  bool InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

  // Set when a write failed, so the next save writes everything again.
  bool needsRewrite = false;

 private:
  std::optional<Failure> Prepare(Values& values) {
    // SQLite can fall back to read-only access when read-write was asked for, so this is tested
    // here instead of showing up at the first write.
    if (sqlite3_db_readonly(db_, "main") == 1) {
      return Failure{"the file is read-only", false};
    }
    if (auto failure = QuickCheck()) {
      return failure;
    }
    // Must come before the statements are prepared: they name the table and do not compile without
    // it.
    if (auto failure = EnsureTable()) {
      return failure;
    }
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&select_, "SELECT key, value FROM preferences"},
        {&upsert_,
         "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
         "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&remove_, "DELETE FROM preferences WHERE key = ?1"},
        {&removeAll_, "DELETE FROM preferences"},
        {&begin_, "BEGIN"},
        {&commit_, "COMMIT"},
    };
    for (const auto& [statement, sql] : statements) {
      if (int code = sqlite3_prepare_v2(db_, sql, -1, statement, nullptr); code != SQLITE_OK) {
        return FailureFrom(code);
      }
    }
    if (auto failure = Load(values)) {
      return failure;
    }
    // A plain BEGIN takes no lock until the first read or write, so an idle open transaction does
    // not hold up other users of the file.
    if (!Run(begin_)) {
      return FailureFrom(sqlite3_errcode(db_));
    }
    return std::nullopt;
  }

  std::optional<Failure> QuickCheck() {
    int code = SQLITE_OK;
    const std::optional<std::string> report = sqlite::QuickCheck(db_, code);
    if (!report) {
      return FailureFrom(code);
    }
    if (*report != "ok") {
      return Failure{"integrity check failed: " + *report, true};
    }
    return std::nullopt;
  }

  // Creates the table in a new database, or checks the layout of an existing one.
  std::optional<Failure> EnsureTable() {
    sqlite3_stmt* info = nullptr;
    int code = sqlite3_prepare_v2(db_, "PRAGMA table_info(preferences)", -1, &info, nullptr);
    int columns = 0;
    bool layoutOk = true;
    while (code == SQLITE_OK && (code = sqlite3_step(info)) == SQLITE_ROW) {
      const std::string name = ColumnText(info, 1);
      const std::string type = ColumnText(info, 2);
      const int primaryKey = sqlite3_column_int(info, 5);
      const bool expected = (name == "key" && sqlite3_stricmp(type.c_str(), "TEXT") == 0 &&
                             primaryKey == 1) ||
                            (name == "value" && type.empty() && primaryKey == 0);
      layoutOk = layoutOk && expected;
      ++columns;
      // Turns the row result back into OK, which the loop condition needs in order to step again.
      code = SQLITE_OK;
    }
    sqlite3_finalize(info);
    if (code != SQLITE_DONE && code != SQLITE_OK) {
      return FailureFrom(code);
    }
    if (columns == 0) {
      if (int created = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
          created != SQLITE_OK) {
        return FailureFrom(created);
      }
      return std::nullopt;
    }
    // Column names in a table are unique, so two columns that both matched must be one key and one
    // value.
    if (!layoutOk || columns != 2) {
      return Failure{"table 'preferences' has an unexpected layout", true};
    }
    return std::nullopt;
  }

  // The stored kind picks the kind in the map. A skipped row is only ignored: it stays in the
  // table until its key is set again or all rows are deleted, which a full rewrite does as well.
  std::optional<Failure> Load(Values& values) {
    int code;
    while ((code = sqlite3_step(select_)) == SQLITE_ROW) {
      std::string key = ColumnText(select_, 0);
      switch (sqlite3_column_type(select_, 1)) {
        case SQLITE_INTEGER: {
          sqlite3_int64 number = sqlite3_column_int64(select_, 1);
          // SQLite integers have 64 bits: 3000000000 is above INT_MAX (2147483647) and is skipped,
          // not wrapped to a different number.
          if (number < INT_MIN || number > INT_MAX) {
            log::Warning("Preferences database '{}': ignoring '{}', {} is out of range", name_,
                         key, number);
          } else {
            values.insert_or_assign(std::move(key), static_cast<int>(number));
          }
          break;
        }
        case SQLITE_FLOAT:
          values.insert_or_assign(std::move(key),
                                  static_cast<float>(sqlite3_column_double(select_, 1)));
          break;
        case SQLITE_TEXT:
          values.insert_or_assign(std::move(key), ColumnText(select_, 1));
          break;
        default:
          log::Warning("Preferences database '{}': ignoring '{}', its value has no known kind",
                       name_, key);
          break;
      }
    }
    sqlite3_reset(select_);
    if (code != SQLITE_DONE) {
      // A read that fails midway has filled part of the map; clearing it keeps a partial set from
      // passing for the whole store.
      values.clear();
      return FailureFrom(code);
    }
    return std::nullopt;
  }

  // Call it right after the failing step, since the text describes the connection's most recent
  // error.
  Failure FailureFrom(int code) const { return Failure{LastError(), !IsTransient(code)}; }

  // Steps a statement that returns no rows and makes it ready for the next use.
  bool Run(sqlite3_stmt* statement) {
    // These statements return no rows, so DONE is the one good result. Resetting keeps the bound
    // values, hence the separate clearing.
    int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE;
  }

  sqlite3* db_;
  std::string name_;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* removeAll_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
};

Preferences::Preferences(std::unique_ptr<Database> database, Values values)
    : database_(std::move(database)), values_(std::move(values)) {}

// Commits changes that were not saved yet, including a gathered save still waiting. This runs
// before the members are destroyed, and closing the database would roll the open transaction back.
Preferences::~Preferences() { SaveChanges(); }

std::unique_ptr<Preferences> Preferences::OpenInMemory() {
  Values values;
  std::optional<Database::Failure> failure;
  auto database = Database::Open(":memory:", values, failure);
  if (!database) {
    log::Error("Preferences database in memory cannot be created: {}; preferences are not stored",
               failure->reason);
  }
  // A null database is passed on as well: the object then works from the map alone, and the
  // methods that use the database test for null first.
  return std::unique_ptr<Preferences>(new Preferences(std::move(database), std::move(values)));
}

std::unique_ptr<Preferences> Preferences::OpenFile(const fs::path& file) {
  const std::string name = file.string();
  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);  // a failure shows when opening
  }

  std::optional<Database::Failure> failure;
  std::unique_ptr<Database> database;
  Values values;
  const fs::file_status status = fs::status(file, ec);
  // A missing file passes this test and goes on to be opened. A folder or a device is not opened
  // at all, but counts as a bad file and may be moved aside.
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    failure = Database::Failure{"not a regular file", true};
  } else {
    database = Database::Open(name, values, failure);
  }
  if (database) {
    return std::unique_ptr<Preferences>(new Preferences(std::move(database), std::move(values)));
  }

  log::Error("Preferences database '{}' cannot be used: {}", name, failure->reason);
  if (failure->badFile && PathExists(file)) {
    const fs::path aside = sqlite::AsideNameFor(file);
    if (sqlite::MoveAside(file, aside, "Preferences database")) {
      log::Error("Preferences database '{}' moved aside to '{}'; starting with empty preferences",
                 name, aside.string());
      // The map can already be filled when only the last step of Prepare, beginning the
      // transaction, failed.
      values.clear();
      database = Database::Open(name, values, failure);
      if (database) {
        return std::unique_ptr<Preferences>(
            new Preferences(std::move(database), std::move(values)));
      }
      log::Error("Preferences database '{}' cannot be created: {}", name, failure->reason);
    }
  }
  log::Error("Preferences database '{}' is not available; preferences are kept in memory for "
             "this session only",
             name);
  return OpenInMemory();
}

// Kinds are not converted, here or in the other getters: after SetFloat("volume", 1.0f),
// GetInt("volume", 5) returns 5.
int Preferences::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  const int* value = it != values_.end() ? std::get_if<int>(&it->second) : nullptr;
  return value != nullptr ? *value : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  const float* value = it != values_.end() ? std::get_if<float>(&it->second) : nullptr;
  return value != nullptr ? *value : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  const std::string* value =
      it != values_.end() ? std::get_if<std::string>(&it->second) : nullptr;
  return value != nullptr ? *value : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) { Store(key, value); }

void Preferences::SetFloat(std::string_view key, float value) {
  // SQLite turns a bound NaN into NULL, which the NOT NULL column rejects. Once in the map it
  // would make each full rewrite fail, so it is stopped here.
  if (std::isnan(value)) {
    log::Warning("Preferences: refused to store NaN for '{}'", key);
    return;
  }
  Store(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  Store(key, std::string(value));
}

void Preferences::Store(std::string_view key, Value value) {
  // Once a rewrite is due, single changes skip the database, as the next save writes the whole map
  // anyway.
  if (database_ != nullptr && !database_->needsRewrite) {
    if (!database_->BeginIfNeeded() || !database_->Upsert(key, value)) {
      log::Error("Preferences database '{}': cannot store '{}': {}", database_->Name(), key,
                 database_->LastError());
      database_->needsRewrite = true;
    }
  }
  // The map takes the value even when the database refused it, so reads see it at once and the
  // rewrite can store it later.
  if (auto it = values_.find(key); it != values_.end()) {
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // An unknown key returns before the database is used, so no transaction is begun for nothing.
  if (it == values_.end()) {
    return;
  }
  values_.erase(it);
  if (database_ != nullptr && !database_->needsRewrite) {
    if (!database_->BeginIfNeeded() || !database_->Remove(key)) {
      log::Error("Preferences database '{}': cannot delete '{}': {}", database_->Name(), key,
                 database_->LastError());
      database_->needsRewrite = true;
    }
  }
}

void Preferences::DeleteAll() {
  // Should the delete below fail, the later rewrite has the same effect, since it stores only what
  // the map holds by then.
  values_.clear();
  if (database_ != nullptr && !database_->needsRewrite) {
    if (!database_->BeginIfNeeded() || !database_->RemoveAll()) {
      log::Error("Preferences database '{}': cannot delete all keys: {}", database_->Name(),
                 database_->LastError());
      database_->needsRewrite = true;
    }
  }
}

void Preferences::Save() {
  // While saves are gathered a request is only noted, so many calls cost a single commit at the
  // next flush.
  if (gatherSaves_) {
    saveAsked_ = true;
    return;
  }
  CommitNow();
}

void Preferences::CommitNow() {
  // Cleared even if saving then fails, so FlushSaves does not retry by itself. The changes wait in
  // the open transaction, or behind needsRewrite, for the next save.
  saveAsked_ = false;
  SaveChanges();
  if (database_ != nullptr) {
    // The result can be ignored because each later change begins a transaction itself if none is
    // open.
    database_->BeginIfNeeded();
  }
}

void Preferences::SetGatherSaves(bool gather) {
  // Leaving the gathering mode carries out a noted save first; with the mode off, Save commits
  // directly and would leave the old request pending.
  if (!gather) FlushSaves();
  gatherSaves_ = gather;
}

void Preferences::FlushSaves() {
  if (saveAsked_) CommitNow();
}

void Preferences::SaveChanges() {
  if (database_ == nullptr) {
    return;
  }
  if (database_->needsRewrite) {
    // On success the flag drops and the commit follows in the same call. On failure it stays set
    // and the commit is skipped, so a half-finished rewrite does not reach the file.
    database_->needsRewrite = !database_->Rewrite(values_);
  }
  // If the commit fails but the transaction is still open, as with a busy database, the changes
  // are still in it and the next save simply commits again.
  if (database_->needsRewrite || !database_->Commit()) {
    log::Error("Preferences database '{}': saving failed: {}", database_->Name(),
               database_->LastError());
    // A failed commit may have rolled the transaction back; then only a full rewrite restores
    // what the memory holds.
    if (!database_->InTransaction()) {
      database_->needsRewrite = true;
    }
  }
}

}  // namespace platform
