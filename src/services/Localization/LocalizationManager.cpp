/*
 * Finds or makes the manager that Instance() hands out, picks its language and answers text and
 * picture lookups from tables in memory. OnCreate decides between the kept pick and the device
 * language and passes the result to CurrentLanguage(), which stores it, refills the tables through
 * LoadSectionFiles() and then raises OnLanguageChanged. Listeners added through
 * SubscribeLanguageChanged() are tied to their owner's life token, which is checked at each call.
 */
#include "services/Localization/LocalizationManager.h"

#include <algorithm>
#include <cctype>

#include "platform/base/Log.h"
#include "platform/device/DeviceInfo.h"
#include "core/RunningEngine.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "services/Localization/LocalizationFileSystem.h"

namespace Localization {
namespace {

platform::Handle<LocalizationManager>& StoredManager() {
  static platform::Handle<LocalizationManager> instance;
  return instance;
}

std::string Lower(std::string_view text) {
  std::string lowered(text);
  // The parameter is unsigned because std::tolower is undefined for negative values, which a
  // non-ASCII byte in a plain char can be.
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

}  // namespace

LocalizationManager* LocalizationManager::Instance() {
  if (!Velonti::Mosaro::HasRunningEngine()) return nullptr;
  auto& instance = StoredManager();
  if (instance) return instance.Get();
  platform::SceneGraph& world = Velonti::Mosaro::RunningEngine().World();
  if (LocalizationManager* found = world.FindObjectOfType<LocalizationManager>()) {
    instance = found;
    return found;
  }
  platform::SceneObject& object = world.CreateObject("LocalizationManager");
  world.DontDestroyOnLoad(object);
  LocalizationManager& made = object.AddComponent<LocalizationManager>();
  instance = &made;
  made.sceneLoadedToken_ = world.SceneLoaded.Subscribe([&made](const std::string&) { made.DropListenersOfDeadOwners(); });
  return &made;
}

void LocalizationManager::OnCreate() {
  auto& instance = StoredManager();
  if (!instance) instance = this;
  // Loads for the preset language. If the choice below comes out the same, CurrentLanguage() finds
  // the tables loaded and returns without a second load or an event.
  if (Preload) LoadSect();

  const LocalizationFileSystem& fileSystem = LocalizationFileSystem::Instance();
  Languages = fileSystem.Languages;
  const platform::DeviceInfo& device = platform::DeviceInfo::Current();
  const std::string deviceCode = device.LanguageCode();
  // The player's own pick, unless the command line names a language for this run.
  const std::string kept = Object().Graph().OwnerEngine().Prefs().GetString(kChosenLanguageKey);
  // A pick that is no longer among the offered languages is passed over, and the device language
  // decides.
  const auto keptLanguage = std::find_if(Languages.begin(), Languages.end(), [&](const Language& l) { return l.Key == kept; });
  if (!device.LanguageOverride() && !kept.empty() && keptLanguage != Languages.end()) {
    platform::log::Info("Localization: playing in '{}', the language picked in the settings", kept);
    CurrentLanguage(*keptLanguage);
    return;
  }
  const Language chosen = ChooseLanguage(deviceCode);
  platform::log::Info("Localization: device language '{}', playing in '{}'", deviceCode, chosen.Key);
  CurrentLanguage(chosen);
}

void LocalizationManager::ChooseAndKeepLanguage(const Language& language) {
  platform::Preferences& prefs = Object().Graph().OwnerEngine().Prefs();
  prefs.SetString(kChosenLanguageKey, language.Key);
  prefs.Save();
  CurrentLanguage(language);
}

Language LocalizationManager::ChooseLanguage(const std::string& deviceCode) const {
  // A device without a language gets the default one: the containment rule below would
  // otherwise take the first listed language, since every key contains the empty text.
  if (!deviceCode.empty()) {
    const std::string code = Lower(deviceCode);
    // Whole keys are compared before parts. With "pt-BR" and "pt" listed in that order, a device
    // code "pt" gets "pt"; with only "pt-BR" listed, the second loop finds it inside that key.
    for (const Language& language : Languages) {
      if (Lower(language.Key) == code) return language;
    }
    for (const Language& language : Languages) {
      if (language.Key.find(deviceCode) != std::string::npos) return language;
    }
  }
  return LocalizationFileSystem::Instance().DefaultLanguage;
}

void LocalizationManager::CurrentLanguage(const Language& language) {
  // A freshly made manager has no tables yet, so its first choice always loads them.
  if (language == currentLanguage_ && tablesLoaded_) return;
  currentLanguage_ = language;
  // Loading reads currentLanguage_, so it follows the assignment, and it precedes the event so
  // that handlers look up the new texts.
  LoadSect();
  if (OnLanguageChanged.Count() > 0) OnLanguageChanged.Invoke(currentLanguage_);
}

// Empties the tables first, so no text of the former language or section is left. Each file of the
// current language is offered both tables and fills the one that suits its values; from the
// default language only strings are taken, so pictures have no fallback.
void LocalizationManager::LoadSectionFiles(std::string_view section) {
  localizedStrings_.clear();
  defaultStrings_.clear();
  localizedSprites_.clear();
  const LocalizationFileSystem& fileSystem = LocalizationFileSystem::Instance();
  for (const LocalizationFile* file : fileSystem.GetLocalizationFiles(currentLanguage_, section)) {
    file->LoadToDictionary(localizedStrings_);
    file->LoadToDictionary(localizedSprites_);
  }
  for (const LocalizationFile* file : fileSystem.GetLocalizationFiles(fileSystem.DefaultLanguage, section)) {
    file->LoadToDictionary(defaultStrings_);
  }
  tablesLoaded_ = true;
}

std::string LocalizationManager::GetLocalizationValue(std::string_view key) const {
  // A key stored with an empty string counts as found and hides the default language's text.
  if (auto it = localizedStrings_.find(key); it != localizedStrings_.end()) return it->second;
  if (auto it = defaultStrings_.find(key); it != defaultStrings_.end()) return it->second;
  return {};
}

Sprite LocalizationManager::GetLocalizationSprite(std::string_view key) const {
  if (auto it = localizedSprites_.find(key); it != localizedSprites_.end()) return it->second;
  return nullptr;
}

platform::EventToken LocalizationManager::SubscribeLanguageChanged(const platform::Tracked& owner,
                                                                  std::function<void(const Language&)> handler) {
  // The weak token does not prolong the owner's life token, and a dead owner's handler is skipped
  // even before the sweep removes it.
  std::weak_ptr<bool> alive = owner.AliveToken();
  const platform::EventToken token = OnLanguageChanged.Subscribe([alive, handler = std::move(handler)](const Language& language) {
    const auto token = alive.lock();
    if (token && *token) handler(language);
  });
  ownedListeners_.push_back({token, owner.AliveToken()});
  return token;
}

void LocalizationManager::DropListenersOfDeadOwners() {
  std::erase_if(ownedListeners_, [this](const OwnedListener& listener) {
    const auto alive = listener.owner.lock();
    if (alive && *alive) return false;
    OnLanguageChanged.Unsubscribe(listener.token);
    return true;
  });
}

void LocalizationManager::OnDestroy() {
  // The scene handler holds a plain reference to this manager, so it has to go before the manager
  // does.
  if (sceneLoadedToken_) Object().Graph().SceneLoaded.Unsubscribe(sceneLoadedToken_);
  if (StoredManager().Get() == this) {
    OnLanguageChanged.UnsubscribeAll();
    ownedListeners_.clear();
  }
}

// With a manager, a key found in neither table gives the empty string, not the key.
std::string Localized(std::string_view key) {
  const LocalizationManager* manager = LocalizationManager::Instance();
  return manager ? manager->GetLocalizationValue(key) : std::string(key);
}

}  // namespace Localization
