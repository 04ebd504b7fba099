#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/device/QualityLevels.h"

namespace {

TEST(QualityLevelsTest, ShadowsAreReadPerPresetAndOffUnlessAskedForWithABoolean) {
  platform::QualityLevels quality;
  EXPECT_FALSE(quality.Current().shadows);  // the built-in preset
  quality.Load(nlohmann::json::parse(R"({"presets": [
      {"name": "Plain"}, {"name": "Rich", "shadows": true}, {"name": "Off", "shadows": false},
      {"name": "Word", "shadows": "yes"}, {"name": "Number", "shadows": 1}]})"),
               "test presets");
  ASSERT_EQ(quality.Presets().size(), 5u);
  const bool expected[] = {false, true, false, false, false};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(quality.Presets()[i].shadows, expected[i]) << quality.Presets()[i].name;

  // Shadows are not an expensive change: they follow the preset even when those are held back.
  quality.SetQualityLevel(1, false);
  EXPECT_TRUE(quality.Current().shadows);
  quality.SetQualityLevel(0, false);
  EXPECT_FALSE(quality.Current().shadows);
}

}  // namespace
