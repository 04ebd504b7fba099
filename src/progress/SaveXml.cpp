/*
 * Writes save data as indented XML text and reads it back with type and range checks. A Writer
 * appends to one string, and its stack of open element names supplies the indentation and closing
 * tags, so Finish comes last. For reading, Document parses the text and checks the root, and
 * Element wraps a node of that tree, so the Document must outlive its elements. The Parse
 * functions report a bad value as nullopt, which the Element readers turn into a FormatError
 * naming the element.
 */
#include "progress/SaveXml.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>
#include <cmath>

namespace Velonti::Mosaro::SaveXml {
namespace {

constexpr std::string_view kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
constexpr std::string_view kXsdNamespace = "http://www.w3.org/2001/XMLSchema";

// Returns a view into the caller's text. For " 12\n" the first kept index is 1 and the last is 2,
// so the length is 2 - 1 + 1 = 2.
std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Escapes markup characters; control characters become character references so that a
// stray one in a name still reads back.
void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"':
        out += attribute ? "&quot;" : "\"";
        break;
      default:
        // The cast keeps UTF-8 bytes of 0x80 and above from counting as negative where char is
        // signed. A carriage return takes the reference form too, since the parser would turn a
        // raw one into a newline.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') {
          out += fmt::format("&#x{:X};", static_cast<unsigned char>(c));
        } else {
          out += c;
        }
    }
  }
}


}  // namespace

std::string FormatFloat(float value) {
  // Handled first because fmt would write "nan" and "inf", spellings that ParseFloat refuses.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  return fmt::format("{}", value);
}

std::string FormatBool(bool value) { return value ? "true" : "false"; }

std::optional<float> ParseFloat(std::string_view text) {
  text = Trim(text);
  if (text == "INF" || text == "+INF") return INFINITY;
  if (text == "-INF") return -INFINITY;
  if (text == "NaN") return NAN;
  // from_chars takes no leading plus, so one is dropped. In "+-5" it stays, so the text is refused
  // rather than read as -5.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  // Plain decimal notation only: other spellings of infinity and NaN, and hexadecimal
  // digits, are not numbers in a save file.
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) {
    return std::nullopt;
  }
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow such as "1e50" sets the error, and in "1.5.2" reading stops after 1.5, so the end
  // check refuses the rest.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<int> ParseInt(std::string_view text) {
  text = Trim(text);
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12.5" stops at the point and 3000000000 exceeds a 32-bit int, so both give nullopt. Empty
  // text fails as well.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<bool> ParseBool(std::string_view text) {
  text = Trim(text);
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}

std::optional<TileType> ParseTileType(std::string_view text) {
  return TileTypeFromName(Trim(text));
}

Writer::Writer(std::string_view rootName) {
  out_ = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<";
  out_ += rootName;
  out_ += fmt::format(" xmlns:xsi=\"{}\" xmlns:xsd=\"{}\"", kXsiNamespace, kXsdNamespace);
  open_.emplace_back(rootName);
  // The tag stays without its '>' until the first child closes it or End turns it into an empty
  // element.
  startTagOpen_ = true;
}

void Writer::CloseStartTag() {
  if (startTagOpen_) {
    out_ += '>';
    startTagOpen_ = false;
  }
}

// Leaves the tag unfinished for the caller to complete. The stack size is the new element's depth:
// a child of the root sees one open name and gets two spaces.
void Writer::OpenTag(std::string_view name) {
  if (open_.empty()) throw std::logic_error("Save document already finished");
  CloseStartTag();
  out_ += '\n';
  out_.append(2 * open_.size(), ' ');
  out_ += '<';
  out_ += name;
}

void Writer::Begin(std::string_view name, std::string_view xsiType) {
  OpenTag(name);
  if (!xsiType.empty()) {
    out_ += " xsi:type=\"";
    AppendEscaped(out_, xsiType, true);
    out_ += '"';
  }
  open_.emplace_back(name);
  startTagOpen_ = true;
}

void Writer::End() {
  if (open_.empty()) throw std::logic_error("No open element to end");
  if (startTagOpen_) {
    out_ += " />";
    startTagOpen_ = false;
  } else {
    // The element is still on the stack, so one level is taken off to match its start tag: two
    // open names give 2 * (2 - 1) = 2 spaces.
    out_ += '\n';
    out_.append(2 * (open_.size() - 1), ' ');
    out_ += "</" + open_.back() + '>';
  }
  open_.pop_back();
}

// Writes a complete element that does not join the stack, so it needs no End. Added white space
// would read back as part of the value.
void Writer::Text(std::string_view name, std::string_view text) {
  OpenTag(name);
  if (text.empty()) {
    out_ += " />";
    return;
  }
  out_ += '>';
  AppendEscaped(out_, text, false);
  out_ += "</";
  out_ += name;
  out_ += '>';
}

