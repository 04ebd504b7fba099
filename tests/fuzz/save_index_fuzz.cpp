// The progress index ("progress.xml"): read; what was read is written and must read back as the
// same text.
#include "FuzzSupport.h"
#include "progress/ProgressController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Velonti::Mosaro::ProgressController;
  fuzzsupport::QuietEngine();
  std::optional<ProgressController> store = ProgressController::FromXml(fuzzsupport::Text(data, size));
  if (!store) return 0;
  const std::string written = store->ToXml();
  std::optional<ProgressController> again = ProgressController::FromXml(written);
  if (!again) fuzzsupport::Fail("a written index does not read back");
  if (again->ToXml() != written) fuzzsupport::Fail("a written index reads back as another");
  return 0;
}
