#pragma once
// The texts of the current language. The manager chooses the language from the device locale
// when it is created, loads the current language's tables and the default language's strings
// (the fallback), answers lookups by key and announces language changes.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "services/Localization/Language.h"
#include "services/Localization/LocalizationFile.h"

namespace Localization {

class LocalizationManager : public platform::Component {
 public:
  static constexpr const char* kTypeName = "LocalizationManager";
  // Preference: the key of the language the player picked in the settings; the game starts in
  // it (a --lang given on the command line wins for that run).
  static constexpr const char* kChosenLanguageKey = "ChosenLanguage";

  // Load the tables as soon as the manager is created (before the language is chosen).
  bool Preload = false;
  // The file system's languages, copied when the manager is created.
  std::vector<Language> Languages;
  // Raised after the current language changed and the tables were reloaded.
  platform::Event<const Language&> OnLanguageChanged;

  // None when no engine runs. Otherwise the manager of the scene, or, when there is none, a new
  // object "LocalizationManager" carrying a new manager; that object survives scene changes.
  static LocalizationManager* Instance();

  // The language to start with when the manager is created (scene data may preset it).
  void PresetLanguage(Language language) { currentLanguage_ = std::move(language); }
  const Language& CurrentLanguage() const { return currentLanguage_; }
  // A language equal to the current one changes nothing; another one is stored, the tables are
  // reloaded and OnLanguageChanged is raised.
  void CurrentLanguage(const Language& language);
  // The player's pick: becomes the current language and is stored for the next starts.
  void ChooseAndKeepLanguage(const Language& language);

  // The current language's string, else the default language's, else the empty string.
  std::string GetLocalizationValue(std::string_view key) const;
  // The current language's picture, or none.
  Sprite GetLocalizationSprite(std::string_view key) const;

  // Reloads the tables of the section (the empty name: the sections named "Any").
  void LoadSectionFiles(std::string_view section);
  void LoadSect() { LoadSectionFiles(""); }

  // Listens to OnLanguageChanged for as long as the owner lives: a manager that made its own
  // object drops such listeners after every scene load once their owner is gone.
  platform::EventToken SubscribeLanguageChanged(const platform::Tracked& owner, std::function<void(const Language&)> handler);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  // Step 4 of choosing: the listed language matching the device code, else the default.
  Language ChooseLanguage(const std::string& deviceCode) const;
  void DropListenersOfDeadOwners();

  Language currentLanguage_;
  StringDictionary localizedStrings_;
  StringDictionary defaultStrings_;
  SpriteDictionary localizedSprites_;
  bool tablesLoaded_ = false;
  platform::EventToken sceneLoadedToken_;
  struct OwnedListener {
    platform::EventToken token;
    std::weak_ptr<bool> owner;
  };
  std::vector<OwnedListener> ownedListeners_;
};

// The text of key in the current language, or the key itself when no manager runs (a screen
// made without the services shows its keys rather than nothing).
std::string Localized(std::string_view key);

}  // namespace Localization
