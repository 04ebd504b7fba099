/*
 * Holds the list of quality presets, the chosen index and the multisample count in effect. Loading
 * checks JSON into a separate list and swaps it in only if something usable remains, so the list
 * is never empty and Current() can index it directly. The multisample count is kept apart from the
 * preset because a level change may postpone it.
 */
#include "platform/device/QualityLevels.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/content/Resources.h"

namespace platform {
namespace {

// Rounds down to a supported count: 8 gives 4, 3 gives 2 and 1 gives 0.
int QualitySamples(int samples) {
  if (samples >= 4) return 4;
  if (samples >= 2) return 2;
  return 0;
}

}  // namespace

QualityLevels::QualityLevels() {
  presets_.push_back({"Default", 4, 1.0f});
  antiAliasing_ = presets_.front().antiAliasing;
}

void QualityLevels::Load(Resources& content) {
  auto text = content.LoadText(kPresetsPath);
  if (!text) {
    log::Warning("Quality presets '{}' were not found; the built-in preset is used", kPresetsPath);
    return;
  }
  auto data = nlohmann::json::parse(*text, nullptr, false);
  if (data.is_discarded()) {
    log::Error("Quality presets '{}' are not valid JSON; the built-in preset is used", kPresetsPath);
    return;
  }
  Load(data, kPresetsPath);
}

void QualityLevels::Load(const nlohmann::json& data, const std::string& context) {
  // end() doubles as "not found" for data that is no object, so one comparison covers both cases.
  const auto list = data.is_object() ? data.find("presets") : data.end();
  if (list == data.end() || !list->is_array()) {
    log::Error("Quality presets '{}' have no \"presets\" list; the built-in preset is used", context);
    return;
  }
  std::vector<QualityPreset> presets;
  for (const auto& entry : *list) {
    const auto name = entry.is_object() ? entry.find("name") : entry.end();
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
      log::Error("Quality presets '{}': an entry without a name is left out", context);
      continue;
    }
    QualityPreset preset;
    preset.name = name->get<std::string>();
    // A missing field or one of the wrong type keeps the default of QualityPreset.
    if (auto aa = entry.find("antiAliasing"); aa != entry.end() && aa->is_number()) preset.antiAliasing = QualitySamples(aa->get<int>());
    if (auto density = entry.find("particleDensity"); density != entry.end() && density->is_number()) {
      preset.particleDensity = std::clamp(density->get<float>(), 0.0f, 1.0f);
    }
    if (auto shadows = entry.find("shadows"); shadows != entry.end() && shadows->is_boolean()) preset.shadows = shadows->get<bool>();
    presets.push_back(std::move(preset));
  }
  if (presets.empty()) {
    log::Error("Quality presets '{}' list no usable preset; the built-in preset is used", context);
    return;
  }
  presets_ = std::move(presets);
  // The chosen index survives a reload where it can: level 5 becomes 2 in a list of three. Changed
  // is not raised here.
  current_ = std::clamp(current_, 0, static_cast<int>(presets_.size()) - 1);
  antiAliasing_ = Current().antiAliasing;
}

std::vector<std::string> QualityLevels::Names() const {
  std::vector<std::string> names;
  names.reserve(presets_.size());
  for (const auto& preset : presets_) names.push_back(preset.name);
  return names;
}

void QualityLevels::SetQualityLevel(int index, bool applyExpensiveChanges) {
  current_ = std::clamp(index, 0, static_cast<int>(presets_.size()) - 1);
  // When this is skipped, AntiAliasing() keeps the earlier count while Current() already shows the
  // new preset.
  if (applyExpensiveChanges) antiAliasing_ = Current().antiAliasing;
  // Raised last, so listeners see the new state, and also when the level stays the same.
  Changed.Invoke(Current());
}

}  // namespace platform
