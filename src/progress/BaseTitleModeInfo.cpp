/*
 * Builds and merges the per-mode title summaries, both the base kind and the Origins kind that
 * adds Stars. A title built from a running mode first takes its identity from the mode's
 * configuration, then its score. UpdateTitle folds a newer title in, and Clone copies through a
 * base pointer without losing the derived fields.
 */
#include "progress/BaseTitleModeInfo.h"

#include <algorithm>
#include <stdexcept>

#include "modes/BasicGameMode.h"
#include "modes/BasicGameModeInfo.h"
#include "progress/OriginsTitleModeInfo.h"

namespace Velonti::Mosaro {
namespace {

// Throws on a missing configuration, because the delegating constructor needs a reference before
// any field is set.
BasicGameModeInfo& TitleConfigurationOf(const BasicGameMode& mode) {
  BasicGameModeInfo* info = mode.GameInfo.Get();
  if (info == nullptr) throw std::invalid_argument("The game mode has no configuration");
  return *info;
}

int CurrentScore(const BasicGameMode& mode) {
  return mode.ScoreController ? mode.ScoreController->Score() : 0;
}

}  // namespace

BaseTitleModeInfo::BaseTitleModeInfo(const BasicGameModeInfo& info)
    : FileName(info.Name()), ModeType(info.FullClassName()), ModeHash(info.ModeHash()) {}

BaseTitleModeInfo::BaseTitleModeInfo(const BasicGameMode& mode) : BaseTitleModeInfo(TitleConfigurationOf(mode)) {
  BestScore = CurrentScore(mode);
}

// The save flag is overwritten even by false, while the score never drops: 120 merged with 90
// stays 120.
void BaseTitleModeInfo::UpdateTitle(const BaseTitleModeInfo& other) {
  if (FileName != other.FileName) FileName = other.FileName;
  HasActualSave = other.HasActualSave;
  BestScore = std::max(BestScore, other.BestScore);
}

// Uses plain new because the copy constructor is protected, so std::make_unique could not call it.
std::unique_ptr<BaseTitleModeInfo> BaseTitleModeInfo::Clone() const {
  return std::unique_ptr<BaseTitleModeInfo>(new BaseTitleModeInfo(*this));
}

OriginsTitleModeInfo::OriginsTitleModeInfo(const BasicGameModeInfo& info) : BaseTitleModeInfo(info) {}

OriginsTitleModeInfo::OriginsTitleModeInfo(const BasicGameMode& mode, int stars)
    : BaseTitleModeInfo(mode), Stars(stars) {}

// Stars merge only when the other title is also an Origins one; otherwise they stay as they are.
void OriginsTitleModeInfo::UpdateTitle(const BaseTitleModeInfo& other) {
  BaseTitleModeInfo::UpdateTitle(other);
  if (const auto* origins = dynamic_cast<const OriginsTitleModeInfo*>(&other)) {
    Stars = std::max(Stars, origins->Stars);
  }
}

std::unique_ptr<BaseTitleModeInfo> OriginsTitleModeInfo::Clone() const {
  return std::make_unique<OriginsTitleModeInfo>(*this);
}

}  // namespace Velonti::Mosaro
