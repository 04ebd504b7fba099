#pragma once
// Composite formatting of localized texts: "{0}", "{1}" ... stand for the parameters in order,
// "{{" and "}}" for the braces themselves. A text without placeholders comes out unchanged.
#include <string>
#include <string_view>
#include <vector>

namespace Localization {

struct CompositeFormatResult {
  std::string text;
  // What could not be formatted (a placeholder for a parameter that is not held, or braces that
  // are no placeholder): such places are shown as written. Empty when all went well.
  std::string problem;
};

CompositeFormatResult FormatComposite(std::string_view format, const std::vector<std::string>& parameters);

}  // namespace Localization
