#pragma once
// Base64 with the standard alphabet and "=" padding.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string Base64Encode(std::string_view bytes);
// The bytes, or nullopt when the text is not Base64: a character outside the alphabet, a length
// that is not a multiple of four, padding anywhere but at the end, or non-zero bits in the
// padding. Whitespace around the text (a trailing line end) is allowed.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace platform
