/*
 * Loads the assets the game depends on and collects a fault for each one that fails, instead of
 * stopping at the first. Checker does the work: a path is parsed as JSON, then loaded through the
 * content service while the log is captured, and further paths are taken from the result.
 * CheckRequiredContent feeds it the screens, then the dialogs named by the UIReferencesHolder
 * asset, then the modes with their style sets, so a file that fails hides the files that it alone
 * names. One set of checked paths spans the whole run, so a file named in several places is loaded
 * and judged once.
 */
#include "app/ContentCheck.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <set>

#include "board/GemTileInfo.h"
#include "board/TileStyleSet.h"
#include "modes/BasicGameModeInfo.h"
#include "platform/base/LogCapture.h"
#include "platform/content/Resources.h"
#include "platform/storage/AtomicFile.h"
#include "ui/UIReferencesHolder.h"

namespace Velonti::Mosaro::App {
namespace {

// The screens' own templates; the dialogs come from UIReferencesHolder.
constexpr const char* kScreenTemplates[] = {"UI/LoadingScreen", "UI/ConsentScreen", "UI/MainMenu", "UI/OriginMenu",
                                            "UI/TutorialMenu",   "UI/GameScreen",     "UI/TutorialNote",
                                            "UI/Hud/TutorialOverlay"};
constexpr const char* kModeConfigurations[] = {"Modes/Endless", "Modes/Relaxation", "Modes/Tutorial"};

class Checker {
 public:
  explicit Checker(platform::Resources& content) : content_(content) {}

  std::vector<ContentFault> faults;

  // The file as JSON; none (and a fault) when it is missing or no JSON object.
  std::optional<nlohmann::json> ReadJson(const std::string& path) {
    const auto file = content_.Locate(path, {".json"});
    // Fault returns nothing, so the comma operator records the fault first and then yields the
    // empty result.
    if (!file) return Fault(path, "the file is missing"), std::nullopt;
    const auto text = platform::ReadFile(*file);
    if (!text) return Fault(path, "the file cannot be read"), std::nullopt;
    try {
      nlohmann::json data = nlohmann::json::parse(*text);
      if (!data.is_object()) return Fault(path, "it holds no JSON object"), std::nullopt;
      return data;
    } catch (const nlohmann::json::parse_error& error) {
      return Fault(path, std::string("it is no valid JSON (") + error.what() + ")"), std::nullopt;
    }
  }

  // Runs the load with the log watched: an error it logs, or no result, is the file's fault.
  template <typename T>
  T* Loaded(const std::string& path, const std::function<T*()>& load) {
    // The path is marked before the load, so a second request gives null even if the first one
    // succeeded. That stops templates that include each other from recursing forever, and callers
    // have to read null as "nothing further to do here", not as a failure.
    if (!checked_.insert(path).second) return nullptr;
    if (!ReadJson(path)) return nullptr;
    platform::log::LogCapture capture;
    T* result = load();
    // A load may log an error and still return an object; the error wins and null is returned.
    // Only the first such line becomes the fault, so one load adds at most one fault.
    for (const platform::log::CapturedLine& line : capture.Lines()) {
      if (line.level >= platform::log::Level::Error) return Fault(path, line.text), nullptr;
    }
    if (!result) Fault(path, "it cannot be loaded");
    return result;
  }

  template <typename T>
  T* Asset(const std::string& path) {
    return Loaded<T>(path, [&] { return content_.Load<T>(path); });
  }

  // A template and, in turn, every template it includes.
  void Template(const std::string& path) {
    if (path.empty()) return;
    const platform::ObjectTemplate* made =
        Loaded<const platform::ObjectTemplate>(path, [&] { return content_.LoadTemplate(path); });
    if (!made) return;
    // Loaded has returned by now and its log capture has ended, so each included template is
    // loaded under a capture and a path of its own.
    if (const auto data = ReadJson(path)) Includes(*data);
  }

  // A style asset a reference names (none named: nothing to check).
  template <typename T>
  void Reference(const AssetReference<T>& reference) {
    if (!reference.Path().empty()) Loaded<T>(reference.Path(), [&] { return reference.Get(); });
  }

 private:
  void Fault(const std::string& path, std::string fault) { faults.push_back({path, std::move(fault)}); }

  void Includes(const nlohmann::json& node) {
    if (node.is_object()) {
      if (const auto include = node.find("include"); include != node.end() && include->is_string()) {
        Template(include->get<std::string>());
      }
      // The walk goes on into every value, so an include is found at any depth; strings and
      // numbers end it.
      for (const auto& [key, value] : node.items()) Includes(value);
    } else if (node.is_array()) {
      for (const auto& value : node) Includes(value);
    }
  }

  platform::Resources& content_;
  std::set<std::string> checked_;
};

}  // namespace

std::vector<ContentFault> CheckRequiredContent(platform::Engine& engine) {
  platform::Resources& content = engine.Content();
  Checker check(content);
  for (const char* path : kScreenTemplates) check.Template(path);
  if (UI::UIReferencesHolder* holder = check.Asset<UI::UIReferencesHolder>("UIReferencesHolder")) {
    for (const TemplateReference* dialog :
         {&holder->QuestionDialog, &holder->NotificationDialog, &holder->DashGameOverView, &holder->OriginGameOverView,
          &holder->DailyGameOverView, &holder->RelaxationGameOverView, &holder->PauseDialogView,
          &holder->SettingsDialogView, &holder->SettingsMenuExtras, &holder->AchievementsView, &holder->LeaderboardsView,
          &holder->TimeInBottleDialogView, &holder->DailyGameStartView, &holder->RewardForAdDialog}) {
      check.Template(dialog->Path());
    }
  }
  for (const char* path : kModeConfigurations) {
    BasicGameModeInfo* mode = check.Asset<BasicGameModeInfo>(path);
    if (!mode || mode->StyleSetPath.empty()) continue;
    TileStyleSet* set = check.Asset<TileStyleSet>(mode->StyleSetPath);
    // Null as well when an earlier mode named the same set; its styles were checked then.
    if (!set) continue;
    check.Reference(set->MainStyle);
    check.Reference(set->SpecialTimeTileInfo);
    check.Reference(set->SpecialWildTileInfo);
    check.Reference(set->SpecialGemTileInfo);
    check.Reference(set->AudioClips);
    // The replacement style is named by the gem info, not by the set, so it can be reached only
    // once the gem info itself is there.
    if (const GemTileInfo* gem = set->SpecialGemTileInfo.Get()) check.Reference(gem->GemReplacementTileStyle);
  }
  return check.faults;
}

bool ReportContentFaults(platform::Engine& engine, std::ostream& out) {
  const std::vector<ContentFault> faults = CheckRequiredContent(engine);
  for (const ContentFault& fault : faults) {
    out << "mosaro: the content file '" << fault.file << "' cannot be used: " << fault.fault << "\n";
  }
  return faults.empty();
}

}  // namespace Velonti::Mosaro::App
