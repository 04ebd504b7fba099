/*
 * Fills title summaries from a configuration or a running game and merges newer ones into older
 * ones, with the collection title adding its stars on top of each base step.
 */
#include "progress/BaseTitleModeInfo.h"

#include <algorithm>
#include <stdexcept>

#include "progress/OriginsTitleModeInfo.h"
#include "progress/SavedGame.h"

namespace Velonti::Mosaro {
namespace {

const SaveConfiguration& TitleConfigurationOf(const SavedGame& game) {
  const SaveConfiguration* info = game.SavedConfiguration();
  if (info == nullptr) throw std::invalid_argument("The game mode has no configuration");
  return *info;
}

}  // namespace

BaseTitleModeInfo::BaseTitleModeInfo(const SaveConfiguration& info)
    : FileName(info.TitleName()), ModeType(info.FullClassName()), ModeHash(info.ModeHash()) {}

// The helper throws before any field is set when the game has no configuration, so no half-made
// title comes out.
BaseTitleModeInfo::BaseTitleModeInfo(const SavedGame& game) : BaseTitleModeInfo(TitleConfigurationOf(game)) {
  BestScore = game.TitleScore();
}

void BaseTitleModeInfo::UpdateTitle(const BaseTitleModeInfo& other) {
  if (FileName != other.FileName) FileName = other.FileName;
  HasActualSave = other.HasActualSave;
  // The score never drops in a merge: 500 stored and 300 new stay 500.
  BestScore = std::max(BestScore, other.BestScore);
}

// The copy constructor is protected, so std::make_unique could not call it.
std::unique_ptr<BaseTitleModeInfo> BaseTitleModeInfo::Clone() const {
  return std::unique_ptr<BaseTitleModeInfo>(new BaseTitleModeInfo(*this));
}

OriginsTitleModeInfo::OriginsTitleModeInfo(const SaveConfiguration& info) : BaseTitleModeInfo(info) {}

OriginsTitleModeInfo::OriginsTitleModeInfo(const SavedGame& game, int stars)
    : BaseTitleModeInfo(game), Stars(stars) {}

void OriginsTitleModeInfo::UpdateTitle(const BaseTitleModeInfo& other) {
  BaseTitleModeInfo::UpdateTitle(other);
  // A plain title passed in leaves the stars as they are.
  if (const auto* origins = dynamic_cast<const OriginsTitleModeInfo*>(&other)) {
    Stars = std::max(Stars, origins->Stars);
  }
}

std::unique_ptr<BaseTitleModeInfo> OriginsTitleModeInfo::Clone() const {
  return std::make_unique<OriginsTitleModeInfo>(*this);
}

}  // namespace Velonti::Mosaro
