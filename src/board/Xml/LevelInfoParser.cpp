/*
 * Reads a level catalogue from XML text or a JSON array and keeps the current one in a
 * process-wide holder that the static lookups use. An XML read has a fixed order: encoding, the
 * pugixml parse, the document level, the whole tree, and only then the records, whose readers rely
 * on the checks before them. Problems in the data are thrown as LevelsInfoError, with a line
 * number where a position is known. A catalogue is stored only once it has been read completely,
 * so a failed load leaves the current one in place.
 */
#include "board/Xml/LevelInfoParser.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <utility>

#include "platform/base/Log.h"

namespace Velonti::Mosaro::Xml {
namespace {

constexpr const char* kNotLoaded = "Levels info wasn't loaded...";

// ---------------------------------------------------------------------------------------------
// Text helpers


bool IsXmlChar(std::uint32_t c) {
  // Beyond control characters, the ranges leave out the surrogates D800 to DFFF and the values
  // FFFE and FFFF.
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Does not check its input: the caller passes one of the five named characters or a code point
// that IsXmlChar has accepted. For example, U+00E9 takes the two-byte branch: 0xC0 | 3 gives 0xC3,
// then 0x80 | 0x29 gives 0xA9.
void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[i]; returns its length and sets the code point, or 0 when
// the bytes there are not valid UTF-8 (overlong forms, surrogates and values past U+10FFFF
// included).
std::size_t DecodeUtf8(std::string_view text, std::size_t i, std::uint32_t& c) {
  // The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass
  // for ASCII in the test below.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    c = b0;
    return 1;
  }
  std::size_t length;
  // The smallest code point that needs this length; a smaller result is an overlong form. The
  // bytes C0 80 decode to 0, which is below 0x80, and are refused.
  std::uint32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // Must come before the continuation bytes are read, or a sequence cut off by the end of the text
  // would be read past it.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

// A value for a message: control characters shown as '?', long values cut at a character
// boundary.
std::string Shown(std::string_view value) {
  constexpr std::size_t kMax = 40;
  std::string shown;
  std::size_t end = value.size();
  bool cut = false;
  // The cut moves back while the first byte left out is a continuation byte. With a two-byte
  // character at 39 and 40, the end goes from 40 to 39 and the whole character is dropped.
  if (end > kMax) {
    end = kMax;
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
    cut = true;
  }
  for (std::size_t i = 0; i < end; ++i) {
    const char c = value[i];
    shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  }
  if (cut) shown += "...";
  return shown;
}

// Replaces the references of raw character data (entity and character references) by the
// characters they stand for. Returns the problem when the data is not well-formed, nullopt when
// it is. `out` may be null to only check.
std::optional<std::string> DecodeCharacterData(std::string_view raw, bool attribute, std::string* out) {
  if (out != nullptr) {
    // Starting from empty lets a caller reuse one string for several values, as Text does.
    out->clear();
    out->reserve(raw.size());
  }
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (attribute && c == '<') return std::string("'<' is not allowed in an attribute value");
    if (!attribute && c == ']' && raw.substr(i, 3) == "]]>") return std::string("\"]]>\" is not allowed in text");
    if (c != '&') {
      if (out != nullptr) *out += c;
      continue;
    }
    const std::size_t semicolon = raw.find(';', i + 1);
    // The limit lets a stray '&' be reported as such even when a ';' happens to follow much later.
    // It counts from '&' to ';', so a name has at most 15 characters.
    constexpr std::size_t kLongestReference = 16;
    if (semicolon == std::string_view::npos || semicolon - i > kLongestReference) {
      return std::string("'&' that does not start a reference (write &amp;)");
    }
    const std::string_view name = raw.substr(i + 1, semicolon - i - 1);
    std::uint32_t code = 0;
    if (name == "lt") {
      code = '<';
    } else if (name == "gt") {
      code = '>';
    } else if (name == "amp") {
      code = '&';
    } else if (name == "apos") {
      code = '\'';
    } else if (name == "quot") {
      code = '"';
    } else if (!name.empty() && name[0] == '#') {
      // "&#65;" and "&#x41;" both give 65. Only a small x marks hexadecimal; a capital X is taken
      // as a decimal digit and fails.
      const bool hex = name.size() > 1 && name[1] == 'x';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      bool valid = !digits.empty();
      for (const char d : digits) {
        int value;
        if (d >= '0' && d <= '9') {
          value = d - '0';
        } else if (hex && d >= 'a' && d <= 'f') {
          value = d - 'a' + 10;
        } else if (hex && d >= 'A' && d <= 'F') {
          value = d - 'A' + 10;
        } else {
          valid = false;
          break;
        }
        code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(value);
        // Testing after each digit keeps the 32-bit value from wrapping, since at most 0x10FFFF is
        // carried into the next step. Without it, a long run of digits could wrap round to a
        // permitted character.
        if (code > 0x10FFFF) {
          valid = false;
          break;
        }
      }
      // Valid digits are not enough: "&#0;" and "&#xD800;" both parse, but neither names a
      // permitted character.
      if (!valid || !IsXmlChar(code)) {
        return fmt::format("character reference '&{};' is not an XML character", Shown(name));
      }
    } else {
      return fmt::format("undefined entity reference '&{};'", Shown(name));
    }
    if (out != nullptr) AppendUtf8(*out, code);
    // The loop's own increment then steps past the ';'. The decoded character is not scanned
    // again, so "&amp;lt;" gives the text "&lt;" and not '<'.
    i = semicolon;
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// The XML catalogue reader

constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_wconv_attribute | pugi::parse_eol |
                                   pugi::parse_declaration | pugi::parse_fragment | pugi::parse_ws_pcdata_single;

// Reads one catalogue per object. The result owns its strings and does not depend on document_ or
// the input afterwards. The input is held only as a view, so the caller's text must outlive Read,
// which also counts lines in it for error messages.
class CatalogueReader {
 public:
  explicit CatalogueReader(std::string_view bytes) : bytes_(bytes) {}

  LevelsInfo Read() {
    CheckEncoding();
    // The options leave out pugi::parse_escapes, so references arrive as written and
    // DecodeCharacterData can check them. parse_fragment keeps text at the document level, so
    // CheckDocument can refuse it. load_buffer parses a copy, which leaves bytes_ unchanged for
    // LineAt.
    const pugi::xml_parse_result result = document_.load_buffer(bytes_.data(), bytes_.size(), kParseOptions,
                                                                pugi::encoding_utf8);
    if (!result) Fail(fmt::format("is not well-formed XML: {}", result.description()), result.offset);
    const pugi::xml_node root = CheckDocument();
    // Covers the whole tree, even elements that ReadLevel skips. Attribute and Text ignore the
    // decoder's verdict, so they must not run before this has passed.
    CheckTree(root);
    if (std::string_view(root.name()) != "LevelsInfo") {
      Fail(fmt::format("has the root element '{}', expected 'LevelsInfo'", Shown(root.name())), root.offset_debug());
    }
    LevelsInfo infos;
    int index = 0;
    // The index counts from 1 and serves only to name a level without an Id in messages.
    for (const pugi::xml_node level : root.children("Levels")) infos.Levels.push_back(ReadLevel(level, ++index));
    return infos;
  }

 private:
  // 1-based line of a byte offset (line feeds, carriage returns and CR LF pairs end lines).
  int LineAt(std::ptrdiff_t offset) const {
    const std::size_t end = offset < 0 ? 0 : std::min(static_cast<std::size_t>(offset), bytes_.size());
    int line = 1;
    for (std::size_t i = 0; i < end; ++i) {
      if (bytes_[i] == '\n' || (bytes_[i] == '\r' && (i + 1 >= bytes_.size() || bytes_[i + 1] != '\n'))) ++line;
    }
    return line;
  }

  // A negative offset means that no position applies, and the message then carries no line.
  [[noreturn]] void Fail(const std::string& what, std::ptrdiff_t offset) const {
    if (offset < 0) throw LevelsInfoError(fmt::format("Level catalogue {}", what));
    throw LevelsInfoError(fmt::format("Level catalogue {} (line {})", what, LineAt(offset)));
  }

  // UTF-8 only; every character must be one XML allows (no NUL, no control characters but tab,
  // line feed and carriage return). The XML parser checks neither, and stops silently at a NUL.
  void CheckEncoding() {
    // Text shorter than the prefix does not match, because substr stops at the end. The four-byte
    // mark needs its explicit length: built from the literal alone, the view would end at the
    // first NUL, be empty and match every text.
    const auto starts = [&](std::string_view prefix) { return bytes_.substr(0, prefix.size()) == prefix; };
    if (starts("\xEF\xBB\xBF")) {
      // The scan below starts after the mark, and CheckDocument expects the XML declaration that
      // much later.
      bomLength_ = 3;
    } else if (starts("\xFE\xFF") || starts("\xFF\xFE") || starts(std::string_view("\0\0\xFE\xFF", 4))) {
      Fail("is not UTF-8 text (it starts with a UTF-16 or UTF-32 byte order mark)", -1);
    }
    bool blank = true;
    for (std::size_t i = bomLength_; i < bytes_.size();) {
      std::uint32_t c = 0;
      const std::size_t length = DecodeUtf8(bytes_, i, c);
      if (length == 0) {
        Fail(fmt::format("is not valid UTF-8 (byte 0x{:02X})", static_cast<unsigned char>(bytes_[i])),
             static_cast<std::ptrdiff_t>(i));
      }
      if (!IsXmlChar(c)) Fail(fmt::format("holds the character U+{:04X}, which XML does not allow", c), static_cast<std::ptrdiff_t>(i));
      // Looking at the first byte is enough: XML white space is ASCII, and the bytes of longer
      // sequences are all 0x80 or above.
      if (!IsXmlSpace(bytes_[i])) blank = false;
      i += length;
    }
    if (blank) Fail("is empty (no root element)", -1);
  }

  // The document level: an optional XML declaration first, then exactly one element; no text
  // outside it. Returns the root element.
  pugi::xml_node CheckDocument() const {
    pugi::xml_node root;
    bool first = true;
    for (const pugi::xml_node node : document_.children()) {
      switch (node.type()) {
        // The name stands at offset 2, or at 5 after a byte order mark. Comparing offsets also
        // catches a declaration after leading white space, which need not leave a node of its own.
        case pugi::node_declaration:
          // The name "xml" right after "<?" at the very start.
          if (!first || node.offset_debug() != static_cast<std::ptrdiff_t>(bomLength_ + 2)) {
            Fail("is not well-formed XML: the XML declaration must come first", node.offset_debug());
          }
          break;
        case pugi::node_element:
          if (root) Fail(fmt::format("is not well-formed XML: a second root element '{}'", Shown(node.name())), node.offset_debug());
          root = node;
          break;
        case pugi::node_pcdata: {
          const std::string_view text = node.value();
          if (!std::all_of(text.begin(), text.end(), IsXmlSpace)) {
            Fail("is not well-formed XML: text outside the root element", node.offset_debug());
          }
          break;
        }
        default:
          // A CDATA section outside the root ends up here. The parse options do not keep comments
          // or processing instructions in the tree, so those never reach this switch.
          Fail("is not well-formed XML: content outside the root element", node.offset_debug());
      }
      first = false;
    }
    if (!root) Fail("is not well-formed XML: no root element", -1);
    return root;
  }

  // Every element below the root (walked without recursion: nesting depth is not bounded):
  // attributes unique and well-formed, text well-formed.
  void CheckTree(pugi::xml_node root) const {
    // Reused for every element to save allocations. The views point into document_, which does not
    // change during the walk.
    std::vector<std::string_view> names;
    pugi::xml_node node = root;
    while (node) {
      if (node.type() == pugi::node_element) {
        names.clear();
        for (const pugi::xml_attribute attribute : node.attributes()) {
          if (auto problem = DecodeCharacterData(attribute.value(), true, nullptr)) {
            Fail(fmt::format("is not well-formed XML: attribute {} of element '{}': {}", Shown(attribute.name()),
                             Shown(node.name()), *problem),
                 node.offset_debug());
          }
          names.emplace_back(attribute.name());
        }
        // Sorting puts equal names side by side, so Id, Name, Id becomes Id, Id, Name and
        // adjacent_find sees the pair. pugixml accepts such duplicates, and a lookup by name would
        // quietly take the first.
        std::sort(names.begin(), names.end());
        if (const auto twice = std::adjacent_find(names.begin(), names.end()); twice != names.end()) {
          Fail(fmt::format("is not well-formed XML: element '{}' has the attribute {} twice", Shown(node.name()),
                           Shown(*twice)),
               node.offset_debug());
        }
      } else if (node.type() == pugi::node_pcdata) {
        // CDATA nodes are passed over, because '&' and '<' stand for themselves there.
        if (auto problem = DecodeCharacterData(node.value(), false, nullptr)) {
          Fail(fmt::format("is not well-formed XML: {}", *problem), node.offset_debug());
        }
      }
      // Next node in document order, never leaving the root.
      if (node.first_child()) {
        node = node.first_child();
        continue;
      }
      while (node != root && !node.next_sibling()) node = node.parent();
      // The climb ends at the root or at the nearest node with a next sibling. Being back at the
      // root means that everything below it has been visited, and the null node ends the loop.
      node = node == root ? pugi::xml_node() : node.next_sibling();
    }
  }

  // Keeps a missing attribute (nullopt) apart from one written as "", which gives an empty string.
  static std::optional<std::string> Attribute(pugi::xml_node element, const char* name) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) return std::nullopt;
    std::string value;
    DecodeCharacterData(attribute.value(), true, &value);  // checked by CheckTree
    return value;
  }

  // The element's own character data, CDATA sections included.
  static std::string Text(pugi::xml_node element) {
    // The text can come in several nodes, which are joined in order: a<![CDATA[&]]>b gives "a&b".
    // CDATA is taken as it stands, and text inside child elements is not included.
    std::string text;
    std::string decoded;
    for (const pugi::xml_node child : element.children()) {
      if (child.type() == pugi::node_pcdata) {
        DecodeCharacterData(child.value(), false, &decoded);  // checked by CheckTree
        text += decoded;
      } else if (child.type() == pugi::node_cdata) {
        text += child.value();
      }
    }
    return text;
  }

  // A missing attribute counts as 0, but one that is present must parse in full: Count="" or
  // Count="3.5" ends the whole load. The JSON form is more lenient and reads 3.5 as 3.
  int IntAttribute(pugi::xml_node element, const char* name, const std::string& where) const {
    const std::optional<std::string> text = Attribute(element, name);
    if (!text) return 0;
    const std::optional<int> value = ParseDecimalInt(*text);
    if (!value) {
      Fail(fmt::format("{}: attribute {}=\"{}\" is not a valid integer", where, name, Shown(*text)),
           element.offset_debug());
    }
    return *value;
  }

  Level ReadLevel(pugi::xml_node element, int index) const {
    Level level;
    // Read first, because the error messages of the integer attributes below name the level by its
    // Id.
    level.Id = Attribute(element, "Id");
    const std::string where =
        level.Id ? fmt::format("level '{}'", Shown(*level.Id)) : fmt::format("level #{} (no Id)", index);
    level.Rotation = IntAttribute(element, "Rotation", where);
    level.Difficulty = IntAttribute(element, "Difficulty", where);
    level.Name = Attribute(element, "Name");
    // child() gives the first match, so a repeated NScale, TileStructure or TileImages has no
    // effect. A missing one leaves its fields at their defaults.
    if (const pugi::xml_node scale = element.child("NScale")) level.NScale = Text(scale);

    if (const pugi::xml_node structure = element.child("TileStructure")) {
      level.TileStructure.X = Attribute(structure, "X");
      level.TileStructure.Y = Attribute(structure, "Y");
      level.TileStructure.Z = Attribute(structure, "Z");
      for (const pugi::xml_node layerElement : structure.children("Layers")) {
        LayerInfo layer;
        layer.Id = Attribute(layerElement, "Id");
        // An empty Rows element still adds an empty row, so the rows after it keep their
        // positions.
        for (const pugi::xml_node row : layerElement.children("Rows")) layer.Rows.push_back(Text(row));
        level.TileStructure.Layers.push_back(std::move(layer));
      }
    }

    if (const pugi::xml_node images = element.child("TileImages")) {
      int tileIndex = 0;
      for (const pugi::xml_node tileElement : images.children("Tile")) {
        TileInfo tile;
        // The label is built for each tile, even when Count is fine, and building it is what
        // advances tileIndex. The first tile is #1.
        tile.Count = IntAttribute(tileElement, "Count", fmt::format("{}, Tile #{}", where, ++tileIndex));
        tile.Type = Attribute(tileElement, "Type");
        tile.Url = Attribute(tileElement, "Url");
        tile.Value = Attribute(tileElement, "Value");
        tile.Name = Attribute(tileElement, "Name");
        tile.Code = Attribute(tileElement, "Code");
        tile.Time = Attribute(tileElement, "Time");
        level.TileImages.Tile.push_back(std::move(tile));
      }
    }
    return level;
  }

  std::string_view bytes_;
  std::size_t bomLength_ = 0;
  pugi::xml_document document_;
};

}  // namespace

// -----------------------------------------------------------------------------------------------
// The holder

namespace {

// The slot is made on first use, so it is ready even for a call during static initialisation.
std::unique_ptr<LevelInfoParser>& HolderSlot() {
  static std::unique_ptr<LevelInfoParser> slot;
  return slot;
}

}  // namespace

// Null until Instance has run once. Current and Infos look through this, so asking for a catalogue
// never creates the holder.
LevelInfoParser* LevelInfoParser::Existing() { return HolderSlot().get(); }

LevelInfoParser& LevelInfoParser::Instance() {
  std::unique_ptr<LevelInfoParser>& slot = HolderSlot();
  if (!slot) slot.reset(new LevelInfoParser());
  return *slot;
}

const LevelsInfo& LevelInfoParser::Current() {
  const LevelInfoParser* holder = Existing();
  // Covers two cases with one error: no holder yet, and a holder whose loads have all failed.
  if (holder == nullptr || !holder->infos_) throw std::logic_error(kNotLoaded);
  return *holder->infos_;
}

// Makes a catalogue current without dropping earlier ones: nothing here removes an entry from
// stored_, so Level pointers handed out before a reload stay valid while the holder lives. Content
// equal to a stored catalogue brings that copy back instead of adding another. Loading A, B and
// then A leaves two entries, with A current.
void LevelInfoParser::Store(LevelsInfo infos) {
  for (const std::shared_ptr<const LevelsInfo>& stored : stored_) {
    if (*stored == infos) {
      infos_ = stored;
      return;
    }
  }
  infos_ = std::make_shared<const LevelsInfo>(std::move(infos));
  stored_.push_back(infos_);
}

LevelsInfo LevelInfoParser::ParseLevelsInfo(std::string_view bytes) { return CatalogueReader(bytes).Read(); }

void LevelInfoParser::LoadLevelsInfo(std::string_view bytes) {
  LevelInfoParser& holder = Instance();
  platform::log::Info("LevelInfoParser.LoadLevelsInfo() -> Before serialization");
  // When parsing throws, Store is not reached: the previous catalogue stays current and the second
  // log line does not appear.
  holder.Store(ParseLevelsInfo(bytes));
  platform::log::Info("LevelInfoParser.LoadLevelsInfo() -> After serialization");
}

void LevelInfoParser::LoadLevelsInfoJSON(const nlohmann::json& levels) {
  LevelInfoParser& holder = Instance();
  // Only the outer array is enforced. An entry of the wrong kind does not throw but becomes an
  // empty level and still takes its place in the order.
  if (!levels.is_array()) {
    throw LevelsInfoError(
        fmt::format("Level catalogue JSON must be an array of level objects, not {}", levels.type_name()));
  }
  LevelsInfo infos;
  infos.Levels.reserve(levels.size());
  for (const nlohmann::json& level : levels) infos.Levels.emplace_back(level);
  holder.Store(std::move(infos));
}

// Ids are compared as text, so 7 finds the Id "7" but not "07".
const Level* LevelInfoParser::GetLevelInfo(int id) { return Current().GetLevel(std::to_string(id)); }

const Level* LevelInfoParser::GetLevelInfo(std::string_view id) { return Current().GetLevel(id); }

const Level* LevelInfoParser::GetLevelByDifficulty(int grade, platform::RandomGenerator* seeds) {
  return Current().GetLevelByDifficulty(grade, seeds);
}

// Null when nothing has been loaded; unlike Current, this does not throw. The caller shares
// ownership and keeps the catalogue it received, even after a later load makes another one
// current.
std::shared_ptr<const LevelsInfo> LevelInfoParser::Infos() {
  const LevelInfoParser* holder = Existing();
  return holder == nullptr ? nullptr : holder->infos_;
}

bool LevelInfoParser::HasInfos() { return Infos() != nullptr; }

}  // namespace Velonti::Mosaro::Xml
