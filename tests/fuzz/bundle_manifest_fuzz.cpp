// A bundle's manifest text (the host's NAME.manifest): a hash is read only from a "Hash: " line of
// exactly 32 hexadecimal digits with a line end, and it reads back as those digits.
#include <algorithm>
#include <cctype>

#include "FuzzSupport.h"
#include "challenges/AssetBundlesLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::QuietLog();
  const std::string_view text = fuzzsupport::Text(data, size);
  const auto hash = Velonti::Mosaro::AssetBundlesLoader::ParseManifestHash(text);
  if (!hash) return 0;
  const size_t mark = text.find("Hash: ");
  if (mark == std::string_view::npos || text.size() < mark + 6 + 33) fuzzsupport::Fail("a hash without its line");
  std::string digits(text.substr(mark + 6, 32));
  std::transform(digits.begin(), digits.end(), digits.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (digits != hash->Hex()) fuzzsupport::Fail("the hash is not the line's digits");
  const char end = text[mark + 6 + 32];
  if (end != '\n' && !(end == '\r' && text.size() > mark + 6 + 33 && text[mark + 6 + 33] == '\n')) fuzzsupport::Fail("no line end");
  return 0;
}
