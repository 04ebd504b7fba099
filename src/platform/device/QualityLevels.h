#pragma once
// The graphics quality presets of the platform and the one in use. The list is content
// ("Quality/QualityPresets": {"presets": [{"name", "antiAliasing", "particleDensity", "shadows"},
// ...]}), ordered from the cheapest to the richest; the renderer and the particle systems read the
// current preset: antiAliasing is the multisample count of the frame (0, 2 or 4), particleDensity
// scales how many particles the effects emit (0..1), shadows whether the tiles cast shadows.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/scene/Event.h"

namespace platform {

class Resources;

struct QualityPreset {
  std::string name;
  int antiAliasing = 0;
  float particleDensity = 1.0f;
  bool shadows = false;
  bool operator==(const QualityPreset&) const = default;
};

class QualityLevels {
 public:
  static constexpr const char* kPresetsPath = "Quality/QualityPresets";

  // One preset, "Default", until a list is loaded.
  QualityLevels();

  // Reads the list from the content; a missing or malformed list is logged and leaves the
  // built-in one. Malformed entries are left out.
  void Load(Resources& content);
  void Load(const nlohmann::json& data, const std::string& context);

  const std::vector<QualityPreset>& Presets() const { return presets_; }
  std::vector<std::string> Names() const;
  int CurrentLevel() const { return current_; }
  const QualityPreset& Current() const { return presets_[static_cast<size_t>(current_)]; }

  // Applies a preset (the index is clamped to the list). Expensive changes (the multisample
  // count) take effect only when allowed; the rest always does.
  void SetQualityLevel(int index, bool applyExpensiveChanges = true);
  // The multisample count the frame should be drawn with.
  int AntiAliasing() const { return antiAliasing_; }

  // Raised after a preset was applied.
  Event<const QualityPreset&> Changed;

 private:
  std::vector<QualityPreset> presets_;
  int current_ = 0;
  int antiAliasing_ = 0;
};

}  // namespace platform
