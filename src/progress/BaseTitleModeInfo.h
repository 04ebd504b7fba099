#pragma once
// The short summary the progress store keeps of one mode configuration: its best score and
// whether its record file holds a game that can be continued.
#include <memory>
#include <optional>
#include <string>

namespace Velonti::Mosaro {

class SaveConfiguration;
class SavedGame;

class BaseTitleModeInfo {
 public:
  // All fields at their defaults.
  BaseTitleModeInfo() = default;
  // FileName, ModeType and ModeHash from the configuration; no save, best score 0.
  explicit BaseTitleModeInfo(const SaveConfiguration& info);
  // As from the game's configuration, with BestScore = the game's current score.
  explicit BaseTitleModeInfo(const SavedGame& game);
  virtual ~BaseTitleModeInfo() = default;

  // Merges a newer title of the same mode into this one: its FileName and HasActualSave are
  // taken, BestScore becomes the larger of the two.
  virtual void UpdateTitle(const BaseTitleModeInfo& other);
  virtual std::unique_ptr<BaseTitleModeInfo> Clone() const;

  // The configuration's name; also the base name of the mode's record file. Empty for
  // configurations made at run time (daily challenges).
  std::string FileName;
  // The configuration's namespace-qualified class name ("Velonti.Mosaro.DashGameModeInfo");
  // none when never set.
  std::optional<std::string> ModeType;
  int ModeHash = 0;  // identity of the configuration object when written; never read back
  bool HasActualSave = false;
  int BestScore = 0;

 protected:
  BaseTitleModeInfo(const BaseTitleModeInfo&) = default;
  BaseTitleModeInfo& operator=(const BaseTitleModeInfo&) = default;
};

}  // namespace Velonti::Mosaro
