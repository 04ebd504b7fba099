/*
 * Keeps one table, shared by the whole program, from mode configuration class names to tests of
 * whether a configuration is of that class. RegisterModeAssetTypes fills it while it makes the
 * asset types known to the content service. Registration has to come before lookup, since
 * FindModeInfoClass wants a name to be in both the table and the current content service.
 */
#include "modes/ModeAssetTypes.h"

#include <map>
#include <string>

#include "modes/BasicGameModeInfo.h"
#include "modes/CommonAudioClips.h"
#include "modes/DailyChallangesAudioClips.h"
#include "modes/DashGameModeInfo.h"
#include "modes/GameModesAudioClips.h"
#include "modes/GameModesController.h"
#include "modes/OriginModeAudioClips.h"
#include "modes/OriginsCollection.h"
#include "modes/OriginsCollectionSet.h"
#include "modes/OriginsGameModeInfo.h"
#include "modes/PlainGameModeInfo.h"
#include "modes/RelaxationGameModeInfo.h"
#include "modes/TutorialGameModeInfo.h"

namespace Velonti::Mosaro {
namespace {

// Built on first use, so registering works whatever the order of static initialisation.
// std::less<> lets find take a string_view without building a string.
std::map<std::string, ModeInfoClassTest, std::less<>>& classes() {
  static std::map<std::string, ModeInfoClassTest, std::less<>> all;
  return all;
}

template <typename T>
void EnsureModeType(platform::Resources& content) {
  // The check is what makes a repeated registration harmless.
  if (!content.HasAssetType(T::kTypeName)) content.RegisterAssetType<T>();
}

template <typename T>
void EnsureModeInfo(platform::Resources& content) {
  EnsureModeType<T>(content);
  RegisterModeInfoClass<T>();
}

}  // namespace

void RegisterModeAssetTypes(platform::Resources& content) {
  EnsureModeType<CommonAudioClips>(content);
  EnsureModeType<GameModesAudioClips>(content);
  EnsureModeType<OriginModeAudioClips>(content);
  EnsureModeType<DashModeAudioClips>(content);
  EnsureModeType<RelaxationModeAudioClips>(content);
  EnsureModeType<DailyChallangesAudioClips>(content);
  EnsureModeType<GameModesController>(content);
  EnsureModeInfo<BasicGameModeInfo>(content);
  EnsureModeInfo<PlainGameModeInfo>(content);
  EnsureModeInfo<DashGameModeInfo>(content);
  EnsureModeInfo<RelaxationGameModeInfo>(content);
  EnsureModeInfo<OriginsGameModeInfo>(content);
  EnsureModeInfo<TutorialGameModeInfo>(content);
  EnsureModeType<OriginsCollection>(content);
  EnsureModeType<OriginsCollectionSet>(content);
}

// The name is copied into the key, so the view may expire afterwards; a repeated name replaces the
// earlier test.
void RegisterModeInfoClass(std::string_view typeName, ModeInfoClassTest test) {
  classes().insert_or_assign(std::string(typeName), std::move(test));
}

// "PlainGameModeInfo" and "Velonti.Mosaro.PlainGameModeInfo" both end at the key
// "PlainGameModeInfo". A dot left after the prefix is removed means another namespace and finds
// nothing. Check the result before calling it: an empty std::function throws.
ModeInfoClassTest FindModeInfoClass(std::string_view className) {
  std::string_view shortName = className;
  if (shortName.starts_with(BasicGameModeInfo::kClassNamespace)) {
    shortName.remove_prefix(std::string_view(BasicGameModeInfo::kClassNamespace).size());
  }
  if (shortName.empty() || shortName.find('.') != std::string_view::npos) return {};
  const auto it = classes().find(shortName);
  if (it == classes().end()) return {};
  if (!platform::Resources::Current().HasAssetType(shortName)) return {};
  return it->second;
}

}  // namespace Velonti::Mosaro
