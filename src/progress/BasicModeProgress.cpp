#include "progress/BasicModeProgress.h"

#include "progress/SaveXml.h"
#include "progress/SavedGame.h"

namespace Velonti::Mosaro {
namespace {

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
  writer.End();
}

TileSerializationInfo ReadTile(const SaveXml::Element& element) {
  TileSerializationInfo tile;
  element.Read("Type", tile.Type);
  if (auto position = element.Child("Position")) {
    position->Read("x", tile.Position.x);
    position->Read("y", tile.Position.y);
    position->Read("z", tile.Position.z);
  }
  element.Read("Value", tile.Value);
  element.Read("TimeLeft", tile.TimeLeft);
  element.Read("ParentValue", tile.ParentValue);
  return tile;
}

}  // namespace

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

void BasicModeProgress::ReadBaseMembers(const SaveXml::Element& element) {
  element.Read("TimerSinceStart", TimerSinceStart);
  element.Read("Level", Level);
  if (auto tiles = element.Child("TilesInfo")) {
    TilesInfo.clear();
    for (pugi::xml_node child = tiles->Node().first_child(); child; child = child.next_sibling()) {
      if (child.type() == pugi::node_element && std::string_view(child.name()) == "TileSerializationInfo") {
        TilesInfo.push_back(ReadTile(SaveXml::Element(child)));
      }
    }
  }
  element.Read("InitialRotation", InitialRotation);
  element.Read("CurrentRotation", CurrentRotation);
  element.Read("Score", Score);
  element.Read("BestScore", BestScore);
  element.Read("MultyMatchCounter", MultyMatchCounter);
  element.Read("SpeedBonusCounter", SpeedBonusCounter);
  element.Read("TotalSpeedBonusChain", TotalSpeedBonusChain);
  element.Read("TotalMultiMatchChain", TotalMultiMatchChain);
  element.Read("HighestScore", HighestScore);
}

void BasicModeProgress::WriteMembers(SaveXml::Writer& writer) const {
  WriteBaseMembers(writer);
  writer.Text("FileName", FileName());
}

void BasicModeProgress::ReadMembers(const SaveXml::Element& element) {
  ReadBaseMembers(element);
  if (element.Child("FileName")) {
    std::string fileName;
    element.Read("FileName", fileName);
    SetFileName(fileName);
  }
}

void DashModeProgress::WriteMembers(SaveXml::Writer& writer) const {
  WriteBaseMembers(writer);
  writer.Int("SpecialTilesEarned", SpecialTilesEarned);
  writer.Float("GemSubModeTime", GemSubModeTime);
}

void DashModeProgress::ReadMembers(const SaveXml::Element& element) {
  ReadBaseMembers(element);
  element.Read("SpecialTilesEarned", SpecialTilesEarned);
  element.Read("GemSubModeTime", GemSubModeTime);
}

void RelaxationModeProgress::WriteMembers(SaveXml::Writer& writer) const {
  WriteBaseMembers(writer);
  writer.Int("Season", Season);
}

void RelaxationModeProgress::ReadMembers(const SaveXml::Element& element) {
  ReadBaseMembers(element);
  element.Read("Season", Season);
}

void TutorialModeProgress::WriteMembers(SaveXml::Writer& writer) const {
  WriteBaseMembers(writer);
  writer.Int("Season", Season);
}

void TutorialModeProgress::ReadMembers(const SaveXml::Element& element) {
  ReadBaseMembers(element);
  element.Read("Season", Season);
}

}  // namespace Velonti::Mosaro
