/*
 * Scans the format once from left to right, copying plain characters, halving doubled braces and
 * putting parameters in place of numbered placeholders. Only the first problem is noted, and
 * scanning goes on after it. Inserted parameters are not scanned again, so braces inside them stay
 * as they are.
 */
#include "services/Localization/CompositeFormat.h"

#include <fmt/format.h>

namespace Localization {

CompositeFormatResult FormatComposite(std::string_view format, const std::vector<std::string>& parameters) {
  CompositeFormatResult result;
  result.text.reserve(format.size());
  auto note = [&result](std::string what) {
    if (result.problem.empty()) result.problem = std::move(what);
  };
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    // Tested before placeholders, so "{{0}}" comes out as "{0}" and uses no parameter.
    if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
      result.text += '{';
      i += 2;
      continue;
    }
    if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      result.text += '}';
      i += 2;
      continue;
    }
    if (c == '}') {
      note(fmt::format("a '}}' without its '{{' at {}", i));
      result.text += c;
      ++i;
      continue;
    }
    if (c != '{') {
      result.text += c;
      ++i;
      continue;
    }
    // A placeholder: '{', digits, '}'.
    size_t end = i + 1;
    size_t index = 0;
    bool tooLarge = false;
    while (end < format.size() && format[end] >= '0' && format[end] <= '9') {
      index = index * 10 + static_cast<size_t>(format[end] - '0');
      // The flag stays set, so a number long enough to wrap around to a small index is still
      // refused.
      tooLarge = tooLarge || index > 1000000;
      ++end;
    }
    const bool digits = end > i + 1;
    if (!digits || end >= format.size() || format[end] != '}') {
      note(fmt::format("'{{' at {} does not start a placeholder such as {{0}}", i));
      // Only the brace is consumed: in "{a{0}" the "{0}" is still replaced.
      result.text += c;
      ++i;
      continue;
    }
    const std::string_view placeholder = format.substr(i, end + 1 - i);
    if (tooLarge || index >= parameters.size()) {
      note(fmt::format("{} refers to a parameter that is not held ({} held)", placeholder, parameters.size()));
      result.text += placeholder;
    } else {
      result.text += parameters[index];
    }
    i = end + 1;
  }
  return result;
}

}  // namespace Localization
