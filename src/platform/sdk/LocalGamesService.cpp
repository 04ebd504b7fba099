/*
 * Keeps one player's achievements and scores in an SQLite database and falls back to an in-memory
 * one when the file cannot be used. Opening a file checks its integrity, schema version and
 * columns; a file at fault is moved aside and a second, fresh one is tried. Reports read the
 * stored record through Find, merge the new value into it and write it back through Store, which
 * also raises the unlock. Both sides share the cached statements of one Database, and without a
 * Database reports answer false and loads come back empty.
 */
#include "platform/sdk/LocalGamesService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <set>
#include <system_error>
#include <utility>

#include "platform/base/Log.h"
#include "platform/storage/SqliteFile.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kWhat = "Games profile database";

// The version number is set last: sqlite3_exec stops at the first error, so a creation that breaks
// off leaves tables with version 0, which Prepare does not accept as a profile. Scores have no
// key, so equal scores are kept as separate rows. The index has the order that LoadTopScores asks
// for.
constexpr const char* kCreateSchema =
    "CREATE TABLE profile (id INTEGER PRIMARY KEY CHECK (id = 1), name TEXT NOT NULL, created_at INTEGER NOT NULL);"
    "CREATE TABLE achievements (id TEXT PRIMARY KEY NOT NULL, progress REAL NOT NULL, steps INTEGER NOT NULL,"
    " unlocked INTEGER NOT NULL, unlocked_at INTEGER NOT NULL, reported_at INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE scores (leaderboard TEXT NOT NULL, score INTEGER NOT NULL, reported_at INTEGER NOT NULL);"
    "CREATE INDEX scores_by_leaderboard ON scores (leaderboard, score DESC, reported_at);"
    "PRAGMA user_version = 1;";

// The tables and the columns each must have.
struct TableLayout {
  const char* name;
  // A sorted set, because std::includes in Prepare needs both of its ranges in order.
  std::set<std::string> columns;
};
const TableLayout kTables[] = {
    {"profile", {"id", "name", "created_at"}},
    {"achievements", {"id", "progress", "steps", "unlocked", "unlocked_at", "reported_at"}},
    {"scores", {"leaderboard", "score", "reported_at"}},
};

// Why a database was refused. OpenFile moves the file aside only when badFile is true; otherwise
// the file stays and the session runs in memory.
struct Failure {
  std::string reason;
  bool badFile;  // the file is at fault (moved aside) rather than busy, read-only or newer
};

// A progress as read from the file: a number from 0 to 100 whatever the row holds.
double CleanProgress(double value) { return std::isfinite(value) ? std::clamp(value, 0.0, 100.0) : 0.0; }

}  // namespace

// Owns the connection and its prepared statements. Open returns an instance only after Prepare has
// accepted the contents, so the service's methods need not check the tables again.
class LocalGamesService::Database {
 public:
  Database(sqlite3* db, std::string name) : db_(db), name_(std::move(name)) {}
  // The statements in statements_ are finalized after this body, when the members go.
  // sqlite3_close_v2 allows that: the connection lingers until its last statement is finalized,
  // whereas sqlite3_close would refuse with SQLITE_BUSY and leave it open.
  ~Database() { sqlite3_close_v2(db_); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  static std::unique_ptr<Database> Open(const std::string& name, bool inMemory, std::optional<Failure>& failure) {
    sqlite3* raw = nullptr;
    const int code = inMemory ? sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                              : sqlite::OpenReadWrite(name, &raw);
    // The handle gets its owner before the code is checked, since SQLite usually hands one back
    // even when opening fails and it must still be closed. It also holds the error text, which is
    // copied into the failure before the handle goes. A null handle has no text of its own, so the
    // code's general text is used.
    auto database = std::make_unique<Database>(raw, name);
    if (code != SQLITE_OK) {
      failure = Failure{raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(code), !sqlite::IsTransient(code)};
      return nullptr;
    }
    // From here on the codes given to IsTransient are the extended ones, which carry more than the
    // basic result.
    sqlite3_extended_result_codes(raw, 1);
    // Prepare's answer replaces whatever failure held before, so a successful second attempt in
    // OpenFile clears the reason of the first.
    failure = database->Prepare();
    return failure ? nullptr : std::move(database);
  }

  sqlite3* Db() const { return db_; }
  const std::string& Name() const { return name_; }
  std::string LastError() const { return sqlite3_errmsg(db_); }

  // A statement in use: reset when it goes, so that no statement holds the file's transaction
  // open (every write is committed when its statement is done).
  class Query {
   public:
    // May hold null when the SQL could not be prepared, so callers test it before use. Two live
    // Query objects with the same SQL would share one statement, and the first to go would reset
    // it for the other.
    explicit Query(sqlite3_stmt* statement) : statement_(statement) {}
    ~Query() {
      if (statement_) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
      }
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    operator sqlite3_stmt*() const { return statement_; }

   private:
    sqlite3_stmt* statement_;
  };

  // A statement of this database, prepared on first use and kept.
  Query Statement(const char* sql) {
    // The SQL text is the key, so two texts that differ only in a space are prepared separately.
    auto it = statements_.find(sql);
    if (it != statements_.end()) return Query(it->second.get());
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
      log::Error("{} '{}': {}", kWhat, name_, LastError());
      // A failed prepare is not cached: the next call with this SQL tries again. Finalizing the
      // null statement does nothing.
      sqlite3_finalize(statement);
      return Query(nullptr);
    }
    statements_.emplace(sql, StatementPtr(statement));
    return Query(statement);
  }

