#pragma once
// The graphics quality the game runs at. On the first run a preset is recommended for the machine
// from a table of minimum figures (memory, graphics memory, processor frequency and cores); the
// player's later choice is kept in the preferences ("QualitySet") and applied on every start. The
// settings dialog lists the presets by their localized names ("Quality." + preset name).
#include <string>
#include <vector>

#include "core/AssetSingleton.h"

namespace Velonti::Mosaro {

struct QualitySet {
  std::string QualityName;
  int QualityIndex = 0;
  int MinRAM = 0;       // megabytes
  int MinGRAM = 0;      // megabytes
  int MinFreqCPU = 0;   // megahertz
  int MinCoreCount = 0;
};

class QualityConfigurationManager : public AssetSingleton<QualityConfigurationManager> {
 public:
  static constexpr const char* kTypeName = "QualityConfigurationManager";
  static constexpr const char* kQualityKey = "QualitySet";

  // From the least to the most demanding preset.
  std::vector<QualitySet> QualitySets;

  // Stores the manager as the instance and applies the default preset.
  static void SetInstance(QualityConfigurationManager* manager);

  void Read(const nlohmann::json& data) override;
  // Becomes the instance when there is none (or ForceSingleton is set), then LoadQuality.
  void OnEnable() override;

  // The stored preset when there is one, else the recommendation.
  void LoadQuality();
  // The last row of the table the machine meets (a frequency of 0 is not held against it), or
  // the default preset; the result is stored.
  void SetRecomendetQuality();
  // Preset 3 on phones, 4 elsewhere.
  void SetDefaultQuality();
  // Applies the preset, stores it and saves the preferences.
  void SetQualityLevel(int index);
  int GetQualityLevel() const;
  // The presets' names in order (without one named "ios"), localized where a text exists.
  std::vector<std::string> GetAllQualitySettings() const;

 private:
  void ApplyPreset(int index);
  void StoreCurrent();
};

}  // namespace Velonti::Mosaro

namespace Velonti::Mosaro {
// Lets the content name the quality table's class.
void RegisterQualityAssetTypes(platform::Resources& content);
}  // namespace Velonti::Mosaro
