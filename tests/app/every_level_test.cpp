// Every level the game ships can be played to its end: the autoplay bot clears each level of
// every catalogue of the built content, one game of one puzzle each.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/GameSetup.h"
#include "app/ToolRun.h"
#include "board/Xml/LevelInfoParser.h"
#include "modes/OriginsGameModeInfo.h"
#include "platform/base/LogCapture.h"

namespace {

namespace App = Velonti::Mosaro::App;
namespace M = Velonti::Mosaro;

TEST(EveryLevel, EveryLevelOfEveryCatalogueCanBeClearedByTheBot) {
#ifdef MOSARO_SANITIZED_BUILD
  GTEST_SKIP() << "the normal build plays every level; the sanitizer build plays the soak runs";
#endif
  platform::log::SetConsoleLevel(platform::log::Level::Error);
  App::Options options;
  options.contentDir = std::filesystem::path(MOSARO_BINARY_DIR) / "content";
  options.seed = 3;
  App::RunDataFolder data(options, "every-level");
  platform::ManualTimeSource* time = nullptr;
  const auto engine = App::MakeSimulatedEngine(options, data, time, {1280, 720}, true);
  App::SetUpGame(*engine);
  platform::log::LogCapture log;
  App::AutoplayBot bot(*engine, *time, {0.5f, 30});

  int played = 0;
  for (const char* catalogue : {"Tutorial", "Endless", "Relaxation", "Basics", "Terra", "Chrono", "Aurora", "Daily"}) {
    const std::string source = std::string("Levels/") + catalogue;
    const auto text = engine->Content().LoadText(source);
    ASSERT_TRUE(text.has_value()) << source;
    for (const M::Xml::Level& level : M::Xml::LevelInfoParser::ParseLevelsInfo(*text).Levels) {
      ASSERT_TRUE(level.Id.has_value()) << source;
      SCOPED_TRACE(source + " " + *level.Id);
      // A puzzle set of this one level, without a clock (built as the collection mode builds,
      // so that time tiles are time tiles).
      auto& info = static_cast<M::OriginsGameModeInfo&>(engine->Content().Adopt(
          "every-level/" + std::to_string(played), std::make_unique<M::OriginsGameModeInfo>()));
      info.Read({{"LevelIds", {*level.Id}},
                 {"StarsTimeMatrix", {1, 2, 3}},
                 {"LevelsSource", source},
                 {"StyleSetPath", "Styles/CollectionStyleSet"},
                 {"AudioClipsPath", "Audio/OriginModeAudioClips"}});
      const App::GameReport report = bot.PlayGame(info, std::nullopt);
      EXPECT_TRUE(report.gameOver && report.success);
      EXPECT_EQ(report.levelsPassed, 1);
      ++played;
    }
  }
  bot.Finish();
  EXPECT_GE(played, 200);
  for (const auto& line : log.Lines()) EXPECT_NE(line.level, platform::log::Level::Error) << line.text;
}

}  // namespace
