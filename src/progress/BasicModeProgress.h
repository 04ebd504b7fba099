#pragma once
// The saved state of one game in progress: the clock, the level number, the score counters,
// the rotation of the board and every tile with its position. A mode configuration makes the
// record kind of its mode (CreateModeProgress); the progress store writes it to the mode's
// record file, whose root element is the record's class name.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/TileSerializationInfo.h"

namespace Velonti::Mosaro {

class SavedGame;
namespace SaveXml {
class Writer;
class Element;
}  // namespace SaveXml

class BasicModeProgress {
 public:
  static constexpr const char* kClassName = "BasicModeProgress";

  BasicModeProgress() = default;
  virtual ~BasicModeProgress() = default;

  // The record's own file name: "Save", and assignments are ignored. (Record files are named
  // after the mode's title, not after this.)
  virtual std::string FileName() const { return "Save"; }
  virtual void SetFileName(const std::string& /*value*/) {}
  // Fills the record from the running game (each mode fills its own kind) and returns it.
  BasicModeProgress& ExtractSaveInfo(const SavedGame& game);

  // The root element of the record file.
  virtual const char* ClassName() const { return kClassName; }
  // The record's members in file order; the base writes its own members, then FileName.
  virtual void WriteMembers(SaveXml::Writer& writer) const;
  // Reads what the element holds; missing members keep their values. Throws
  // SaveXml::FormatError for a member that holds no value of its type.
  virtual void ReadMembers(const SaveXml::Element& element);

  float TimerSinceStart = 0.0f;  // the clock's time since start; the clock is rebuilt with it
  int Level = 0;                 // the current level number; 0 is read as 1
  // Every tile of the board, in the board's tile order; when not empty the board is rebuilt
  // from it instead of loading a fresh level.
  std::vector<TileSerializationInfo> TilesInfo;
  float InitialRotation = 0.0f;  // degrees
  float CurrentRotation = 0.0f;  // degrees
  // The saved board for the builder (its tiles stay this record's).
  SavedBoard Board() const { return {TilesInfo, InitialRotation, CurrentRotation}; }
  int Score = 0;
  int BestScore = 0;  // also the current score when saved; not read on restore
  int MultyMatchCounter = 0;
  int SpeedBonusCounter = 0;
  int TotalSpeedBonusChain = 0;
  int TotalMultiMatchChain = 0;
  int HighestScore = 0;

 protected:
  // The members every record kind shares, in file order.
  void WriteBaseMembers(SaveXml::Writer& writer) const;
  void ReadBaseMembers(const SaveXml::Element& element);
};

// The endless mode's record.
class DashModeProgress : public BasicModeProgress {
 public:
  static constexpr const char* kClassName = "DashModeProgress";

  std::string FileName() const override { return "DashModeSave"; }
  const char* ClassName() const override { return kClassName; }
  void WriteMembers(SaveXml::Writer& writer) const override;
  void ReadMembers(const SaveXml::Element& element) override;

  int SpecialTilesEarned = 0;   // special tiles earned so far in the game
  float GemSubModeTime = 0.0f;  // seconds left on a running gem bonus, 0 when none runs
};

// The collection mode's record: its file name is the collection configuration's name.
class OriginsModeProgress : public BasicModeProgress {
 public:
  static constexpr const char* kClassName = "OriginsModeProgress";

  OriginsModeProgress() = default;
  explicit OriginsModeProgress(std::string fileName) : fileName_(std::move(fileName)) {}

  std::string FileName() const override { return fileName_; }
  void SetFileName(const std::string& value) override { fileName_ = value; }
  const char* ClassName() const override { return kClassName; }

 private:
  std::string fileName_;
};

// The relaxation mode's record.
class RelaxationModeProgress : public BasicModeProgress {
 public:
  static constexpr const char* kClassName = "RelaxationModeProgress";

  std::string FileName() const override { return "RelaxationMode"; }
  const char* ClassName() const override { return kClassName; }
  void WriteMembers(SaveXml::Writer& writer) const override;
  void ReadMembers(const SaveXml::Element& element) override;

  int Season = 1;  // the mode's current season
};

// The tutorial's record. The tutorial is never saved; the class exists for its configuration.
class TutorialModeProgress : public BasicModeProgress {
 public:
  static constexpr const char* kClassName = "TutorialModeProgress";

  std::string FileName() const override { return "TutorialMode"; }
  const char* ClassName() const override { return kClassName; }
  void WriteMembers(SaveXml::Writer& writer) const override;
  void ReadMembers(const SaveXml::Element& element) override;

  int Season = 1;
};

}  // namespace Velonti::Mosaro
