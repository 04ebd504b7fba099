/*
 * Prepares a test's content folder and engine for showing real dialog layouts, and sends clicks
 * and the back key to them. Files are copied or written first, then the types that read them are
 * registered, and then the canvas is made. The free functions take the folder and engine as
 * arguments, so fixtures with another base class can share them; ViewsTest combines them for plain
 * dialog tests.
 */
#include "ui/ViewsFixture.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimatorAsset.h"
#include "platform/device/DeviceInfo.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/WidgetLayout.h"
#include "services/Localization/LocalizationFileSystem.h"
#include "services/Localization/LocalizedComponentTypes.h"
#include "ui/UIReferencesHolder.h"
#include "ui/ViewComponents.h"

namespace viewstest {
namespace fs = std::filesystem;

namespace {

// A missing source is skipped without an error, which lets tests run before the interface pictures
// have been built.
void ViewsCopy(const fs::path& from, const fs::path& to) {
  if (!fs::exists(from)) return;
  fs::create_directories(to.parent_path());
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void ViewsWrite(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary, so the file is flushed and closed by the end of this statement and
  // can be loaded straight away.
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

void CopyDialogContent(const fs::path& contentDir) {
  const fs::path source = fs::path(MOSARO_SOURCE_DIR) / "content";
  const fs::path built = fs::path(MOSARO_BINARY_DIR) / "content";
  ViewsCopy(source / "UI", contentDir / "UI");
  ViewsCopy(source / "UIReferencesHolder.json", contentDir / "UIReferencesHolder.json");
  for (const char* animation : {"Dialog.json", "DialogShow.json"}) {
    ViewsCopy(source / "Animations" / animation, contentDir / "Animations" / animation);
  }
  ViewsCopy(built / "textures" / "ui", contentDir / "textures" / "ui");
  for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    const fs::path fromBuilt = built / "fonts" / font;
    // A built font is preferred, with the system's copy as the fallback; if neither exists,
    // ViewsCopy skips it.
    ViewsCopy(fs::exists(fromBuilt) ? fromBuilt : fs::path("/usr/share/fonts/truetype/dejavu") / font,
              contentDir / "fonts" / font);
  }
}

// Three of these calls register on the given engine's content, so a new engine needs them again
// before it loads a layout.
void RegisterDialogTypes(platform::Engine& engine) {
  platform::RegisterAnimationAssetTypes(engine.Content());
  platform::RegisterWidgetLayoutBuilder(engine.Content());
  Velonti::Mosaro::UI::RegisterViewComponents();
  Localization::RegisterLocalizedComponents();
  Velonti::Mosaro::UI::RegisterUIAssetTypes(engine.Content());
}

TestTexts BracketedKeyTexts(std::span<const char* const> keys) {
  TestTexts texts;
  for (const char* key : keys) texts.emplace_back(key, std::string("[") + key + "]");
  return texts;
}

void WriteTestLocalization(const fs::path& contentDir, platform::Engine& engine, const TestTexts& texts) {
  // The three files form a chain: the file system names the section file, which names the string
  // file. The references leave out the ".json" ending.
  ViewsWrite(contentDir / "Localization/LocalizationFileSystem.json", R"({
      "type": "LocalizationFileSystem",
      "Languages": [{"Key": "en", "Name": "English"}],
      "DefaultLanguage": {"Key": "en"},
      "SectionFiles": ["Localization/Sections/Any"]})");
  ViewsWrite(contentDir / "Localization/Sections/Any.json",
             R"({"type": "LocalizationSectionFile", "SectionName": "Any", "LocalizationFiles": ["Localization/Any/en"]})");
  // Starting from an explicit array makes an empty table come out as [] rather than null. Building
  // it as JSON also escapes quotes in keys and texts.
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [key, text] : texts) list.push_back({{"Key", key}, {"Value", text}});
  ViewsWrite(contentDir / "Localization/Any/en.json",
             nlohmann::json{{"type", "LocalizationStringFile"}, {"FileLanguge", {{"Key", "en"}}}, {"LocalizationDictionary", list}}
                 .dump());
  Localization::RegisterLocalizationAssetTypes(engine.Content());
  Localization::RegisterLocalizedComponents();
  // The override is set on the shared device object, so the test's destructor has to clear it.
  platform::DeviceInfo::Current().SetLanguageOverride("en");
}

platform::Canvas& MakeRootCanvas(platform::Engine& engine) {
  engine.Input().SetScreenSize({1920, 1080});
  platform::SceneObject& object = engine.World().CreateObject("Canvas");
  platform::RectTransform::Of(object);
  auto& canvas = object.AddComponent<platform::Canvas>();
  auto& scaler = object.AddComponent<platform::CanvasScaler>();
  // With the screen at the reference size both ratios are 1 (1920/1920 and 1080/1080), so layout
  // units equal screen pixels whatever the match value.
  scaler.referenceResolution = {1920.0f, 1080.0f};
  scaler.matchWidthOrHeight = 0.5f;
  object.AddComponent<platform::AudioSource>();
  return canvas;
}

glm::vec2 ScreenCenter(const platform::SceneObject& object) {
  return platform::RectTransform::Of(const_cast<platform::SceneObject&>(object)).ScreenRect().Center();
}

ViewsTest::ViewsTest() {
  CopyDialogContent(ContentDir());
  RegisterDialogTypes(Engine());
  canvas = &MakeRootCanvas(Engine());
  input = &World().CreateObject("Input").AddComponent<Velonti::Mosaro::BaseInputManager>();
}

ViewsTest::~ViewsTest() = default;

void ViewsTest::Click(const glm::vec2& screen) {
  // Input is scheduled for a frame that has not run yet: at frame count 10 the press falls in
  // frame 11, the first one stepped below.
  const uint64_t frame = Time().FrameCount() + 1;
  Engine().Input().ScheduleClick(frame, screen);
  // Down in the first frame, up (and the click) in the second.
  Step(2);
}

void ViewsTest::PressBack() {
  Engine().Input().ScheduleKey(Time().FrameCount() + 1, platform::Key::Escape);
  Step();
}

}  // namespace viewstest
