#pragma once
// The player's preferences: a key-value store on one SQLite database in the data folder.
// Each key holds one value of one kind (int, float or string); setting a key with another kind
// replaces both. Values are kept in memory, so reads never touch the disk. Changes are written
// to the database at once but only committed by Save (and by the destructor); changes not yet
// saved are lost if the process dies. Main thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class Preferences {
 public:
  // Opens (or creates) the database file. A file that cannot be opened, is not a database,
  // fails the integrity check or has a table of another layout is logged as an error, moved
  // aside to "<file>.corrupt-<YYYYMMDD-HHMMSS>" and replaced by a fresh empty store. A file that
  // is only unusable for now (locked by another process, read-only, disk full) stays where it
  // is. Whenever no store can be used at that path, the preferences live in memory for this
  // session.
  // Never throws, never returns null.
  static std::unique_ptr<Preferences> OpenFile(const std::filesystem::path& file);
  // A store that lives in memory only.
  static std::unique_ptr<Preferences> OpenInMemory();

  ~Preferences();  // saves
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // A missing key, or a key holding another kind, gives the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  void SetInt(std::string_view key, int value);
  // A NaN is refused with a warning (the database cannot hold it); the key keeps its value.
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits every change since the last save in one transaction. A failure is logged as an
  // error; the changes stay in memory and are written again by the next save.
  void Save();
  // While saves are gathered, Save only asks for one and FlushSaves commits what was asked for
  // since in one transaction (the engine gathers the saves of a frame: a start that writes many
  // keys, one by one, costs one commit). Off unless set.
  void SetGatherSaves(bool gather);
  void FlushSaves();

 private:
  using Value = std::variant<int, float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;
  class Database;  // the open database and its prepared statements; null when none could open

  Preferences(std::unique_ptr<Database> database, Values values);

  void Store(std::string_view key, Value value);
  // Commits the open transaction, first writing everything again after an earlier failure.
  void SaveChanges();
  void CommitNow();

  std::unique_ptr<Database> database_;
  Values values_;
  bool gatherSaves_ = false;
  bool saveAsked_ = false;
};

}  // namespace platform