  bool Execute(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

 private:
  struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
  };
  using StatementPtr = std::unique_ptr<sqlite3_stmt, Finalize>;

  Failure FailureFrom(int code) const { return Failure{LastError(), !sqlite::IsTransient(code)}; }

  int UserVersion() {
    sqlite3_stmt* statement = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      version = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    return version;
  }

  // The column names of a table; empty when there is no such table.
  std::set<std::string> Columns(const char* table, int& code) {
    sqlite3_stmt* info = nullptr;
    const std::string sql = std::string("PRAGMA table_info(") + table + ")";
    code = sqlite3_prepare_v2(db_, sql.c_str(), -1, &info, nullptr);
    std::set<std::string> columns;
    // Each row sets code back to SQLITE_OK to keep the loop going. The loop ends with SQLITE_DONE,
    // turned into SQLITE_OK below, or with an error that stays in code, so the caller can tell a
    // missing table from a failed read.
    while (code == SQLITE_OK && (code = sqlite3_step(info)) == SQLITE_ROW) {
      columns.insert(sqlite::ColumnText(info, 1));
      code = SQLITE_OK;
    }
    sqlite3_finalize(info);
    if (code == SQLITE_DONE) code = SQLITE_OK;
    return columns;
  }

  // Counts indexes and other schema objects as well as tables, so 0 means a database with nothing
  // in it.
  int TableCount(int& code) {
    sqlite3_stmt* statement = nullptr;
    int count = 0;
    code = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master", -1, &statement, nullptr);
    if (code == SQLITE_OK && (code = sqlite3_step(statement)) == SQLITE_ROW) {
      count = sqlite3_column_int(statement, 0);
      code = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return count;
  }

  // Accepts the database, creates the schema in an empty one, or says why it is refused. The order
  // matters: the integrity check comes before the contents are relied on, and the version before
  // the columns, since another version may have other columns.
  std::optional<Failure> Prepare() {
    // SQLite can open a write-protected file for reading only and still report success, so this
    // has to be asked separately.
    if (sqlite3_db_readonly(db_, "main") == 1) return Failure{"the file is read-only", false};
    int code = SQLITE_OK;
    // No report means the check itself could not run, and code says why; a report other than "ok"
    // describes damage found in the file.
    const std::optional<std::string> report = sqlite::QuickCheck(db_, code);
    if (!report) return FailureFrom(code);
    if (*report != "ok") return Failure{"integrity check failed: " + *report, true};
    const int objects = TableCount(code);
    if (code != SQLITE_OK) return FailureFrom(code);
    const int version = UserVersion();
    // A new SQLite file has version 0 and no objects. Both are required: version 0 with tables
    // present belongs to something else and is refused below.
    if (objects == 0 && version == 0) {
      if (!Execute(kCreateSchema)) return FailureFrom(sqlite3_errcode(db_));
      return std::nullopt;
    }
    // Tested before the general mismatch so that a newer profile is kept: with schema version 1, a
    // file of version 2 stays in place, while one of version 0 that has tables is moved aside.
    if (version > kSchemaVersion) {
      return Failure{"it was written by a newer version of the game (schema " + std::to_string(version) + ")", false};
    }
    if (version != kSchemaVersion) return Failure{"it holds no games profile (schema " + std::to_string(version) + ")", true};
    for (const TableLayout& table : kTables) {
      const std::set<std::string> columns = Columns(table.name, code);
      if (code != SQLITE_OK) return FailureFrom(code);
      // Extra columns are accepted; only a missing one refuses the table.
      if (!std::includes(columns.begin(), columns.end(), table.columns.begin(), table.columns.end())) {
        return Failure{std::string("table '") + table.name + "' has an unexpected layout", true};
      }
    }
    return std::nullopt;
  }

  sqlite3* db_;
  std::string name_;
  std::map<std::string, StatementPtr, std::less<>> statements_;
};

LocalGamesService::LocalGamesService(std::unique_ptr<Database> database, bool onDisk)
    : database_(std::move(database)), onDisk_(onDisk) {}

// Defined here because destroying database_ needs the complete Database type, which the header
// only declares.
LocalGamesService::~LocalGamesService() = default;

// Returns a service even when the database cannot be created. It then has a null database_, which
// the other methods check before use.
std::unique_ptr<LocalGamesService> LocalGamesService::OpenInMemory() {
  std::optional<Failure> failure;
  auto database = Database::Open(":memory:", true, failure);
  if (!database) log::Error("{} in memory cannot be created: {}; nothing is kept", kWhat, failure->reason);
  return std::unique_ptr<LocalGamesService>(new LocalGamesService(std::move(database), false));
}

std::unique_ptr<LocalGamesService> LocalGamesService::OpenFile(const fs::path& file) {
  const std::string name = file.string();
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);  // a failure shows when opening

