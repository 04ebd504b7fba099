/*
 * Reads a mode's settings from JSON, loads the assets they name and makes the default save and
 * title records. Each configuration enters itself in one process-wide list when constructed and
 * leaves it when destroyed, and LoadedConfigurations reads that list. The base factories for mode
 * objects return null, so a playable kind has to override them.
 */
#include "modes/BasicGameModeInfo.h"

#include <algorithm>
#include <functional>

#include "modes/BasicGameMode.h"
#include "modes/ModeAssetTypes.h"
#include "platform/base/Log.h"
#include "platform/content/AssetFields.h"
#include "platform/content/Resources.h"
#include "progress/BaseTitleModeInfo.h"
#include "progress/BasicModeProgress.h"

namespace Velonti::Mosaro {
namespace {

void ReadLevelsBalance(const nlohmann::json& data, std::vector<LevelDifficulty>& balance) {
  const auto it = data.find("LevelsBalance");
  if (it == data.end() || it->is_null()) return;
  if (!it->is_array()) {
    platform::log::Warning("Field 'LevelsBalance' should hold a list ({}); keeping its default", it->type_name());
    return;
  }
  // Entries are collected aside and moved in at the end, so the old balance stays untouched until
  // the whole list is read. An empty list does replace it.
  std::vector<LevelDifficulty> entries;
  for (const auto& item : *it) {
    LevelDifficulty entry;
    if (item.is_number_integer()) {
      entry.MinDifficulty = item.get<int>();
    } else if (item.is_object()) {
      platform::fields::Read(item, "MinDifficulty", entry.MinDifficulty);
    } else {
      platform::log::Warning("Field 'LevelsBalance' holds an entry that is not a difficulty ({}); read as 0",
                             item.type_name());
    }
    // An unusable entry is still added, because a level finds its difficulty by position. From [3,
    // "x", {"MinDifficulty": 5}] the 5 stays third; dropping "x" would shift it to second.
    entries.push_back(entry);
  }
  balance = std::move(entries);
}

}  // namespace

BasicGameModeInfo::BasicGameModeInfo() { loaded().emplace_back(this); }

BasicGameModeInfo::~BasicGameModeInfo() {
  auto& all = loaded();
  // Removes this object's handle along with any that no longer resolve, so dead entries do not
  // pile up.
  std::erase_if(all, [this](const platform::Handle<BasicGameModeInfo>& h) { return !h || h.Get() == this; });
}

int BasicGameModeInfo::ModeHash() const {
  // The hash comes from the address, so it holds only while this object lives, and narrowing to
  // int can make two objects share a value.
  return static_cast<int>(std::hash<const void*>{}(static_cast<const void*>(this)));
}

// Callers must be ready for null here and from LoadGameMode unless the kind overrides them.
std::unique_ptr<BasicGameMode> BasicGameModeInfo::CreateGameMode(platform::SceneGraph& /*world*/) { return nullptr; }

std::unique_ptr<BasicGameMode> BasicGameModeInfo::LoadGameMode(std::shared_ptr<BasicModeProgress> /*modeProgress*/, platform::SceneGraph& /*world*/) {
  return nullptr;
}

std::unique_ptr<BasicModeProgress> BasicGameModeInfo::CreateModeProgress() {
  return std::make_unique<BasicModeProgress>();
}

std::unique_ptr<BaseTitleModeInfo> BasicGameModeInfo::CreateTitleModeInfo() {
  return std::make_unique<BaseTitleModeInfo>(*this);
}

std::unique_ptr<BaseTitleModeInfo> BasicGameModeInfo::CreateTitleModeInfo(const SavedGame& game) {
  return std::make_unique<BaseTitleModeInfo>(game);
}

const platform::ObjectTemplate* BasicGameModeInfo::GetEnvironmentTemplate() const {
  // A template set directly wins over the path, and nothing is loaded in that case.
  if (const platform::ObjectTemplate* set = EnvironmentTemplate.Get()) return set;
  if (EnvironmentResourcesPath.empty()) return nullptr;
  return platform::Resources::Current().LoadTemplate(EnvironmentResourcesPath);
}

TileStyleSet* BasicGameModeInfo::LoadStyleSet() const {
  if (StyleSetPath.empty()) {
    platform::log::Warning("Mode configuration '{}' names no style set", Name());
    return nullptr;
  }
  auto& content = platform::Resources::Current();
  // The asset types are registered before the load, so that the content system knows how to make a
  // TileStyleSet.
  RegisterBoardAssetTypes(content);
  return content.Load<TileStyleSet>(StyleSetPath);
}

GameModesAudioClips* BasicGameModeInfo::LoadAudioClips() const {
  if (AudioClipsPath.empty()) return nullptr;
  auto& content = platform::Resources::Current();
  RegisterModeAssetTypes(content);
  return content.Load<GameModesAudioClips>(AudioClipsPath);
}

void BasicGameModeInfo::Read(const nlohmann::json& data) {
  ConfigAsset::Read(data);
  using platform::fields::Read;
  // The using declaration above hides the member Read inside this body; without it, these
  // three-argument calls would find the one-argument member and not compile.
  Read(data, "StartLevel", StartLevel);
  Read(data, "TimerEnabled", TimerEnabled);
  Read(data, "TimeLimit", TimeLimit);
  Read(data, "LevelsSource", LevelsSource);
  ReadReference(data, "StyleSet", StyleSet);
  ReadReference(data, "EnvironmentTemplate", EnvironmentTemplate);
  Read(data, "SpeedBonusDeltaTime", SpeedBonusDeltaTime);
  // This field has its own reader because its entries may be plain integers or objects.
  ReadLevelsBalance(data, LevelsBalance);
  Read(data, "TimeInABottleEnabled", TimeInABottleEnabled);
  Read(data, "TimeInBottle", TimeInBottle);
  Read(data, "HintTimeCost", HintTimeCost);
  Read(data, "EnvironmentResourcesPath", EnvironmentResourcesPath);
  Read(data, "StyleSetPath", StyleSetPath);
  Read(data, "AudioClipsPath", AudioClipsPath);
}

// The result is a separate list of non-owning pointers: configurations made later do not appear in
// it, and one destroyed later leaves its pointer dangling.
std::vector<BasicGameModeInfo*> BasicGameModeInfo::LoadedConfigurations() {
  std::vector<BasicGameModeInfo*> result;
  for (const auto& handle : loaded()) {
    if (BasicGameModeInfo* info = handle.Get()) result.push_back(info);
  }
  return result;
}

std::vector<platform::Handle<BasicGameModeInfo>>& BasicGameModeInfo::loaded() {
  // Being local to the function, the list is created on first use, so even a configuration
  // constructed during static initialisation finds it ready.
  static std::vector<platform::Handle<BasicGameModeInfo>> all;
  return all;
}

}  // namespace Velonti::Mosaro
