/*
 * Chooses a graphics preset, hands it to the engine and keeps the choice in the preferences.
 * Content loading fills the table through Read. OnEnable then claims the singleton slot and lets
 * LoadQuality take either the stored preset or one matched against the machine's figures. The
 * level in force lives in the engine, not here: every change goes through ApplyPreset, and
 * StoreCurrent reads the level back from the engine to save it.
 */
#include "services/Quality/QualityConfigurationManager.h"

#include "platform/base/Log.h"
#include "platform/device/DeviceInfo.h"
#include "core/RunningEngine.h"
#include "platform/scene/Engine.h"
#include "services/Localization/LocalizationManager.h"

namespace Velonti::Mosaro {

void QualityConfigurationManager::SetInstance(QualityConfigurationManager* manager) {
  AssetSingleton<QualityConfigurationManager>::SetInstance(manager);
  // Only callers of this static form get the default preset; OnEnable calls the base version
  // directly, because LoadQuality picks the preset there.
  if (manager) manager->SetDefaultQuality();
}

void QualityConfigurationManager::Read(const nlohmann::json& data) {
  AssetSingleton::Read(data);
  // Cleared before the lookup, so content without a usable list leaves an empty table, and the
  // recommendation then ends in the default preset.
  QualitySets.clear();
  const auto rows = data.find("QualitySets");
  if (rows == data.end()) return;
  if (!rows->is_array()) {
    platform::log::Error("QualityConfigurationManager: \"QualitySets\" is not a list; the table is empty");
    return;
  }
  for (const auto& row : *rows) {
    if (!row.is_object()) {
      platform::log::Error("QualityConfigurationManager: a quality row that is not an object is left out");
      continue;
    }
    QualitySet set;
    platform::fields::Read(row, "QualityName", set.QualityName);
    platform::fields::Read(row, "QualityIndex", set.QualityIndex);
    platform::fields::Read(row, "MinRAM", set.MinRAM);
    platform::fields::Read(row, "MinGRAM", set.MinGRAM);
    platform::fields::Read(row, "MinFreqCPU", set.MinFreqCPU);
    platform::fields::Read(row, "MinCoreCount", set.MinCoreCount);
    QualitySets.push_back(std::move(set));
  }
}

void QualityConfigurationManager::OnEnable() {
  // A second manager leaves here without touching the engine's quality or the preferences.
  if (HasInstance() && !ForceSingleton) return;
  AssetSingleton<QualityConfigurationManager>::SetInstance(this);
  LoadQuality();
}

void QualityConfigurationManager::LoadQuality() {
  auto& prefs = RunningEngine().Prefs();
  if (prefs.HasKey(kQualityKey)) {
    ApplyPreset(prefs.GetInt(kQualityKey));
  } else {
    SetRecomendetQuality();
  }
}

void QualityConfigurationManager::SetRecomendetQuality() {
  const platform::MachineFigures& machine = platform::DeviceInfo::Current().Figures();
  const QualitySet* chosen = nullptr;
  for (const QualitySet& row : QualitySets) {
    const bool frequencyOk = machine.processorFrequencyMHz == 0 || machine.processorFrequencyMHz >= row.MinFreqCPU;
    if (frequencyOk && machine.systemMemoryMB >= row.MinRAM && machine.graphicsMemoryMB >= row.MinGRAM &&
        machine.processorCount >= row.MinCoreCount) {
      // There is no break, so a later match replaces an earlier one and row order decides. With
      // MinRAM rows of 0, 4000 and 16000 and the other minimums met, a machine with 8000 MB ends
      // on the second row.
      chosen = &row;
    }
  }
  if (chosen) {
    platform::log::Info("Quality for this machine: {} (preset {})", chosen->QualityName, chosen->QualityIndex);
    ApplyPreset(chosen->QualityIndex);
  } else {
    SetDefaultQuality();
  }
  // Once stored, the key makes LoadQuality skip the recommendation on later starts, even if the
  // table or the machine changes.
  StoreCurrent();
}

void QualityConfigurationManager::SetDefaultQuality() {
  const auto& device = platform::DeviceInfo::Current();
  ApplyPreset(device.IsAndroid() || device.IsIOS() ? 3 : 4);
}

void QualityConfigurationManager::SetQualityLevel(int index) {
  ApplyPreset(index);
  StoreCurrent();
}

int QualityConfigurationManager::GetQualityLevel() const { return RunningEngine().Quality().CurrentLevel(); }

std::vector<std::string> QualityConfigurationManager::GetAllQualitySettings() const {
  std::vector<std::string> names;
  auto* localization = Localization::LocalizationManager::Instance();
  for (const std::string& name : RunningEngine().Quality().Names()) {
    if (name == "ios") continue;
    std::string shown = localization ? localization->GetLocalizationValue("Quality." + name) : std::string();
    // An empty localized text counts as missing, and the preset's raw name is listed instead.
    names.push_back(shown.empty() ? name : std::move(shown));
  }
  return names;
}

void QualityConfigurationManager::ApplyPreset(int index) {
  // Expensive changes such as the multisampling are always allowed.
  RunningEngine().Quality().SetQualityLevel(index, true);
}

void QualityConfigurationManager::StoreCurrent() {
  auto& prefs = RunningEngine().Prefs();
  // Saves the level the engine reports after the change, not the index that was asked for.
  prefs.SetInt(kQualityKey, GetQualityLevel());
  prefs.Save();
}

}  // namespace Velonti::Mosaro

namespace Velonti::Mosaro {
void RegisterQualityAssetTypes(platform::Resources& content) { content.RegisterAssetType<QualityConfigurationManager>(); }
}  // namespace Velonti::Mosaro
