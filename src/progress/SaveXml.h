#pragma once
// The text rules shared by the save files: an indented UTF-8 document with the schema prefixes
// on its root, numbers that read back exactly, tile kinds by name, and a lenient reader (a
// leading byte-order mark and unknown elements are ignored, missing elements keep defaults).
#include <pugixml.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "board/TileType.h"

namespace Velonti::Mosaro::SaveXml {

// A save file that cannot be read as the record it should hold.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Shortest text that reads back as the same float; "INF", "-INF" and "NaN" for the special values.
std::string FormatFloat(float value);
std::string FormatBool(bool value);

// nullopt when the text (surrounding XML white space allowed) is not a value of the type.
std::optional<float> ParseFloat(std::string_view text);
std::optional<int> ParseInt(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);
std::optional<TileType> ParseTileType(std::string_view text);  // by TileTypeName

// Writes one document element by element, two spaces per level.
class Writer {
 public:
  // The declaration and the root start tag with the schema prefixes.
  explicit Writer(std::string_view rootName);

  // An element that holds children; xsiType adds the schema-instance type attribute.
  void Begin(std::string_view name, std::string_view xsiType = {});
  // Closes the innermost open element (as an empty element when nothing was written in it).
  void End();

  void Text(std::string_view name, std::string_view text);
  void Int(std::string_view name, int value);
  void Float(std::string_view name, float value);
  void Bool(std::string_view name, bool value);

  // Closes every open element, the root included, and hands the document over.
  std::string Finish();

 private:
  void OpenTag(std::string_view name);
  void CloseStartTag();

  std::string out_;
  std::vector<std::string> open_;  // names of the open elements, the root first
  bool startTagOpen_ = false;
};

// A read element. The Read operations leave the target alone when the child is missing and
// throw FormatError when it holds text that is not a value of the target's type.
class Element {
 public:
  explicit Element(pugi::xml_node node) : node_(node) {}

  pugi::xml_node Node() const { return node_; }
  std::string_view Name() const { return node_.name(); }
  std::optional<Element> Child(std::string_view name) const;
  // The value of the schema-instance type attribute, empty when there is none.
  std::string XsiType() const;

  void Read(std::string_view name, std::string& target) const;
  void Read(std::string_view name, std::optional<std::string>& target) const;
  void Read(std::string_view name, int& target) const;
  // Floats must be finite: an infinite or undefined number is no value the game can use.
  void Read(std::string_view name, float& target) const;
  // A value within [min, max]; FormatError for one outside (a counter at the integer limit, a
  // position far off the board).
  void Read(std::string_view name, int& target, int min, int max) const;
  void Read(std::string_view name, float& target, float min, float max) const;
  void Read(std::string_view name, bool& target) const;
  void Read(std::string_view name, TileType& target) const;

 private:
  std::string Text(std::string_view name, const pugi::xml_node& child) const;

  pugi::xml_node node_;
};

// Parses a document and checks its root element; throws FormatError.
class Document {
 public:
  Document(std::string_view text, std::string_view rootName);
  Element Root() const { return Element(doc_.document_element()); }

 private:
  pugi::xml_document doc_;
};

}  // namespace Velonti::Mosaro::SaveXml
