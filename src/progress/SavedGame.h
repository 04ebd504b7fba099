#pragma once
// What the progress store knows of the modes: a configuration names its title and makes the
// record and title kinds of its mode (SaveConfiguration), and a running game fills its record
// (SavedGame). The mode configurations and the modes implement them, so the store knows only
// the record types, and a new mode fills its own record without touching the store.
#include <memory>
#include <string>

namespace Velonti::Mosaro {

class BaseTitleModeInfo;
class BasicModeProgress;
class GameTimer;
class SavedGame;

class SaveConfiguration {
 public:
  virtual ~SaveConfiguration() = default;

  // The title's file name: the configuration's name.
  virtual std::string TitleName() const = 0;
  // The configuration's class ("DashGameModeInfo"), and with its namespace.
  virtual const char* TypeName() const = 0;
  virtual std::string FullClassName() const = 0;
  virtual int ModeHash() const = 0;
  // The mode reacts to its clock: a game whose time is up cannot be continued.
  virtual bool TimedGame() const = 0;
  // An empty record of the mode's kind, and the title of the configuration (new, or of a game).
  virtual std::unique_ptr<BasicModeProgress> CreateModeProgress() = 0;
  virtual std::unique_ptr<BaseTitleModeInfo> CreateTitleModeInfo() = 0;
  virtual std::unique_ptr<BaseTitleModeInfo> CreateTitleModeInfo(const SavedGame& game) = 0;
};

class SavedGame {
 public:
  virtual ~SavedGame() = default;

  // The configuration the game was made from, or none.
  virtual SaveConfiguration* SavedConfiguration() const = 0;
  // Fills the record (of the kind CreateModeProgress made) from the game.
  virtual void FillSaveRecord(BasicModeProgress& record) const = 0;
  // The score the title keeps as the game's best.
  virtual int TitleScore() const = 0;
  // The game's clock, or none.
  virtual const GameTimer* SavedTimer() const = 0;
};

}  // namespace Velonti::Mosaro