  std::optional<Failure> failure;
  std::unique_ptr<Database> database;
  const fs::file_status status = fs::symlink_status(file, ec);
  // symlink_status looks at the path itself, so a link counts as not regular even when it points
  // to a regular file. A path that does not exist goes on to Open, which creates the file.
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    failure = Failure{"not a regular file", true};
  } else {
    database = Database::Open(name, false, failure);
  }
  if (database) return std::unique_ptr<LocalGamesService>(new LocalGamesService(std::move(database), true));

  log::Error("{} '{}' cannot be used: {}", kWhat, name, failure->reason);
  // With nothing at the path, for example because its folder could not be created, there is
  // nothing to move and the session goes straight to memory.
  if (failure->badFile && sqlite::PathExists(file)) {
    database.reset();
    const fs::path aside = sqlite::AsideNameFor(file);
    if (sqlite::MoveAside(file, aside, kWhat)) {
      log::Error("{} '{}' moved aside to '{}'; starting with a fresh profile", kWhat, name, aside.string());
      database = Database::Open(name, false, failure);
      if (database) return std::unique_ptr<LocalGamesService>(new LocalGamesService(std::move(database), true));
      log::Error("{} '{}' cannot be created: {}", kWhat, name, failure->reason);
    }
  }
  log::Error("{} '{}' is not available; the games profile is kept in memory for this session only", kWhat, name);
  return OpenInMemory();
}

void LocalGamesService::SetScreens(std::function<void()> achievements, std::function<void()> leaderboards) {
  showAchievements_ = std::move(achievements);
  showLeaderboards_ = std::move(leaderboards);
}

