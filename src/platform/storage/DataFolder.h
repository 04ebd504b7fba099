#pragma once
// The game's persistent data folder: saves, preferences and downloaded content live below it.
// Files are named by paths relative to the folder; a relative path that could lead outside it
// is refused, since some names come from downloaded data.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The process that wrote a temporary file of an atomic write ("<name>.tmp-<pid>-<n>"), or
// nullopt for any other name.
std::optional<int> TemporaryFileWriter(std::string_view name);

class DataFolder {
 public:
  // Creates the folder (and its parents) when missing. A failure is logged as an error and the
  // game carries on; reads then find nothing and writes fail. Temporary files that a run killed
  // while writing left behind (in the folder and two levels of sub-folders) are removed.
  explicit DataFolder(std::filesystem::path root);

  // $XDG_DATA_HOME/mosaro when XDG_DATA_HOME is an absolute path, else $HOME/.local/share/mosaro,
  // else ./mosaro-data.
  static std::filesystem::path DefaultRoot();

  const std::filesystem::path& Root() const;

  // The full path of a file such as "progress.xml" or "mchd/12_26.txt". nullopt (with a warning)
  // for a path that is empty, absolute, has a ".." part, a backslash or a NUL character.
  std::optional<std::filesystem::path> Resolve(std::string_view relative) const;

  bool Exists(std::string_view relative) const;
  // The file (see ReadFile: regular files only, 16 MiB at most); nullopt as well, with a warning,
  // for a file that a symbolic link leads to outside the folder.
  std::optional<std::string> Read(std::string_view relative) const;
  // Renames a damaged file to "<name>.corrupt-<YYYYMMDD-HHMMSS>" (logged as a warning), so that
  // the next save cannot overwrite what may still be rescued. The new name, or nullopt (logged
  // as an error) when it could not be moved.
  std::optional<std::string> MoveAside(std::string_view relative) const;
  // Atomic (see WriteFileAtomically); creates sub-folders.
  bool Write(std::string_view relative, std::string_view contents) const;
  // True when a file was removed; false when there was none (not logged) or it could not be
  // removed (logged as an error).
  bool Remove(std::string_view relative) const;
  // Names of the files (not sub-folders) in a folder, sorted; empty when the folder is missing.
  // "" is the data folder itself.
  std::vector<std::string> List(std::string_view relativeFolder) const;

 private:
  void RemoveStaleTemporaryFiles() const;

  std::filesystem::path root_;
};

}  // namespace platform
