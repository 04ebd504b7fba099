/*
 * Moves a game's saved state between the record objects and their XML elements. The running game
 * fills a record through ExtractSaveInfo, WriteMembers then puts the shared members first and the
 * mode's own after them, and ReadMembers takes them back in the same order. Numeric limits are
 * applied on reading, not on writing. Each record kind calls the shared base step itself, so a
 * member added to that step reaches every kind, while a mode's own member needs a line in both of
 * its methods.
 */
#include "progress/BasicModeProgress.h"

#include <fmt/format.h>

#include <limits>

#include "board/TilesBuilder.h"
#include "progress/SaveXml.h"
#include "progress/SavedGame.h"

namespace Velonti::Mosaro {
namespace {

// What a record may hold: the numbers of a game far longer than anyone plays, with room for the
// game's arithmetic on them (a counter read at the integer limit would overflow at its next step;
// an infinite or far-off position never lets the board settle).
constexpr int kMaxCount = 1'000'000;        // levels, seasons, special tiles earned
// Scores saturate at the integer limit (the score controller clamps every award): any score the
// game writes reads back.
constexpr int kMaxScore = std::numeric_limits<int>::max();
constexpr int kMaxChain = 100'000;          // chain counters, each a multiplier of a score award
constexpr float kMaxSeconds = 1e9f;
constexpr float kMaxDegrees = 1e9f;
constexpr float kMaxCoordinate = 10'000.0f;
constexpr int kMaxFace = 1'000'000;

void WriteTile(SaveXml::Writer& writer, const TileSerializationInfo& tile) {
  writer.Begin("TileSerializationInfo");
  writer.Text("Type", TileTypeName(tile.Type));
  writer.Begin("Position");
  writer.Float("x", tile.Position.x);
  writer.Float("y", tile.Position.y);
  writer.Float("z", tile.Position.z);
  writer.End();
  writer.Int("Value", tile.Value);
  writer.Float("TimeLeft", tile.TimeLeft);
  writer.Int("ParentValue", tile.ParentValue);
  // A negative face means that the tile has none of its own, and the element is then left out of
  // the file.
  if (tile.Face >= 0) writer.Int("Face", tile.Face);
  writer.End();
}

// Starts from a default tile and overwrites what the element holds, so an absent member, or an
// absent Position as a whole, keeps its default.
TileSerializationInfo ReadTile(const SaveXml::Element& element) {
  TileSerializationInfo tile;
  element.Read("Type", tile.Type);
  if (auto position = element.Child("Position")) {
    position->Read("x", tile.Position.x, -kMaxCoordinate, kMaxCoordinate);
    position->Read("y", tile.Position.y, -kMaxCoordinate, kMaxCoordinate);
    position->Read("z", tile.Position.z, -kMaxCoordinate, kMaxCoordinate);
  }
  element.Read("Value", tile.Value);
  element.Read("TimeLeft", tile.TimeLeft, -kMaxSeconds, kMaxSeconds);
  element.Read("ParentValue", tile.ParentValue);
  // A face no atlas has is shown as the value's own.
  element.Read("Face", tile.Face);
  // The face is read without limits and corrected here: 1,000,000 stays, while 1,000,001 and -5
  // both become -1, which WriteTile leaves out of the next file.
  if (tile.Face < 0 || tile.Face > kMaxFace) tile.Face = -1;
  return tile;
}

}  // namespace

// The game does the filling, since it knows which record kind its mode uses; returning the record
// itself lets a caller chain on it.
BasicModeProgress& BasicModeProgress::ExtractSaveInfo(const SavedGame& game) {
  game.FillSaveRecord(*this);
  return *this;
}

void BasicModeProgress::WriteBaseMembers(SaveXml::Writer& writer) const {
  writer.Float("TimerSinceStart", TimerSinceStart);
  writer.Int("Level", Level);
  writer.Begin("TilesInfo");
  for (const TileSerializationInfo& tile : TilesInfo) WriteTile(writer, tile);
  writer.End();
  writer.Float("InitialRotation", InitialRotation);
  writer.Float("CurrentRotation", CurrentRotation);
  writer.Int("Score", Score);
  writer.Int("BestScore", BestScore);
  writer.Int("MultyMatchCounter", MultyMatchCounter);
  writer.Int("SpeedBonusCounter", SpeedBonusCounter);
  writer.Int("TotalSpeedBonusChain", TotalSpeedBonusChain);
  writer.Int("TotalMultiMatchChain", TotalMultiMatchChain);
  writer.Int("HighestScore", HighestScore);
}

// Values go straight into the members, so a FormatError halfway leaves the record partly read; a
// caller should drop it then.
void BasicModeProgress::ReadBaseMembers(const SaveXml::Element& element) {
  element.Read("TimerSinceStart", TimerSinceStart, -kMaxSeconds, kMaxSeconds);
  element.Read("Level", Level, 0, kMaxCount);
  // The old tiles are cleared only when the element exists. An empty TilesInfo therefore empties
  // the list, while a missing one keeps it.
  if (auto tiles = element.Child("TilesInfo")) {
    TilesInfo.clear();
    for (pugi::xml_node child = tiles->Node().first_child(); child; child = child.next_sibling()) {
      // Text, comments and elements of other names between the tiles are passed over.
      if (child.type() == pugi::node_element && std::string_view(child.name()) == "TileSerializationInfo") {
        // Checked before the tile is added: a list of exactly kMaxTiles is accepted, and the next
        // tile element throws.
        if (TilesInfo.size() == static_cast<size_t>(TilesBuilder::kMaxTiles)) {
          throw SaveXml::FormatError(fmt::format("more than {} tiles, the most a board holds", TilesBuilder::kMaxTiles));
        }
        TilesInfo.push_back(ReadTile(SaveXml::Element(child)));
      }
    }
  }
  element.Read("InitialRotation", InitialRotation, -kMaxDegrees, kMaxDegrees);
  element.Read("CurrentRotation", CurrentRotation, -kMaxDegrees, kMaxDegrees);
  element.Read("Score", Score, 0, kMaxScore);
  element.Read("BestScore", BestScore, 0, kMaxScore);
  element.Read("MultyMatchCounter", MultyMatchCounter, 0, kMaxChain);
  element.Read("SpeedBonusCounter", SpeedBonusCounter, 0, kMaxChain);
  element.Read("TotalSpeedBonusChain", TotalSpeedBonusChain, 0, kMaxChain);
  element.Read("TotalMultiMatchChain", TotalMultiMatchChain, 0, kMaxChain);
  element.Read("HighestScore", HighestScore, 0, kMaxScore);
}

void BasicModeProgress::WriteMembers(SaveXml::Writer& writer) const {
  WriteBaseMembers(writer);
  writer.Text("FileName", FileName());
}

void BasicModeProgress::ReadMembers(const SaveXml::Element& element) {
  ReadBaseMembers(element);
  // Asking for the child first keeps a missing name from replacing the current one with an empty
  // string. The base kind ignores the assignment, while the collection kind stores it.
  if (element.Child("FileName")) {
    std::string fileName;
    element.Read("FileName", fileName);
    SetFileName(fileName);
  }
}

// Goes to the shared members directly instead of through the base WriteMembers, so no FileName is
// written; this kind's name is fixed in code.
void DashModeProgress::WriteMembers(SaveXml::Writer& writer) const {
  WriteBaseMembers(writer);
  writer.Int("SpecialTilesEarned", SpecialTilesEarned);
  writer.Float("GemSubModeTime", GemSubModeTime);
}

void DashModeProgress::ReadMembers(const SaveXml::Element& element) {
  ReadBaseMembers(element);
  element.Read("SpecialTilesEarned", SpecialTilesEarned, 0, kMaxCount);
  // Time left cannot be negative, unlike the clock and tile times, whose lower limit is below 0.
  element.Read("GemSubModeTime", GemSubModeTime, 0.0f, kMaxSeconds);
}

void RelaxationModeProgress::WriteMembers(SaveXml::Writer& writer) const {
  WriteBaseMembers(writer);
  writer.Int("Season", Season);
}

void RelaxationModeProgress::ReadMembers(const SaveXml::Element& element) {
  ReadBaseMembers(element);
  // A file without a Season leaves the 1 that a new record starts with.
  element.Read("Season", Season, 0, kMaxCount);
}

void TutorialModeProgress::WriteMembers(SaveXml::Writer& writer) const {
  WriteBaseMembers(writer);
  writer.Int("Season", Season);
}

void TutorialModeProgress::ReadMembers(const SaveXml::Element& element) {
  ReadBaseMembers(element);
  element.Read("Season", Season, 0, kMaxCount);
}

}  // namespace Velonti::Mosaro
