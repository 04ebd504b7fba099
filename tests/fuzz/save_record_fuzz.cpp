// The record file of a game in progress, as each record kind reads it (only the kind named by
// the root element can read it): read; what was read is written and must read back as the same
// text. Its board, mended as a continued game mends it, must then need no more mending.
#include <functional>
#include <memory>

#include "FuzzSupport.h"
#include "board/FaceParity.h"
#include "progress/BasicModeProgress.h"
#include "progress/ProgressController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Velonti::Mosaro;
  fuzzsupport::QuietEngine();
  const std::function<std::unique_ptr<BasicModeProgress>()> kinds[] = {
      [] { return std::make_unique<DashModeProgress>(); },
      [] { return std::make_unique<RelaxationModeProgress>(); },
      [] { return std::make_unique<OriginsModeProgress>(); },
      [] { return std::make_unique<BasicModeProgress>(); },
  };
  for (const auto& make : kinds) {
    std::unique_ptr<BasicModeProgress> record = make();
    if (!ProgressController::FromXml(fuzzsupport::Text(data, size), *record)) continue;
    const std::string written = ProgressController::ToXml(*record);
    std::unique_ptr<BasicModeProgress> again = make();
    if (!ProgressController::FromXml(written, *again)) fuzzsupport::Fail("a written record does not read back");
    if (ProgressController::ToXml(*again) != written) fuzzsupport::Fail("a written record reads back as another");
    std::vector<TileSerializationInfo> tiles = record->TilesInfo;
    FaceParity::RepairSavedTiles(tiles);
    const SavedTilesRepair second = FaceParity::RepairSavedTiles(tiles);
    if (second.removed + second.refaced + second.reparented != 0) fuzzsupport::Fail("a mended board needs mending again");
  }
  return 0;
}
