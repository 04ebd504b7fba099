/*
 * Extends the game harness with what the HUD layouts need: their animations, a small string table
 * and a root canvas. All of it is in place before a test instantiates a layout, and the canvas
 * object made here becomes the parent of each one.
 */
#include "ui/HudFixture.h"

#include <filesystem>

#include "platform/device/DeviceInfo.h"
#include "ui/ViewsFixture.h"

namespace hudtest {
namespace fs = std::filesystem;

namespace {

viewstest::TestTexts HudTexts() {
  viewstest::TestTexts texts;
  for (const char* key : {"MultiMatch_Title", "TimeInABottle_Title", "PuzzleComplete_Title", "SpeedMatch_Title",
                          "PuzzleProgressXofY", "TimesUpExclamation", "YouWinExclamation"}) {
    const std::string name(key);
    // The placeholders let a test read the arguments as well as the key: filled with 2 and 5, the
    // progress text reads "PuzzleProgressXofY 2 5".
    const char* parameters = name == "MultiMatch_Title" ? " {0}" : name == "PuzzleProgressXofY" ? " {0} {1}" : "";
    texts.emplace_back(name, name + parameters);
  }
  return texts;
}

}  // namespace

HudTest::HudTest() {
  viewstest::CopyDialogContent(ContentDir());
  const fs::path animations = fs::path(MOSARO_SOURCE_DIR) / "content" / "Animations";
  for (const auto& entry : fs::directory_iterator(animations)) {
    if (entry.path().filename().string().starts_with("Hud")) {
      // A plain file copy does not create its target folder; CopyDialogContent, called first,
      // makes "Animations" when it copies the dialog animations.
      fs::copy(entry.path(), ContentDir() / "Animations" / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
  }
  viewstest::WriteTestLocalization(ContentDir(), Engine(), HudTexts());
  viewstest::RegisterDialogTypes(Engine());
  // This also changes the screen from the harness's 1000 x 800 to 1920 x 1080.
  canvasObject = &viewstest::MakeRootCanvas(Engine()).Object();
}

HudTest::~HudTest() { platform::DeviceInfo::Current().SetLanguageOverride(std::nullopt); }

platform::SceneObject& HudTest::Instantiate(const std::string& layout) {
  const platform::ObjectTemplate* objectTemplate = Engine().Content().LoadTemplate(layout);
  if (!objectTemplate) throw std::runtime_error("no template " + layout);
  platform::SceneObject& object = objectTemplate->Instantiate(canvasObject);
  Step();
  return object;
}

}  // namespace hudtest
