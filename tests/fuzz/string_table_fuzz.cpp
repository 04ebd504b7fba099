// String tables (content/Localization): a table read as the content service reads it, its pairs
// put in a dictionary, and every text formatted as the interface formats it.
#include "FuzzSupport.h"
#include "services/Localization/CompositeFormat.h"
#include "services/Localization/LocalizationFile.h"
#include "services/Localization/LocalizationFileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::Engine& engine = [] () -> platform::Engine& {
    platform::Engine& made = fuzzsupport::QuietEngine();
    Localization::RegisterLocalizationAssetTypes(made.Content());
    return made;
  }();
  auto asset = engine.Content().ReadAsset("Localization/Fuzz", fuzzsupport::Text(data, size));
  auto* table = dynamic_cast<Localization::LocalizationFile*>(asset.get());
  if (table == nullptr) return 0;
  Localization::StringDictionary texts;
  table->LoadToDictionary(texts);
  const std::vector<std::string> parameters = {"7", "Anna", "{0}"};
  for (const auto& [key, text] : texts) Localization::FormatComposite(text, parameters);
  return 0;
}
