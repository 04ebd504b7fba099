/*
 * Keeps the list of title summaries in an index file and each mode's running game in a record file
 * of its own. Saving a mode fills a record from the game, merges its title into the list, writes
 * the record file and then the index with its backup. Loading goes the other way: the index comes
 * first, and a title's HasActualSave flag decides whether its record file is opened at all. Titles
 * are shared pointers found by FileName, so a change to a returned entry is a change to the list,
 * but it reaches the disk only with the next Save.
 */
#include "progress/ProgressController.h"

#include <limits>

#include <array>
#include <stdexcept>

#include "core/GameTimer.h"
#include "core/RunningEngine.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/storage/DataFolder.h"
#include "progress/OriginsTitleModeInfo.h"
#include "progress/SavedGame.h"
#include "progress/SaveXml.h"

namespace Velonti::Mosaro {
namespace {

// Written as the type of collection titles and compared when reading; with another text here,
// collection titles in existing files would be read as plain ones and lose their stars.
constexpr const char* kOriginsTitleType = "OriginsTitleModeInfo";
// What a title may hold: a puzzle earns up to three stars; a best score beyond a billion is damage.
constexpr int kMaxStars = 3;
// As high as a score goes (it saturates at the integer limit): every best score the game writes
// reads back.
constexpr int kMaxBestScore = std::numeric_limits<int>::max();

// The store is the running game's (one per process, held by the modes' controller): its files are
// in that game's data folder.
const platform::DataFolder& Data() { return RunningEngine().Data(); }

// Gives the full path for messages and progressPath; a name the data folder cannot resolve comes
// back unchanged, so a message still has something to show.
std::string FullPath(std::string_view relative) {
  if (auto path = Data().Resolve(relative)) return path->string();
  return std::string(relative);
}

SaveConfiguration& ConfigurationOf(const SavedGame& game) {
  SaveConfiguration* info = game.SavedConfiguration();
  if (info == nullptr) throw std::invalid_argument("The game mode has no configuration");
  return *info;
}

void WriteTitleMembers(SaveXml::Writer& writer, const BaseTitleModeInfo& title) {
  writer.Text("FileName", title.FileName);
  // A title without a mode type gets no element, which keeps "never set" apart from an empty text.
  if (title.ModeType) writer.Text("ModeType", *title.ModeType);
  writer.Int("ModeHash", title.ModeHash);
  writer.Bool("HasActualSave", title.HasActualSave);
  writer.Int("BestScore", title.BestScore);
  if (const auto* origins = dynamic_cast<const OriginsTitleModeInfo*>(&title)) {
    writer.Int("Stars", origins->Stars);
  }
}

// The element name tells the place in the index (a list entry or LastPlayed), not the kind of
// title. The kind goes into the type attribute, which stays empty for a plain title.
void WriteTitle(SaveXml::Writer& writer, std::string_view elementName, const BaseTitleModeInfo& title) {
  const bool origins = dynamic_cast<const OriginsTitleModeInfo*>(&title) != nullptr;
  writer.Begin(elementName, origins ? kOriginsTitleType : "");
  WriteTitleMembers(writer, title);
  writer.End();
}

// The type attribute is looked at first because it decides which class is created; the shared
// members are then read the same way for both.
std::shared_ptr<BaseTitleModeInfo> ReadTitle(const SaveXml::Element& element) {
  const std::string type = element.XsiType();
  std::shared_ptr<BaseTitleModeInfo> title;
  if (type == kOriginsTitleType) {
    auto origins = std::make_shared<OriginsTitleModeInfo>();
    element.Read("Stars", origins->Stars, 0, kMaxStars);
    title = origins;
  } else {
    // An unknown kind costs its extra members, not the whole index: the shared members are still
    // read.
    if (!type.empty() && type != "BaseTitleModeInfo") {
      platform::log::Warning("Unknown title record type '{}' in progress; read as a plain title", type);
    }
    title = std::make_shared<BaseTitleModeInfo>();
  }
  element.Read("FileName", title->FileName);
  element.Read("ModeType", title->ModeType);
  element.Read("ModeHash", title->ModeHash);
  element.Read("HasActualSave", title->HasActualSave);
  element.Read("BestScore", title->BestScore, 0, kMaxBestScore);
  return title;
}

// A new empty record of the kind a configuration class saves, or none for a class whose games
// are not read back.
std::shared_ptr<BasicModeProgress> RecordFor(std::string_view configClassName) {
  // The comparison is with the bare class name, so a namespace-qualified name finds no record.
  if (configClassName == "DashGameModeInfo") return std::make_shared<DashModeProgress>();
  if (configClassName == "RelaxationGameModeInfo") return std::make_shared<RelaxationModeProgress>();
  if (configClassName == "OriginsGameModeInfo") return std::make_shared<OriginsModeProgress>();
  return nullptr;
}

// The name a record file is known by in the log: without its extension.
std::string_view RecordName(std::string_view file) { return file.substr(0, file.size() - 4); }

// Reads a record file's text into the record; the reason when it cannot, else empty.
std::string ReadRecord(std::string_view text, BasicModeProgress& record) {
  // Format errors alone become a returned reason; other exceptions pass through. After an error
  // the record may already hold some of the file's values.
  try {
    SaveXml::Document document(text, record.ClassName());
    record.ReadMembers(document.Root());
    return {};
  } catch (const SaveXml::FormatError& error) {
    return error.what();
  }
}

}  // namespace

std::string ProgressController::progressPath() { return FullPath(kProgressFileName); }

namespace {

// The store of the backup the last save left, or none (logged).
std::shared_ptr<ProgressController> LoadBackup() {
  // A missing backup and one that cannot be parsed end alike, with an empty store here and a null
  // pointer for the caller.
  std::optional<std::string> text = Data().Read(ProgressController::kBackupFileName);
  std::optional<ProgressController> store = text ? ProgressController::FromXml(*text) : std::nullopt;
  if (!store) {
    platform::log::Error("The progress has no readable backup in {}", FullPath(ProgressController::kBackupFileName));
    return nullptr;
  }
  platform::log::Warning("The progress was read from its backup {}", FullPath(ProgressController::kBackupFileName));
  return std::make_shared<ProgressController>(std::move(*store));
}

}  // namespace

// Gives an empty store when there is no index file, the store read from it when it is readable,
// and otherwise the backup's. The result is null when the backup fails as well, so callers have to
// check it.
std::shared_ptr<ProgressController> ProgressController::Load() {
  platform::log::Info("Checking saves in {}", progressPath());
  if (!Data().Exists(kProgressFileName)) return std::make_shared<ProgressController>();
  platform::log::Info("ProgressController.Load() -> File.OpenRead()");
  std::optional<std::string> text = Data().Read(kProgressFileName);
  if (!text) platform::log::Error("Cannot read the progress from {}", progressPath());
  if (text) {
    platform::log::Info("ProgressController.Load() -> Before serialization");
    if (std::optional<ProgressController> store = FromXml(*text)) {
      platform::log::Info("ProgressController.Load() -> After serialization");
      return std::make_shared<ProgressController>(std::move(*store));
    }
  }
  // The next save would overwrite what may still be rescued: the damaged index goes aside, and
  // the backup of the last save takes its place.
  Data().MoveAside(kProgressFileName);
  return LoadBackup();
}

// The result speaks for the index alone: a failed backup is logged and still counts as saved.
bool ProgressController::Save() const {
  platform::log::Info("ProgressController.Save() -> File.Create()");
  platform::log::Info("ProgressController.Save() -> Before serialization");
  // Made once, so that the index and its backup hold the same text.
  const std::string text = ToXml();
  const bool written = Data().Write(kProgressFileName, text);
  // Returning here leaves the backup untouched when the index could not be written.
  if (!written) {
    platform::log::Error("Cannot save the progress to {}; the previous file is kept", progressPath());
    return false;
  }
  // The backup, for the day the index cannot be read (a damaged disk, a hand edit).
  if (!Data().Write(kBackupFileName, text)) {
    platform::log::Warning("Cannot keep the backup of the progress in {}", FullPath(kBackupFileName));
  }
  platform::log::Info("ProgressController.Save() -> After serialization");
  return true;
}

// No mode means nothing to save and counts as success. Otherwise true needs both the record file
// and the index to be written. A mode without a configuration, or one whose configuration makes no
// record or title, throws.
bool ProgressController::SaveMode(const SavedGame* mode) {
  if (mode == nullptr) return true;
  SaveConfiguration& info = ConfigurationOf(*mode);
  std::unique_ptr<BasicModeProgress> record = info.CreateModeProgress();
  if (!record) throw std::logic_error("CreateModeProgress made no record for " + info.FullClassName());
  // The record is made and filled before the title is stored, so an exception up to this point
  // leaves the title list unchanged.
  record->ExtractSaveInfo(*mode);
  // This is the entry in the list, not a copy, so clearing its flag below changes what Save
  // writes.
  const std::shared_ptr<BaseTitleModeInfo> title = SaveModeTitle(*mode);

  const std::string fileName = RecordFileName(title->FileName, *record);
  platform::log::Info("Serialize to path: {}", FullPath(fileName));
  platform::log::Info("ProgressController.SerializeMode() -> Before serialization ({})", RecordName(fileName));
  const bool written = Data().Write(fileName, ToXml(*record));
  if (written) {
    platform::log::Info("ProgressController.SerializeMode() -> After serialization");
  } else {
    // The file on disk is an older game (or none): the title must not offer it for continuing.
    platform::log::Error("Cannot save the game to {}; it cannot be continued", FullPath(fileName));
    title->HasActualSave = false;
  }
  // Save stands first on purpose: with the operands swapped, a failed record write would skip it,
  // and the cleared flag would never reach the index.
  return Save() && written;
}

std::shared_ptr<BaseTitleModeInfo> ProgressController::SaveModeTitle(const SavedGame& mode) {
  SaveConfiguration& info = ConfigurationOf(mode);
  std::shared_ptr<BaseTitleModeInfo> title = info.CreateTitleModeInfo(mode);
  if (!title) throw std::logic_error("CreateTitleModeInfo made no title for " + info.FullClassName());
  // The flag has to be set before StoreTitle, which copies it into an entry that is already
  // stored.
  title->HasActualSave = HasActualSaveFor(info, mode.SavedTimer());
  return StoreTitle(std::move(title));
}

// A timed game can be continued while time remains: with a limit of 60 and 45 gone, 15 are left
// and the result is true; at 60 gone it is false. Games without a time limit or a timer always
// can.
bool ProgressController::HasActualSaveFor(const SaveConfiguration& info, const GameTimer* timer) {
  if (!info.TimedGame() || timer == nullptr) return true;
  return timer->TimeLimit() - timer->TimeSinceStart() > 0.0f;
}

// Keeps one entry per FileName. A known name updates the existing object, so pointers handed out
// earlier see the new values; an unknown one adds the given object itself. Use the returned
// pointer, as the argument may not be the one in the list.
std::shared_ptr<BaseTitleModeInfo> ProgressController::StoreTitle(std::shared_ptr<BaseTitleModeInfo> title) {
  if (!title) throw std::invalid_argument("StoreTitle needs a title");
  if (std::shared_ptr<BaseTitleModeInfo> stored = FindTitle(title->FileName)) {
    stored->UpdateTitle(*title);
    return stored;
  }
  ModsTitleSave.push_back(title);
  return title;
}

std::shared_ptr<BaseTitleModeInfo> ProgressController::GetModeTitle(const SavedGame& mode) const {
  if (auto stored = FindTitle(ConfigurationOf(mode).TitleName())) return stored;
  // This default title is not added to the list, so changes to it are not saved.
  return std::make_shared<BaseTitleModeInfo>();
}

// Returns the first match and skips null entries. Configurations with an empty name all lead to
// the same entry.
std::shared_ptr<BaseTitleModeInfo> ProgressController::FindTitle(std::string_view fileName) const {
  for (const auto& title : ModsTitleSave) {
    if (title && title->FileName == fileName) return title;
  }
  return nullptr;
}

bool ProgressController::IsDailyChallengeConfiguration(std::string_view configClassName) {
  // The daily challenge configuration and the configurations of its variants.
  static constexpr std::array<std::string_view, 7> kDaily = {
      "DailyGameModeInfo",        "ColorTintGameModeInfo",   "MixAndMatchGameModeInfo",
      "PhaseShiftGameModeInfo",   "SensorRotorGameModeInfo", "SprintMatchGameModeInfo",
      "TowerGameModeInfo",
  };
  for (std::string_view name : kDaily) {
    if (name == configClassName) return true;
  }
  return false;
}

bool ProgressController::IsCollectionConfiguration(std::string_view configClassName) {
  return configClassName == "OriginsGameModeInfo";
}

bool ProgressController::HasSavedGame(const SaveConfiguration& info) const {
  const std::string_view className = info.TypeName();
  // Daily challenges and collection puzzles are turned away before the lookup, whatever their
  // stored flag says.
  if (IsDailyChallengeConfiguration(className) || IsCollectionConfiguration(className)) return false;
  const auto title = FindTitle(info.TitleName());
  // Trusts the flag without looking at the disk; LoadSavedGame deals with a file that turns out to
  // be missing.
  return title && title->HasActualSave;
}

std::shared_ptr<BasicModeProgress> ProgressController::GetModeProgress(const SaveConfiguration& info) const {
  const auto title = FindTitle(info.TitleName());
  // The view points into the title's own string, which the local pointer keeps alive during the
  // call. Without a title the name is empty, and the file is looked for under the record's class
  // name.
  return GetModeProgress(info.TypeName(), title ? std::string_view(title->FileName) : std::string_view());
}

// Null covers several cases: a class whose games are not read back, no file, a file that cannot be
// read, and content that does not fit the record. The last two are logged as errors.
std::shared_ptr<BasicModeProgress> ProgressController::GetModeProgress(std::string_view configClassName,
                                                                       std::string_view fileName) {
  std::shared_ptr<BasicModeProgress> record = RecordFor(configClassName);
  if (!record) return nullptr;
  const std::string file = RecordFileName(fileName, *record);
  platform::log::Info("ProgressController.DeserializeMode() -> File.Exists ({})", RecordName(file));
  if (!Data().Exists(file)) return nullptr;
  platform::log::Info("Deserialize from path: {}", FullPath(file));
  platform::log::Info("ProgressController.DeserializeMode() -> Before serialization ({})", RecordName(file));
  std::optional<std::string> text = Data().Read(file);
  if (!text) {
    platform::log::Error("Cannot read the saved game {}", FullPath(file));
    return nullptr;
  }
  if (std::string error = ReadRecord(*text, *record); !error.empty()) {
    platform::log::Error("The saved game {} cannot be read as {}: {}", FullPath(file), record->ClassName(), error);
    // The partly read record is dropped here and never reaches the caller.
    return nullptr;
  }
  platform::log::Info("ProgressController.DeserializeMode() -> After serialization");
  return record;
}

// Null tells the caller to start a new game, either because none was saved or because the saved
// one could not be read.
std::shared_ptr<BasicModeProgress> ProgressController::LoadSavedGame(const SaveConfiguration& info) {
  if (!HasSavedGame(info)) return nullptr;
  if (auto record = GetModeProgress(info)) return record;
  platform::log::Error("The saved game of '{}' is missing or unreadable; starting a new game", info.TitleName());
  DestroySave(info);
  // Writes the cleared flag to the index, so the next start does not offer the same unreadable
  // game again.
  Save();
  return nullptr;
}

// Clears the flag in memory only: the record file stays on disk, and the caller has to call Save
// to keep the change.
void ProgressController::DestroySave(const SaveConfiguration& info) {
  if (auto title = FindTitle(info.TitleName())) title->HasActualSave = false;
}

// A title named "A" gives "A.xml"; an empty name with the endless mode's record gives
// "DashModeProgress.xml". RecordName cuts the last four characters off again, so a longer or
// shorter extension needs a change there too.
std::string ProgressController::RecordFileName(std::string_view fileName, const BasicModeProgress& record) {
  return std::string(fileName.empty() ? std::string_view(record.ClassName()) : fileName) + ".xml";
}

std::string ProgressController::ToXml() const {
  SaveXml::Writer writer(kClassName);
  writer.Begin("ModsTitleSave");
  for (const auto& title : ModsTitleSave) {
    // Null entries are skipped, so they vanish from the file.
    if (title) WriteTitle(writer, "BaseTitleModeInfo", *title);
  }
  writer.End();
  if (LastPlayed) WriteTitle(writer, "LastPlayed", *LastPlayed);
  return writer.Finish();
}

// Builds a separate store and returns it when everything has been read. One FormatError in any
// title discards them all, which is what sends Load to the backup.
std::optional<ProgressController> ProgressController::FromXml(std::string_view text) {
  try {
    SaveXml::Document document(text, kClassName);
    const SaveXml::Element root = document.Root();
    ProgressController store;
    if (auto titles = root.Child("ModsTitleSave")) {
      for (pugi::xml_node child = titles->Node().first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && std::string_view(child.name()) == "BaseTitleModeInfo") {
          store.ModsTitleSave.push_back(ReadTitle(SaveXml::Element(child)));
        }
      }
    }
    // Becomes an object of its own, even if the list holds a title of the same name; later updates
    // to that entry do not change it.
    if (auto lastPlayed = root.Child("LastPlayed")) store.LastPlayed = ReadTitle(*lastPlayed);
    return store;
  } catch (const SaveXml::FormatError& error) {
    platform::log::Error("The progress cannot be read: {}", error.what());
    return std::nullopt;
  }
}

std::string ProgressController::ToXml(const BasicModeProgress& record) {
  // The root element is named by the record's actual kind, the same name ReadRecord passes when it
  // opens the text.
  SaveXml::Writer writer(record.ClassName());
  record.WriteMembers(writer);
  return writer.Finish();
}

// On false the record may be partly overwritten, so pass a new one rather than one still in use.
bool ProgressController::FromXml(std::string_view text, BasicModeProgress& record) {
  if (std::string error = ReadRecord(text, record); !error.empty()) {
    platform::log::Error("A saved game cannot be read as {}: {}", record.ClassName(), error);
    return false;
  }
  return true;
}

}  // namespace Velonti::Mosaro
