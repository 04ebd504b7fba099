// The backdrops as shipped: every mode configuration names a picture-switching backdrop whose
// pictures exist, the menus' layered backdrops leave the camera room to move, and the layers in
// front are clear above their shapes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "board/AssetReference.h"
#include "modes/backdrops/EnvironmentTemplates.h"
#include "modes/backdrops/SpriteScreenPlaceHolder.h"
#include "modes/backdrops/SwitchSpritesEnvironment.h"
#include "modes/BasicGameModeInfo.h"
#include "modes/ModeAssetTypes.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneGraph.h"
#include "support/EngineFixture.h"

namespace {

namespace M = Velonti::Mosaro;
namespace fs = std::filesystem;

class BackdropContentTest : public ::testing::Test {
 protected:
  // All three registrations come before any test loads a configuration or template, and the tagged
  // camera is in the world before any backdrop is instantiated.
  BackdropContentTest() {
    engine_ = contenttest::MakeContentEngine(data_.Path());
    M::RegisterEnvironmentTemplates(engine_->Content());
    M::RegisterBoardAssetTypes(engine_->Content());
    M::RegisterModeAssetTypes(engine_->Content());
    platform::SceneObject& eye = engine_->World().CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<platform::Camera>();
  }

  platform::Resources& Content() { return engine_->Content(); }

 private:
  // Declared before the engine so that it is destroyed after it: the data folder outlives the
  // engine using it.
  testsupport::TempDir data_;
  std::unique_ptr<platform::Engine> engine_;
};

TEST_F(BackdropContentTest, EveryModeConfigurationSwitchesAmongPicturesThatExist) {
  std::vector<std::string> paths = {"Modes/Endless", "Modes/Relaxation", "Modes/Tutorial"};
  for (const auto& entry : fs::recursive_directory_iterator(contenttest::ContentDir() / "Collections")) {
    // Keeps only JSON files inside a collection's folder; those lying directly in Collections are
    // left out. The extension test also drops ordinary folder entries, which the recursive walk
    // yields too. A file Collections/A/B.json becomes the resource path "Collections/A/B".
    if (entry.path().extension() != ".json" || entry.path().parent_path().filename() == "Collections") continue;
    paths.push_back("Collections/" + entry.path().parent_path().filename().string() + "/" + entry.path().stem().string());
  }
  // Three paths are fixed, so this demands at least eight found on disk; an empty Collections
  // folder cannot pass unnoticed.
  ASSERT_GT(paths.size(), 10u);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const auto* info = Content().Load<M::BasicGameModeInfo>(path);
    ASSERT_NE(info, nullptr);
    const platform::ObjectTemplate* backdrop = info->GetEnvironmentTemplate();
    ASSERT_NE(backdrop, nullptr) << info->EnvironmentResourcesPath;
    platform::SceneObject& made = backdrop->Instantiate();
    const auto* environment = made.GetComponent<M::SwitchSpritesEnvironment>();
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(environment->levelMilestone, 5);
    // Has to stop the test when it fails, because front() is called on the list further down.
    ASSERT_FALSE(environment->sprites.empty());
    for (const platform::Sprite& sprite : environment->sprites) EXPECT_NE(sprite.texture, nullptr);
    const platform::SpriteRenderer* shown = environment->sRenderer.Get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->sprite.texture, environment->sprites.front().texture) << "the scene starts with the first picture";
    EXPECT_NE(shown->Object().GetComponent<M::SpriteScreenPlaceHolder>(), nullptr);
  }
}

TEST_F(BackdropContentTest, TheMenusHaveLayeredBackdropsWithRoomForTheParallax) {
  for (const char* path : {"Environments/MainMenu", "Environments/OriginMenu", "Environments/TutorialMenu"}) {
    SCOPED_TRACE(path);
    const platform::ObjectTemplate* backdrop = Content().LoadTemplate(path);
    ASSERT_NE(backdrop, nullptr);
    // Measured on the template itself, before anything is instantiated; above zero means the
    // camera has some room to move.
    EXPECT_GT(M::EnvironmentParallaxLimit(*backdrop), 0.0f);
    platform::SceneObject& made = backdrop->Instantiate();
    std::vector<platform::SpriteRenderer*> layers = made.GetComponentsInChildren<platform::SpriteRenderer>();
    // With a single layer the depth comparison below would have no pair to check.
    ASSERT_GE(layers.size(), 2u);
    std::vector<float> depths;
    for (const platform::SpriteRenderer* layer : layers) {
      EXPECT_NE(layer->sprite.texture, nullptr) << layer->Object().Name();
      depths.push_back(layer->Object().Position().z);
    }
    // Back to front in their order, at different depths.
    for (size_t i = 1; i < depths.size(); ++i) EXPECT_LT(depths[i], depths[i - 1]);
  }
}

// Reads the alpha of the top and bottom pixel rows: the top must be fully transparent so that
// layers behind show through, the bottom fully opaque so that no gap opens at the foot.
TEST_F(BackdropContentTest, LayersAreClearAboveTheirShapesAndSolidAtTheFoot) {
  size_t layers = 0;
  for (const auto& entry : fs::directory_iterator(contenttest::ContentDir() / "textures/backdrops")) {
    if (!entry.path().filename().string().starts_with("layer_")) continue;
    ++layers;
    SCOPED_TRACE(entry.path().filename().string());
    const auto picture = contenttest::LoadPicture(entry.path());
    ASSERT_TRUE(picture);
    // Checks for 16:9 by cross-multiplying, which avoids rounding: 1920 by 1080 gives 17280 on
    // both sides.
    EXPECT_EQ(picture->width * 9, picture->height * 16);
    // Samples every 64th column, which is 30 columns for a picture 1920 wide.
    for (int x = 0; x < picture->width; x += 64) {
      EXPECT_EQ(picture->At(x, 0)[3], 0) << "column " << x;
      EXPECT_EQ(picture->At(x, picture->height - 1)[3], 255) << "column " << x;
    }
  }
  // Counts the files that matched the prefix, since the loop would pass without checking anything
  // if none did.
  EXPECT_GE(layers, 3u);
}

}  // namespace
