// A downloaded bundle archive (the host's NAME.txt): opened as the bundle "Look". An archive that
// opens lists only safe paths within the limits, and mounting it writes only below its own
// folder of the data folder; its assets then load (or fail) without harm.
#include <filesystem>

#include "FuzzSupport.h"
#include "board/AssetReference.h"
#include "platform/content/AssetBundle.h"
#include "platform/content/Resources.h"
#include "platform/net/ContentHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::QuietLog();
  platform::Engine& engine = fuzzsupport::QuietEngine();
  static const bool registered = [&engine] {
    Velonti::Mosaro::RegisterBoardAssetTypes(engine.Content());
    engine.Content().RegisterBuilder("Environment", [](platform::SceneObject&, const nlohmann::json&) {});
    return true;
  }();
  (void)registered;
  std::string error;
  const auto bundle = platform::AssetBundle::Open("Look", fuzzsupport::Text(data, size), &error);
  if (!bundle) {
    if (error.empty()) fuzzsupport::Fail("a refused bundle without a reason");
    return 0;
  }
  const platform::AssetBundleLimits limits;
  uint64_t total = 0;
  for (const auto& [path, bytes] : bundle->Files()) {
    if (!platform::ContentHost::IsSafePath(path)) fuzzsupport::Fail("an unsafe path was accepted");
    total += bytes.size();
  }
  if (bundle->Files().size() > limits.maxFiles || total > limits.maxTotalBytes) fuzzsupport::Fail("over the limits");
  const std::filesystem::path root = engine.Data().Root();
  if (!bundle->Mount(engine.Content(), engine.Data())) return 0;
  for (const auto& [path, bytes] : bundle->Files()) {
    if (!std::filesystem::is_regular_file(root / "bundles/mounted/Look" / path)) fuzzsupport::Fail("a file was not unpacked in place");
  }
  (void)bundle->LoadAll(engine.Content());
  engine.Content().Unmount(bundle->MountPath());
  std::error_code ec;
  std::filesystem::remove_all(root / "bundles", ec);
  fuzzsupport::Settle(engine);
  return 0;
}
