/*
 * Puts the place of a problem in front of layout messages and parses raw JSON into numbers and
 * colours. Current() holds the place being read, Place() turns it into text, and Error and Warning
 * log it with the message. The parsers log nothing themselves; they return false and leave the
 * report to the caller.
 */
#include "platform/widgets/WidgetLayoutProps.h"

namespace platform::layout {

using json = nlohmann::json;

// Returned by reference so that it can be set and put back. There is one for all threads, so
// layouts must not be built on two at once.
const Where*& Current() {
  static const Where* current = nullptr;
  return current;
}

std::string Place() {
  const Where* where = Current();
  if (!where || !where->context) return "Widget layout: ";
  std::string place = fmt::format("Layout '{}'", where->context->LayoutName());
  if (where->object) place += fmt::format(", node '{}'", where->context->NodePath(*where->object));
  if (!where->type.empty() && !where->property.empty()) {
    place += fmt::format(", {} '{}'", where->type, where->property);
  } else if (!where->type.empty()) {
    place += fmt::format(", {}", where->type);
  } else if (!where->property.empty()) {
    place += fmt::format(", '{}'", where->property);
  }
  return place + ": ";
}

void Error(std::string_view what) { log::Error("{}{}", Place(), what); }
void Warning(std::string_view what) { log::Warning("{}{}", Place(), what); }

// A value as it stands in the file, shortened for messages.
std::string Shown(const json& value) {
  std::string text = value.dump();
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}

// Writes as it goes: a failure partway leaves earlier numbers in out, so pass a scratch array.
bool Numbers(const json& value, size_t count, float* out) {
  if (!value.is_array() || value.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!value[i].is_number()) return false;
    out[i] = value[i].get<float>();
  }
  return true;
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool ParseColor(const json& value, Color& out) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Each pass reads two digits after the '#'. "#FF8000" gives 1, 128 / 255 and 0, and alpha
    // stays 1.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
      const int high = HexDigit(text[i + 1]);
      const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
      if (high < 0 || low < 0) return false;
      channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
  }
  float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  // A wrong count fails before anything is written, so a list of three keeps alpha at 1.
  if (!Numbers(value, 4, channels) && !Numbers(value, 3, channels)) return false;
  for (float c : channels) {
    if (!(c >= 0.0f && c <= 1.0f)) return false;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

}  // namespace platform::layout
