/*
 * Checks how a graphics quality level is picked at start-up and kept in preferences. A test poses
 * as a machine through the shared DeviceInfo, then calls Load(), which makes the manager choose: a
 * stored level first, else the last table row the machine meets, else a default for the platform.
 * The chosen number is an index into the presets given to the engine's quality service, so results
 * are read from the manager, the preferences and the active preset.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/device/DeviceInfo.h"
#include "services/Quality/QualityConfigurationManager.h"
#include "support/EngineFixture.h"

namespace Velonti::Mosaro {
namespace {

class QualityConfigurationTest : public testsupport::EngineTest {
 protected:
  // Presets are addressed by position: High is 3, VeryHigh 4, Ultra 5. The differing antiAliasing
  // values let a test tell which preset was really applied.
  QualityConfigurationTest() {
    Engine().Quality().Load(nlohmann::json::parse(R"({"presets": [
        {"name": "VeryLow"}, {"name": "Low"}, {"name": "Medium"}, {"name": "High", "antiAliasing": 2},
        {"name": "VeryHigh", "antiAliasing": 4, "particleDensity": 0.9}, {"name": "Ultra"}]})"),
                            "test presets");
  }
  // DeviceInfo::Current() and the manager's instance outlive the fixture, so the posed platform
  // and figures are put back here; otherwise the next test would start on a made-up machine.
  ~QualityConfigurationTest() override {
    auto& device = platform::DeviceInfo::Current();
    device.SetPlatform(platform::DevicePlatform::Desktop);
    device.SetFigures(platform::ReadMachineFigures());
    QualityConfigurationManager::SetInstance(nullptr);
  }

  static void PoseAs(platform::DevicePlatform platform, platform::MachineFigures figures) {
    platform::DeviceInfo::Current().SetPlatform(platform);
    platform::DeviceInfo::Current().SetFigures(figures);
  }

  // The manager with the five-row table below, loaded as content is the first time (which applies
  // the quality); later calls run the start-up choice again.
  QualityConfigurationManager& Load() {
    if (loaded_) {
      loaded_->LoadQuality();
      return *loaded_;
    }
    WriteContent("QualityConfigurationManager.json", R"({"type": "QualityConfigurationManager", "QualitySets": [
        {"QualityName": "a", "QualityIndex": 0, "MinRAM": 1000, "MinGRAM": 0, "MinFreqCPU": 1000, "MinCoreCount": 1},
        {"QualityName": "b", "QualityIndex": 1, "MinRAM": 2000, "MinGRAM": 0, "MinFreqCPU": 1500, "MinCoreCount": 2},
        {"QualityName": "c", "QualityIndex": 2, "MinRAM": 4000, "MinGRAM": 0, "MinFreqCPU": 2000, "MinCoreCount": 16},
        {"QualityName": "d", "QualityIndex": 3, "MinRAM": 4000, "MinGRAM": 512, "MinFreqCPU": 2000, "MinCoreCount": 4},
        {"QualityName": "e", "QualityIndex": 5, "MinRAM": 16000, "MinGRAM": 4096, "MinFreqCPU": 3500, "MinCoreCount": 8}]})");
    // Dropped only after the table is written, so that the instance built on the next line finds
    // this file when it loads.
    QualityConfigurationManager::SetInstance(nullptr);
    loaded_ = &QualityConfigurationManager::Instance();
    return *loaded_;
  }

 private:
  QualityConfigurationManager* loaded_ = nullptr;
};

TEST_F(QualityConfigurationTest, TheLastRowTheMachineMeetsIsApplied) {
  struct Case {
    const char* what;
    platform::MachineFigures machine;
    int expected;
  };
  // The figures are memory, graphics memory, cores, frequency. At 1200 only row 1 (minimum 1000)
  // still qualifies, giving 0; with no graphics memory row 4 fails on its 512 and row 2 is the
  // last one met, giving 1.
  const Case cases[] = {
      // Rows 1, 2 and 4 qualify (row 3 wants 16 cores): row 4's preset.
      {"rows 1, 2 and 4", {8000, 1024, 8, 2500}, 3},
      // No frequency reported: judged on memory and cores only.
      {"no frequency", {8000, 1024, 8, 0}, 3},
      {"a slow processor", {8000, 1024, 8, 1200}, 0},
      {"no graphics memory", {8000, 0, 8, 2500}, 1},
  };
  for (const Case& c : cases) {
    // Each pass stores its result, and a stored level wins over the table, so without this the
    // second case would just repeat the first.
    Engine().Prefs().DeleteKey(QualityConfigurationManager::kQualityKey);
    PoseAs(platform::DevicePlatform::Desktop, c.machine);
    QualityConfigurationManager& manager = Load();
    EXPECT_EQ(manager.GetQualityLevel(), c.expected) << c.what;
    EXPECT_EQ(Engine().Prefs().GetInt(QualityConfigurationManager::kQualityKey, -1), c.expected) << c.what;
  }
}

TEST_F(QualityConfigurationTest, AMachineThatMeetsNoRowGetsThePlatformDefault) {
  for (auto [platform, expected] : {std::pair{platform::DevicePlatform::Android, 3}, std::pair{platform::DevicePlatform::IOS, 3},
                                    std::pair{platform::DevicePlatform::Desktop, 4}}) {
    Engine().Prefs().DeleteKey(QualityConfigurationManager::kQualityKey);
    // 512 of memory is below even row 1's 1000, so the table offers nothing.
    PoseAs(platform, {512, 0, 1, 800});
    EXPECT_EQ(Load().GetQualityLevel(), expected);
    EXPECT_EQ(Engine().Prefs().GetInt(QualityConfigurationManager::kQualityKey, -1), expected);
    EXPECT_EQ(Engine().Quality().AntiAliasing(), expected == 4 ? 4 : 2);
  }
}

// This machine would get 3 from the table, so a result of 1 can only come from the stored key.
TEST_F(QualityConfigurationTest, AStoredChoiceWinsOverTheTable) {
  PoseAs(platform::DevicePlatform::Desktop, {8000, 1024, 8, 2500});
  Engine().Prefs().SetInt(QualityConfigurationManager::kQualityKey, 1);
  QualityConfigurationManager& manager = Load();
  EXPECT_EQ(manager.GetQualityLevel(), 1);

  manager.SetQualityLevel(5);
  EXPECT_EQ(Engine().Prefs().GetInt(QualityConfigurationManager::kQualityKey), 5);
  EXPECT_EQ(Engine().Quality().Current().name, "Ultra");
}

TEST_F(QualityConfigurationTest, PresetNamesAreListedWithoutTheIosOne) {
  // The entry without a "name" is left out of the list as well.
  Engine().Quality().Load(nlohmann::json::parse(R"({"presets": [{"name": "Low"}, {"name": "ios"}, {"name": "High"}, {"nom": "x"}]})"),
                          "test presets");
  EXPECT_EQ(QualityConfigurationManager::Instance().GetAllQualitySettings(), (std::vector<std::string>{"Low", "High"}));
}

}  // namespace
}  // namespace Velonti::Mosaro
