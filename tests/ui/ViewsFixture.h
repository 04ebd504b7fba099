#pragma once
// Dialog tests: the game's own dialog layouts and their templates holder (copied from the
// content folder into the test's content), a root canvas at the reference resolution with its
// sound source, and an input manager for the back key.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "board/BaseInputManager.h"
#include "platform/scene/Engine.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Selectable.h"
#include "support/EngineFixture.h"

namespace viewstest {

// Copies the dialogs' layouts, animations and templates holder, the fonts and (when the content
// has been built) the interface pictures into a test's content folder.
void CopyDialogContent(const std::filesystem::path& contentDir);
// The layout builder, the view and localized text components and the interface asset types.
void RegisterDialogTypes(platform::Engine& engine);
// The strings of a test's table: each key with the text it shows.
using TestTexts = std::vector<std::pair<std::string, std::string>>;
// Each key shows as "[key]", so a test sees which key a text came from.
TestTexts BracketedKeyTexts(std::span<const char* const> keys);
// An English-only localization in a test's content folder (the file system, the section "Any" and
// its table with these texts); registers the localization asset types and the localized
// components and sets the device language to English (the test puts it back when it ends).
void WriteTestLocalization(const std::filesystem::path& contentDir, platform::Engine& engine, const TestTexts& texts);
// A "Canvas" object: canvas, scaler for 1920 x 1080 (match 0.5) and a sound source; the
// screen is set to 1920 x 1080.
platform::Canvas& MakeRootCanvas(platform::Engine& engine);
// The centre of an object's rectangle on the screen.
glm::vec2 ScreenCenter(const platform::SceneObject& object);

class ViewsTest : public testsupport::EngineTest {
 protected:
  ViewsTest();
  ~ViewsTest() override;

  // A click at a screen point in the next frame; runs the frames until it has been delivered.
  void Click(const glm::vec2& screen);
  void Click(const platform::SceneObject& object) { Click(ScreenCenter(object)); }
  // The back key in the next frame; runs that frame.
  void PressBack();

  platform::Canvas* canvas = nullptr;
  Velonti::Mosaro::BaseInputManager* input = nullptr;
};

}  // namespace viewstest
