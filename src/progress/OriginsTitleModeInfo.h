#pragma once
// The title of a collection puzzle: a title record with the stars earned on it.
#include "progress/BaseTitleModeInfo.h"

namespace Velonti::Mosaro {

class OriginsTitleModeInfo : public BaseTitleModeInfo {
 public:
  OriginsTitleModeInfo() = default;
  // From the collection configuration: as a title record, no stars.
  explicit OriginsTitleModeInfo(const SaveConfiguration& info);
  // From a running collection mode: with its current score, and the stars given (the mode
  // knows its own star count).
  OriginsTitleModeInfo(const SavedGame& game, int stars);

  // The base merge, then the larger of the two star counts when the other is a collection
  // title as well.
  void UpdateTitle(const BaseTitleModeInfo& other) override;
  std::unique_ptr<BaseTitleModeInfo> Clone() const override;

  int Stars = 0;
};

}  // namespace Velonti::Mosaro
