// mosaro: starts the engine and runs the game.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "app/AchievementsCommand.h"
#include "app/AutoplayCommand.h"
#include "app/ChallengesCommand.h"
#include "app/CommandLine.h"
#include "app/LevelsCommand.h"
#include "app/PlayCommand.h"
#include "platform/scene/Engine.h"
#include "ui/ScenesController.h"

int main(int argc, char** argv) {
  using namespace Velonti::Mosaro;
  const App::ParseResult parsed = App::ParseCommandLine(argc, argv);
  if (parsed.exitCode) return *parsed.exitCode;
  const App::Options& options = parsed.options;
  if (options.command == App::Command::LevelsCheck || options.command == App::Command::LevelsBuild) {
    return App::RunLevelsCommand(options);
  }
  // The game and the window of one mode keep their saves in the data folder, the tools in the one
  // given to them: a folder that cannot be made stops the run before anything is written
  // elsewhere.
  const bool keepsSaves = options.command == App::Command::Game || options.command == App::Command::Play ||
                          (options.dataDirGiven && (options.command == App::Command::Autoplay ||
                                                    options.command == App::Command::Screenshot));
  if (keepsSaves) {
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec || !std::filesystem::is_directory(options.dataDir, ec)) {
      std::cerr << "mosaro: the data folder '" << options.dataDir.string()
                << "' cannot be made: " << (ec ? ec.message() : std::string("a file of that name is in the way")) << "\n";
      return 1;
    }
  }
  if (options.command == App::Command::Autoplay) return App::RunAutoplay(options, std::cout).exitCode;
  if (options.command == App::Command::Achievements) return App::RunAchievements(options, std::cout);
  if (options.command == App::Command::Play) return App::RunPlay(options);
  if (options.command == App::Command::Screenshot) return App::RunScreenshot(options);
  if (options.command == App::Command::ChallengesPublish) return App::RunChallengesPublish(options, std::cout, std::cerr);
  if (options.command == App::Command::ChallengesShow) return App::RunChallengesShow(options, std::cout, std::cerr);

  // The game starts in the loading scene: its screen runs the start actions and opens the main
  // menu.
  return App::RunGameLoop(options, /*allowHeadless=*/true, [](platform::Engine& engine) {
    engine.World().LoadScene(ScenesController::SCENE_LOADING);
    return true;
  });
}