void Writer::Int(std::string_view name, int value) { Text(name, std::to_string(value)); }
void Writer::Float(std::string_view name, float value) { Text(name, FormatFloat(value)); }
void Writer::Bool(std::string_view name, bool value) { Text(name, FormatBool(value)); }

std::string Writer::Finish() {
  while (!open_.empty()) End();
  return std::move(out_);
}

std::optional<Element> Element::Child(std::string_view name) const {
  for (pugi::xml_node child = node_.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && name == child.name()) return Element(child);
  }
  return std::nullopt;
}

std::string Element::XsiType() const {
  for (pugi::xml_attribute attribute : node_.attributes()) {
    const std::string_view attributeName = attribute.name();
    const size_t colon = attributeName.find(':');
    if (colon == std::string_view::npos || attributeName.substr(colon + 1) != "type") continue;
    // The prefix must stand for the schema-instance namespace on this element or above it.
    const std::string declaration = "xmlns:" + std::string(attributeName.substr(0, colon));
    for (pugi::xml_node scope = node_; scope; scope = scope.parent()) {
      if (pugi::xml_attribute ns = scope.attribute(declaration.c_str())) {
        // The nearest declaration decides, so an inner one that rebinds the prefix hides those
        // further out.
        if (kXsiNamespace == ns.value()) return attribute.value();
        break;
      }
    }
  }
  return {};
}

// Joins the text pieces, so 12 followed by a CDATA section holding 3 gives "123". The name serves
// only the error message.
std::string Element::Text(std::string_view name, const pugi::xml_node& child) const {
  std::string text;
  for (pugi::xml_node part = child.first_child(); part; part = part.next_sibling()) {
    if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) {
      text += part.value();
    } else if (part.type() == pugi::node_element) {
      throw FormatError(fmt::format("<{}> in <{}> holds an element", name, node_.name()));
    }
  }
  return text;
}

// An empty element sets an empty string, unlike a missing one, which leaves the default.
void Element::Read(std::string_view name, std::string& target) const {
  if (auto child = Child(name)) target = Text(name, child->node_);
}

void Element::Read(std::string_view name, std::optional<std::string>& target) const {
  if (auto child = Child(name)) target = Text(name, child->node_);
}

namespace {
template <typename T, typename Parse>
void ReadValue(const Element& element, std::string_view name, const std::string& text, T& target,
               Parse parse, const char* kind) {
  if (auto value = parse(text)) {
    target = *value;
  } else {
    throw FormatError(fmt::format("<{}> in <{}> is not {}: \"{}\"", name, element.Name(), kind, text));
  }
}
}  // namespace

void Element::Read(std::string_view name, int& target) const {
  if (auto child = Child(name)) ReadValue(*this, name, Text(name, child->node_), target, ParseInt, "an integer");
}

// ParseFloat accepts INF and NaN; the finite limits passed here are what refuse them.
void Element::Read(std::string_view name, float& target) const {
  Read(name, target, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
}

void Element::Read(std::string_view name, int& target, int min, int max) const {
  // Starting from the target means that a missing child leaves the default to be range-checked, so
  // the default must itself lie in min..max. The float version returns early instead.
  int value = target;
  Read(name, value);
  if (value < min || value > max) {
    throw FormatError(fmt::format("<{}> in <{}> is {}, outside {}..{}", name, Name(), value, min, max));
  }
  target = value;
}

void Element::Read(std::string_view name, float& target, float min, float max) const {
  const auto child = Child(name);
  if (!child) return;
  const std::string text = Text(name, child->node_);
  float value = 0.0f;
  ReadValue(*this, name, text, value, ParseFloat, "a number");
  // (The comparisons are false for NaN.)
  if (!(value >= min && value <= max)) {
    throw FormatError(fmt::format("<{}> in <{}> is \"{}\", not a number within {}..{}", name, Name(), text, min, max));
  }
  target = value;
}

void Element::Read(std::string_view name, bool& target) const {
  if (auto child = Child(name)) ReadValue(*this, name, Text(name, child->node_), target, ParseBool, "a boolean");
}

void Element::Read(std::string_view name, TileType& target) const {
  if (auto child = Child(name)) {
    ReadValue(*this, name, Text(name, child->node_), target, ParseTileType, "a tile type");
  }
}

Document::Document(std::string_view text, std::string_view rootName) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // Keeps white space that is the sole content of an element, so a name of one space survives,
  // while indentation between elements is dropped. load_buffer copies the text, which need not
  // outlive the call.
  const pugi::xml_parse_result result =
      doc_.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
                       pugi::encoding_utf8);
  if (!result) {
    throw FormatError(fmt::format("not an XML document: {} at offset {}", result.description(), result.offset));
  }
  const pugi::xml_node root = doc_.document_element();
  if (!root) throw FormatError("the document has no root element");
  if (rootName != root.name()) {
    throw FormatError(fmt::format("root element is <{}>, not <{}>", root.name(), rootName));
  }
}

}  // namespace Velonti::Mosaro::SaveXml