int64_t LocalGamesService::Now() const {
  if (now_) return now_();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void LocalGamesService::SignIn(ResultCallback onResult) {
  bool ok = database_ != nullptr;
  if (ok) {
    auto statement =
        database_->Statement("INSERT INTO profile (id, name, created_at) VALUES (1, 'Player', ?1) ON CONFLICT (id) DO NOTHING");
    // When the profile row already exists, the insert does nothing and still ends with
    // SQLITE_DONE, so repeated sign-ins succeed and keep the first created_at.
    ok = statement != nullptr && sqlite3_bind_int64(statement, 1, Now()) == SQLITE_OK && sqlite3_step(statement) == SQLITE_DONE;
    if (!ok) log::Error("{} '{}': the profile cannot be written: {}", kWhat, database_->Name(), database_->LastError());
  }
  signedIn_ = ok;
  log::Info("Games service: the local profile is {}", ok ? "signed in" : "not available");
  // Runs before SignIn returns and after signedIn_ is set, so the callback sees the new state.
  if (onResult) onResult(ok);
}

std::optional<AchievementRecord> LocalGamesService::Find(const std::string& id) const {
  if (!database_) return std::nullopt;
  auto statement = database_->Statement(
      "SELECT progress, steps, unlocked, unlocked_at, reported_at FROM achievements WHERE id = ?1");
  if (!statement) return std::nullopt;
  sqlite::BindText(statement, 1, id);
  if (sqlite3_step(statement) != SQLITE_ROW) return std::nullopt;
  AchievementRecord record;
  record.id = id;
  record.percentCompleted = CleanProgress(sqlite3_column_double(statement, 0));
  // Clamped before the cast: a stored 3000000000 becomes 2147483647 and a negative count becomes
  // 0. IncrementSteps relies on this range for its overflow test.
  record.steps = static_cast<int>(std::clamp<sqlite3_int64>(sqlite3_column_int64(statement, 1), 0, std::numeric_limits<int>::max()));
  record.completed = sqlite3_column_int64(statement, 2) != 0;
  record.unlockedAt = std::max<int64_t>(0, sqlite3_column_int64(statement, 3));
  record.lastReportedAt = std::max<int64_t>(0, sqlite3_column_int64(statement, 4));
  // The goal is not stored in the file; it comes from the latest SetStepGoals, so a changed goal
  // applies to old records too.
  if (auto goal = goals_.find(id); goal != goals_.end()) record.goalInSteps = goal->second;
  return record;
}

// Overwrites every column of an existing row, so the caller must pass the full record, not just
// the changed fields.
bool LocalGamesService::Store(const AchievementRecord& record, bool wasCompleted) {
  if (!database_) return false;
  auto statement = database_->Statement(
      "INSERT INTO achievements (id, progress, steps, unlocked, unlocked_at, reported_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
      "ON CONFLICT (id) DO UPDATE SET progress = excluded.progress, steps = excluded.steps, unlocked = excluded.unlocked, "
      "unlocked_at = excluded.unlocked_at, reported_at = excluded.reported_at");
  if (!statement) return false;
  sqlite::BindText(statement, 1, record.id);
  sqlite3_bind_double(statement, 2, record.percentCompleted);
  sqlite3_bind_int64(statement, 3, record.steps);
  sqlite3_bind_int(statement, 4, record.completed ? 1 : 0);
  sqlite3_bind_int64(statement, 5, record.unlockedAt);
  sqlite3_bind_int64(statement, 6, record.lastReportedAt);
  if (sqlite3_step(statement) != SQLITE_DONE) {
    log::Error("{} '{}': achievement '{}' cannot be written: {}", kWhat, database_->Name(), record.id, database_->LastError());
    return false;
  }
  // Reached only after the write succeeded, so a failed write raises no unlock. The flag from
  // before the change keeps later reports on a completed achievement from raising it again.
  if (record.completed && !wasCompleted) {
    log::Info("Games service: achievement {} unlocked", record.id);
    RaiseUnlocked(record.id);
  }
  return true;
}

void LocalGamesService::ReportProgress(const std::string& id, double progress, ResultCallback onResult) {
  AchievementRecord record = Find(id).value_or(AchievementRecord{id});
  const bool wasCompleted = record.completed;
  const int64_t now = Now();
  // With 60 stored, a report of 40 leaves 60 and a report of 150 gives 100; NaN and infinity count
  // as 0. Even a lower report renews lastReportedAt.
  record.percentCompleted = std::max(record.percentCompleted, CleanProgress(progress));
  if (record.percentCompleted >= 100.0 && !record.completed) {
    record.completed = true;
    record.unlockedAt = now;
  }
  record.lastReportedAt = now;
  const bool ok = Store(record, wasCompleted);
  if (onResult) onResult(ok);
}

void LocalGamesService::IncrementSteps(const std::string& id, int steps) {
  if (steps == 0) return;
  if (steps < 0) {
    log::Warning("Games service: {} steps for achievement {} are not added", steps, id);
    return;
  }
  AchievementRecord record = Find(id).value_or(AchievementRecord{id});
  const bool wasCompleted = record.completed;
  const int64_t now = Now();
  // The room left is compared first because adding and then testing would overflow the int; the
  // count stops at its maximum.
  record.steps = steps > std::numeric_limits<int>::max() - record.steps ? std::numeric_limits<int>::max() : record.steps + steps;
  const auto goal = goals_.find(id);
  if (goal != goals_.end() && goal->second > 0) {
    // With a goal of 50, going from 20 to 30 steps gives 60 percent. If 80 had been reported
    // directly, 80 stays. A goal of 0 or less is skipped, which also avoids dividing by zero.
    const double share = 100.0 * static_cast<double>(record.steps) / static_cast<double>(goal->second);
    record.percentCompleted = std::max(record.percentCompleted, std::min(100.0, share));
    // Completion compares whole steps rather than the percentage, so rounding has no say in it.
    if (record.steps >= goal->second && !record.completed) {
      record.completed = true;
      record.unlockedAt = now;
    }
  }
  record.lastReportedAt = now;
  Store(record, wasCompleted);
}

void LocalGamesService::ReportScore(const std::string& id, int64_t score, ResultCallback onResult) {
  bool ok = false;
  if (database_) {
    auto statement = database_->Statement("INSERT INTO scores (leaderboard, score, reported_at) VALUES (?1, ?2, ?3)");
    if (statement) {
      sqlite::BindText(statement, 1, id);
      sqlite3_bind_int64(statement, 2, score);
      sqlite3_bind_int64(statement, 3, Now());
      ok = sqlite3_step(statement) == SQLITE_DONE;
      if (!ok) log::Error("{} '{}': a score of '{}' cannot be written: {}", kWhat, database_->Name(), id, database_->LastError());
    }
  }
  // The statement has been reset by now, so the callback may report another score.
  if (onResult) onResult(ok);
}

void LocalGamesService::ShowAchievements() {
  if (showAchievements_) {
    showAchievements_();
  } else {
    log::Warning("Games service: there is no achievements screen here");
  }
}

void LocalGamesService::ShowLeaderboards() {
  if (showLeaderboards_) {
    showLeaderboards_();
  } else {
    log::Warning("Games service: there is no leaderboards screen here");
  }
}

std::vector<AchievementRecord> LocalGamesService::LoadAchievements() const {
  std::vector<AchievementRecord> records;
  if (!database_) return records;
  auto statement = database_->Statement("SELECT id FROM achievements ORDER BY id");
  if (!statement) return records;
  std::vector<std::string> ids;
  while (sqlite3_step(statement) == SQLITE_ROW) ids.push_back(sqlite::ColumnText(statement, 0));
  // The ids are gathered first, then each goes through Find, so records get the same clamping and
  // goals as a single lookup.
  for (const std::string& id : ids) {
    if (auto record = Find(id)) records.push_back(std::move(*record));
  }
  return records;
}

std::vector<ScoreRecord> LocalGamesService::LoadTopScores(const std::string& id, int count) const {
  std::vector<ScoreRecord> scores;
  // SQLite takes a negative LIMIT as no limit at all, so such counts must be stopped here.
  if (!database_ || count <= 0) return scores;
  auto statement = database_->Statement(
      "SELECT score, reported_at FROM scores WHERE leaderboard = ?1 ORDER BY score DESC, reported_at ASC LIMIT ?2");
  if (!statement) return scores;
  sqlite::BindText(statement, 1, id);
  sqlite3_bind_int(statement, 2, count);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    scores.push_back({sqlite3_column_int64(statement, 0), std::max<int64_t>(0, sqlite3_column_int64(statement, 1))});
  }
  // A damaged file can hold an index that no longer matches its table, or scores that are not
  // integers (which the database orders apart from the numbers): the order the screens rely on
  // is made here rather than trusted.
  std::stable_sort(scores.begin(), scores.end(), [](const ScoreRecord& a, const ScoreRecord& b) {
    // Among equal scores the earlier comes first: 500 at time 10, 500 at time 5 and 700 at time 20
    // give 700, then 500 at 5, then 500 at 10.
    return a.score != b.score ? a.score > b.score : a.reportedAt < b.reportedAt;
  });
  return scores;
}

std::optional<ScoreRecord> LocalGamesService::LoadBestScore(const std::string& id) const {
  const std::vector<ScoreRecord> best = LoadTopScores(id, 1);
  if (best.empty()) return std::nullopt;
  return best.front();
}

std::vector<std::string> LocalGamesService::LoadLeaderboardIds() const {
  std::vector<std::string> ids;
  if (!database_) return ids;
  auto statement = database_->Statement("SELECT DISTINCT leaderboard FROM scores ORDER BY leaderboard");
  if (!statement) return ids;
  while (sqlite3_step(statement) == SQLITE_ROW) ids.push_back(sqlite::ColumnText(statement, 0));
  return ids;
}

void LocalGamesService::ResetAchievements() {
  if (!database_) return;
  // Removes the achievement rows only; scores, profile and step goals stay. Later reports start
  // from nothing and can raise an unlock again.
  if (!database_->Execute("DELETE FROM achievements")) {
    log::Error("{} '{}': achievements cannot be reset: {}", kWhat, database_->Name(), database_->LastError());
    return;
  }
  log::Info("Games service: every achievement is reset");
}

}  // namespace platform
