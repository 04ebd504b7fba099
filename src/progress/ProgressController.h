#pragma once
// The progress store: one title record per mode configuration that has ever been saved, the
// collection puzzle last picked, and the record files of the games in progress.
//
// Files, all in the data folder and all written atomically (a crash or a full disk leaves the
// old file, never a truncated one):
//   "progress.xml"        the titles (root <ProgressController>)
//   "<FileName>.xml"      one game in progress per configuration, named after the title's
//                         FileName, or after the record's class when that is empty (the daily
//                         challenges share "BasicModeProgress.xml")
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progress/BaseTitleModeInfo.h"
#include "progress/BasicModeProgress.h"

namespace Velonti::Mosaro {

class GameTimer;
class SaveConfiguration;
class SavedGame;

class ProgressController {
 public:
  static constexpr const char* kProgressFileName = "progress.xml";
  // The index as of the last save, written after it.
  static constexpr const char* kBackupFileName = "progress.xml.bak";
  static constexpr const char* kClassName = "ProgressController";

  ProgressController() = default;
  ProgressController(ProgressController&&) = default;
  ProgressController& operator=(ProgressController&&) = default;
  ProgressController(const ProgressController&) = delete;
  ProgressController& operator=(const ProgressController&) = delete;

  // One title per configuration, in order of first save.
  std::vector<std::shared_ptr<BaseTitleModeInfo>> ModsTitleSave;
  // The collection puzzle last picked in the collection menu; none when there is none.
  std::shared_ptr<BaseTitleModeInfo> LastPlayed;

  // The full path of "progress.xml" in the current engine's data folder.
  static std::string progressPath();

  // Reads "progress.xml": a new empty store when there is no such file. One that cannot be read
  // or parsed (logged as an error) is moved aside ("progress.xml.corrupt-<date>") and the backup
  // "progress.xml.bak" is read instead (logged as a warning); none when that cannot be read
  // either, so that the caller keeps the store it holds:
  //   if (auto loaded = ProgressController::Load()) holder.SetProgress(loaded);
  static std::shared_ptr<ProgressController> Load();
  // Writes the whole store to "progress.xml", then the same to "progress.xml.bak". False
  // (logged) when the index could not be written; the old file is then left as it was.
  bool Save() const;

  // Writes the running mode's record file, merges its title, then Save. Nothing for none.
  // False when a file could not be written; when it was the record file, the title is saved
  // without HasActualSave, so an older record is never offered for continuing.
  bool SaveMode(const SavedGame* mode);
  // Adds or merges the running mode's title (see StoreTitle); HasActualSave is false when the
  // configuration's timer is on and the clock has no time left.
  std::shared_ptr<BaseTitleModeInfo> SaveModeTitle(const SavedGame& mode);
  // Appends a title when none has its FileName, else merges it into the stored one with
  // UpdateTitle. Returns the stored title.
  std::shared_ptr<BaseTitleModeInfo> StoreTitle(std::shared_ptr<BaseTitleModeInfo> title);
  // The stored title of the mode's configuration; a new empty one (not stored) when none.
  std::shared_ptr<BaseTitleModeInfo> GetModeTitle(const SavedGame& mode) const;
  // The first stored title with exactly this FileName, or none.
  std::shared_ptr<BaseTitleModeInfo> FindTitle(std::string_view fileName) const;

  // Whether the player may continue a game of this configuration: never for collection and
  // daily challenge configurations; otherwise the title's HasActualSave.
  bool HasSavedGame(const SaveConfiguration& info) const;
  // The configuration's saved record (record kind by the configuration's class), or none.
  std::shared_ptr<BasicModeProgress> GetModeProgress(const SaveConfiguration& info) const;
  // "DashGameModeInfo", "RelaxationGameModeInfo" and "OriginsGameModeInfo" read their record
  // kinds from "<fileName>.xml" (the record's class name when fileName is empty); any other
  // class gives none without touching the disk. None as well when the file is missing, cannot
  // be read or does not hold that record kind (the last two logged as errors).
  static std::shared_ptr<BasicModeProgress> GetModeProgress(std::string_view configClassName,
                                                            std::string_view fileName);
  // The game to continue: the saved record when HasSavedGame says there is one and it can be
  // read. When the title says there is a game but its record file is missing or unreadable,
  // logs an error, clears the stale HasActualSave, saves the store and returns none: the caller
  // then starts a new game.
  std::shared_ptr<BasicModeProgress> LoadSavedGame(const SaveConfiguration& info);
  // Clears HasActualSave of the configuration's title; the record file stays, and the store is
  // not written.
  void DestroySave(const SaveConfiguration& info);

  // Whether a configuration class is a daily challenge configuration, and a collection one.
  static bool IsDailyChallengeConfiguration(std::string_view configClassName);
  static bool IsCollectionConfiguration(std::string_view configClassName);
  // The HasActualSave a save of a mode gets: false when the timer is enabled and the clock's
  // time limit minus its time since start is 0 or less.
  static bool HasActualSaveFor(const SaveConfiguration& info, const GameTimer* timer);

  // The "progress.xml" text of the store, and a store read from such a text (none, logged as
  // an error, when it cannot be parsed).
  std::string ToXml() const;
  static std::optional<ProgressController> FromXml(std::string_view text);
  // A record file's text, and a record of the given kind read from one (none, logged as an
  // error, when it cannot be parsed or its root element is another class).
  static std::string ToXml(const BasicModeProgress& record);
  static bool FromXml(std::string_view text, BasicModeProgress& record);

  // The record file of a title FileName: "<fileName>.xml", or "<record class>.xml" when empty.
  static std::string RecordFileName(std::string_view fileName, const BasicModeProgress& record);
};

}  // namespace Velonti::Mosaro
