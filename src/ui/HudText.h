#pragma once
// Texts of the heads-up display in the current language: a string by key, and one formatted
// with its parameters ({0}, {1} ...). A key without a string gives the empty string.
#include <string>
#include <string_view>
#include <vector>

namespace Velonti::Mosaro::UI {

std::string HudLocalized(std::string_view key);
std::string HudLocalizedFormat(std::string_view key, const std::vector<std::string>& parameters);

}  // namespace Velonti::Mosaro::UI
