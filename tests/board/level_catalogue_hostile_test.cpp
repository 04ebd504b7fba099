// Level catalogues from hostile or broken input: every bad XML text ends in a clear exception
// with the previous catalogue kept; odd but well-formed text and JSON of the wrong kinds end in
// well-defined records. Never a crash or a hang.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "board/Xml/LevelInfoParser.h"
#include "level_catalogue_dump.h"
#include "platform/base/LogCapture.h"

namespace {

using Velonti::Mosaro::Xml::Level;
using Velonti::Mosaro::Xml::LevelInfoParser;
using Velonti::Mosaro::Xml::LevelsInfo;
using Velonti::Mosaro::Xml::LevelsInfoError;
using leveltest::Dump;
using leveltest::kCatalogueAfter;
using leveltest::kCatalogueBefore;
using nlohmann::json;

// The catalogue that counts as "the previous one" throughout. It is loaded before each test, and
// its single level has an Id that a rejected text can be checked against afterwards.
constexpr const char* kSentinel = "<LevelsInfo><Levels Id=\"sentinel\" Difficulty=\"1\"/></LevelsInfo>";

std::string Levels(const std::string& inner) { return "<LevelsInfo>" + inner + "</LevelsInfo>"; }

// Deterministic bytes of every value.
std::string Garbage(size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    // Unsigned arithmetic wraps modulo 2^32, so a seed gives the same bytes on each platform.
    seed = seed * 1664525u + 1013904223u;
    // Takes the top byte, because the low bits of such a generator repeat after short periods.
    // Seed 1 becomes 1015568748, whose top byte is 60, the character '<'.
    byte = static_cast<char>(seed >> 24);
  }
  return bytes;
}

// The catalogue belongs to the process, not to the fixture, so what one test loads is still there
// for the next. SetUp therefore puts a known catalogue in place, and ExpectRejected measures each
// failed load against it.
class LevelCatalogueHostileTest : public ::testing::Test {
 protected:
  // The log is cleared last, because the sentinel load writes the same two lines that the tests
  // look for.
  void SetUp() override {
    LevelInfoParser::LoadLevelsInfo(kSentinel);
    sentinel_ = LevelInfoParser::Infos();
    log.Clear();
  }

  // Loads the text and expects the load to fail with a message holding `expected`, the
  // previous catalogue in place and only the first log line written.
  void ExpectRejected(const std::string& text, const std::string& expected, const std::string& label) {
    SCOPED_TRACE(label);
    // The helper runs many times in one test, so lines from an earlier load must go before the log
    // is checked for this one.
    log.Clear();
    try {
      LevelInfoParser::LoadLevelsInfo(text);
      // Records the failure without leaving the helper, so the checks on the kept catalogue and
      // the log still run.
      ADD_FAILURE() << "loaded without an error";
    } catch (const LevelsInfoError& error) {
      const std::string message = error.what();
      // rfind with start position 0 can match only at the very beginning, so this tests for a
      // prefix without searching the rest of the message.
      EXPECT_EQ(message.rfind("Level catalogue ", 0), 0u) << message;
      EXPECT_NE(message.find(expected), std::string::npos) << "message: " << message;
    }
    // Compares shared pointers, not contents: the stored object itself must still be in place, and
    // an equal copy would not do.
    EXPECT_EQ(LevelInfoParser::Infos(), sentinel_);
    // A fatal check ends only this helper, not the calling test, so a loop over cases goes on with
    // the next one.
    ASSERT_NE(LevelInfoParser::GetLevelInfo("sentinel"), nullptr);
    EXPECT_TRUE(log.Contains(kCatalogueBefore));
    // The second line is written once reading has succeeded, so its absence shows that the
    // exception came between the two.
    EXPECT_FALSE(log.Contains(kCatalogueAfter));
  }

  platform::log::LogCapture log;
  // Owning a share keeps the object alive, so its address cannot be reused by a later catalogue
  // and the pointer comparison stays meaningful.
  std::shared_ptr<const LevelsInfo> sentinel_;
};

TEST_F(LevelCatalogueHostileTest, MalformedXmlIsRejectedWithWhatAndWhere) {
  // The texts are std::string rather than const char* because some hold NUL characters, at which a
  // plain C string would end.
  struct Case {
    std::string label;
    std::string text;
    std::string expected;  // part of the message
  };
  const Case cases[] = {
      {"empty text", "", "is empty"},
      {"white space only", " \r\n\t ", "is empty"},
      {"byte order mark only", "\xEF\xBB\xBF", "is empty"},
      {"plain text", "hello, levels", "text outside the root element (line 1)"},
      {"JSON text", R"([{"id": "1"}])", "text outside the root element"},
      {"unclosed root", "<LevelsInfo>\n<Levels Id=\"1\">\n", "not well-formed XML"},
      {"mismatched end tag, line 3", "<LevelsInfo>\n<Levels Id=\"1\">\n</Level>\n</LevelsInfo>",
       "Start-end tags mismatch (line 3)"},
      {"syntax error after a byte order mark", "\xEF\xBB\xBF<LevelsInfo>\n<Levels Id=1/>\n</LevelsInfo>",
       "(line 2)"},
      {"CR LF lines", "<LevelsInfo>\r\n\r\n<Levels Id=\"1\" Rotation=\"x\"/>\r\n</LevelsInfo>", "(line 3)"},
      {"attribute without quotes", Levels("<Levels Id=1/>"), "Error parsing element attribute"},
      {"lone '<' in text", Levels("<Levels><NScale>1 < 2</NScale></Levels>"), "not well-formed XML"},
      {"unterminated comment", Levels("<!-- no end"), "not well-formed XML"},
      {"two root elements", "<LevelsInfo/>\n<LevelsInfo/>", "a second root element 'LevelsInfo' (line 2)"},
      {"text after the root", "<LevelsInfo/>junk", "text outside the root element"},
      {"CDATA outside the root", "<LevelsInfo/><![CDATA[x]]>", "outside the root element"},
      {"late XML declaration", " <?xml version=\"1.0\"?><LevelsInfo/>", "the XML declaration must come first"},
      {"attribute twice", Levels("<Levels Id=\"1\" Name=\"a\" Id=\"2\"/>"), "element 'Levels' has the attribute Id twice"},
      {"attribute twice deep inside", Levels("<Levels><Junk a=\"1\" a=\"1\"/></Levels>"), "attribute a twice"},
      {"undefined entity", Levels("<Levels Name=\"&nbsp;\"/>"), "undefined entity reference '&nbsp;'"},
      {"undefined entity in text", Levels("<Levels><NScale>&foo;</NScale></Levels>"), "undefined entity"},
      {"bare ampersand", Levels("<Levels Name=\"A & B\"/>"), "'&' that does not start a reference"},
      {"'<' in an attribute", Levels("<Levels Name=\"a<b\"/>"), "'<' is not allowed in an attribute value"},
      {"\"]]>\" in text", Levels("<Levels><NScale>a]]>b</NScale></Levels>"), "\"]]>\" is not allowed in text"},
      {"reference to NUL", Levels("<Levels Name=\"&#0;\"/>"), "character reference '&#0;'"},
      {"reference to a surrogate", Levels("<Levels Name=\"&#xD800;\"/>"), "is not an XML character"},
      {"reference past Unicode", Levels("<Levels Name=\"&#x110000;\"/>"), "is not an XML character"},
      {"huge reference", Levels("<Levels Name=\"&#99999999999999;\"/>"), "is not an XML character"},
      {"empty reference", Levels("<Levels Name=\"&#;\"/>"), "is not an XML character"},
      {"NUL after the root", std::string("<LevelsInfo/>\0<junk>", 20), "U+0000"},
      {"NUL inside", std::string("<LevelsInfo>\n\0</LevelsInfo>", 27), "U+0000, which XML does not allow (line 2)"},
      {"control character in a row", Levels("<Levels><TileStructure><Layers><Rows>0\x01" "0</Rows></Layers></TileStructure></Levels>"),
       "U+0001"},
      {"invalid UTF-8", Levels("<Levels Name=\"\xC3\x28\"/>"), "not valid UTF-8 (byte 0xC3)"},
      {"overlong UTF-8", Levels("<Levels Name=\"\xC0\xAF\"/>"), "not valid UTF-8"},
      {"UTF-8 encoded surrogate", Levels("<Levels Name=\"\xED\xA0\x80\"/>"), "not valid UTF-8"},
      {"truncated UTF-8 at the end", Levels("") + "\xE2\x82", "not valid UTF-8"},
      {"UTF-16 text", std::string("\xFF\xFE<\0L\0/\0>\0", 10), "not UTF-8 text"},
      {"UTF-16 text without a mark", std::string("<\0L\0/\0>\0", 8), "U+0000"},
      {"root of another name", "<Levels Id=\"1\"/>", "has the root element 'Levels', expected 'LevelsInfo' (line 1)"},
      {"root in another case", "<levelsinfo/>", "has the root element 'levelsinfo'"},
      {"prefixed root", "<x:LevelsInfo xmlns:x=\"urn:x\"/>", "root element 'x:LevelsInfo'"},
      {"unclosed deep nesting", Levels("<Levels>" + [] {
         // Built by a lambda called on the spot, as the text is too long to write out. None of the
         // 100000 elements is closed, so the reader reaches the end of the text at full depth; one
         // that recursed per element would be that many calls deep.
         std::string deep;
         for (int i = 0; i < 100000; ++i) deep += "<j>";
         return deep;
       }()),
       "not well-formed XML"},
  };
  // All cases share one sentinel load. That works because a rejected text leaves the catalogue
  // alone, so each case finds the same starting state as the first.
  for (const Case& c : cases) ExpectRejected(c.text, c.expected, c.label);
}

TEST_F(LevelCatalogueHostileTest, BinaryGarbageIsRejected) {
  // The size grows with the seed, from 38 bytes for seed 1 to 1851 for seed 50, so both short and
  // longer inputs occur. The seed is in the label, which is enough to reproduce a failing text.
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    ExpectRejected(Garbage(1 + seed * 37, seed), "", "garbage seed " + std::to_string(seed));
  }
  // Garbage inside an otherwise good catalogue.
  ExpectRejected(Levels("<Levels Name=\"" + Garbage(200, 7) + "\"/>"), "", "garbage in an attribute");
}

// A catalogue can hold many levels, so the message has to lead to the right one: by Id where there
// is one, otherwise by position counted from 1. A tile is likewise named by its position within
// its level.
TEST_F(LevelCatalogueHostileTest, BadIntegerAttributesNameTheLevelAndTheAttribute) {
  struct Case {
    std::string inner;
    std::string expected;
  };
  // 2147483648 is one more than the largest 32-bit int, so it must be refused, not wrapped to a
  // negative number. Messages quote the value after references are decoded, so "&#x31;x" appears
  // as "1x". The 100-character Id and number show that long values are cut and end in "...", which
  // keeps the message readable.
  const Case cases[] = {
      {"<Levels Id=\"3\" Rotation=\"1x\"/>", "level '3': attribute Rotation=\"1x\" is not a valid integer (line 1)"},
      {"<Levels Id=\"3\" Difficulty=\"\"/>", "level '3': attribute Difficulty=\"\" is not a valid integer"},
      {"<Levels Id=\"3\" Difficulty=\"99999999999\"/>", "attribute Difficulty=\"99999999999\""},
      {"<Levels Id=\"3\" Rotation=\"2147483648\"/>", "attribute Rotation=\"2147483648\""},
      {"<Levels Id=\"3\" Rotation=\"1.5\"/>", "attribute Rotation=\"1.5\""},
      {"<Levels Id=\"3\" Rotation=\"+\"/>", "attribute Rotation=\"+\""},
      {"<Levels Id=\"3\" Rotation=\"&#x31;x\"/>", "attribute Rotation=\"1x\""},
      {"<Levels Id=\"1\"/><Levels Rotation=\"ninety\"/>", "level #2 (no Id): attribute Rotation=\"ninety\""},
      {"<Levels Id=\"L\"><TileImages><Tile Count=\"1\"/><Tile Count=\"four\"/></TileImages></Levels>",
       "level 'L', Tile #2: attribute Count=\"four\" is not a valid integer"},
      {"<Levels Id=\"" + std::string(100, 'i') + "\" Rotation=\"" + std::string(100, '9') + "\"/>",
       "level 'iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii...': attribute Rotation=\"9999999999999999999999999999999999999999...\""},
  };
  // The fragment doubles as the label, cut to 80 characters because the last one is over 200 long.
  for (const Case& c : cases) ExpectRejected(Levels(c.inner), c.expected, c.inner.substr(0, 80));
}

TEST_F(LevelCatalogueHostileTest, OddButWellFormedTextGivesWellDefinedRecords) {
  struct Case {
    std::string label;
    std::string text;
    std::string dump;
  };
  // The dump of a level with nothing set. Cases that add only layers append their lines to it.
  const std::string empty = "Level Id=- Rotation=0 Difficulty=0 Name=- NScale=-\n  TileStructure X=- Y=- Z=-\n";
  // Each dump is the complete expected result, so a value landing in the wrong field fails too. In
  // the row case the comment and the inner element vanish and the text around them joins: "0" and
  // "1" give "01", "a" and "b" give "ab". For line breaks, both CR LF and a lone CR turn into LF,
  // as XML prescribes. Element names are matched with their case and exact spelling, so "Level"
  // and "levels" give no level.
  const Case cases[] = {
      {"integers with white space and signs", Levels("<Levels Rotation=\" 5 \" Difficulty=\"+007\"/>"),
       "Level Id=- Rotation=5 Difficulty=7 Name=- NScale=-\n  TileStructure X=- Y=- Z=-\n"},
      {"integer limits", Levels("<Levels Rotation=\"-2147483648\" Difficulty=\"2147483647\"/>"),
       "Level Id=- Rotation=-2147483648 Difficulty=2147483647 Name=- NScale=-\n  TileStructure X=- Y=- Z=-\n"},
      {"text attributes are not checked as integers", Levels("<Levels><TileStructure X=\"wide\" Y=\"\"/></Levels>"),
       "Level Id=- Rotation=0 Difficulty=0 Name=- NScale=-\n  TileStructure X=\"wide\" Y=\"\" Z=-\n"},
      {"references decoded", Levels("<Levels Id=\"&#x41;&#66;&lt;&gt;&amp;&apos;&quot;\" Name=\"&#x1F600;\"/>"),
       "Level Id=\"AB<>&'\"\" Rotation=0 Difficulty=0 Name=\"\xF0\x9F\x98\x80\" NScale=-\n  TileStructure X=- Y=- Z=-\n"},
      {"row text kept exactly", Levels("<Levels><TileStructure><Layers><Rows>  </Rows><Rows>0<!-- c -->1</Rows>"
                                        "<Rows/><Rows>a<x>ignored</x>b</Rows></Layers></TileStructure></Levels>"),
       empty + "    Layer Id=- Rows \"  \" \"01\" \"\" \"ab\"\n"},
      {"line breaks in text become line feeds", Levels("<Levels><NScale>1\r\n2\r3</NScale></Levels>"),
       "Level Id=- Rotation=0 Difficulty=0 Name=- NScale=\"1\n2\n3\"\n  TileStructure X=- Y=- Z=-\n"},
      {"second single children ignored",
       Levels("<Levels><NScale>a</NScale><NScale>b</NScale><TileStructure Z=\"1\"/><TileStructure Z=\"2\"/></Levels>"),
       "Level Id=- Rotation=0 Difficulty=0 Name=- NScale=\"a\"\n  TileStructure X=- Y=- Z=\"1\"\n"},
      {"byte order mark, declaration, doctype and comments",
       "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!DOCTYPE LevelsInfo>\n<!-- c --><LevelsInfo><Levels/></LevelsInfo>\n<!-- end -->\n",
       empty},
      {"namespace declarations are plain attributes", "<LevelsInfo xmlns=\"urn:x\"><Levels/></LevelsInfo>", empty},
      {"no levels", "<LevelsInfo><Level Id=\"1\"/><levels Id=\"2\"/></LevelsInfo>", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // This check is not fatal. If a load did throw, the comparison below would run against the
    // catalogue of the case before.
    EXPECT_NO_THROW(LevelInfoParser::LoadLevelsInfo(c.text));
    // Success replaces the catalogue, so the cases need no reset between them.
    EXPECT_EQ(Dump(*LevelInfoParser::Infos()), c.dump);
  }
}

TEST_F(LevelCatalogueHostileTest, DeepJunkAndHugeLayersLoad) {
  constexpr int kDepth = 100000;
  std::string deep;
  // Unlike the unclosed nesting among the malformed texts, this one is closed below and must load.
  // Reading it and releasing whatever was built for it both have to cope with 100000 levels.
  for (int i = 0; i < kDepth; ++i) deep += "<j a=\"1\">";
  for (int i = 0; i < kDepth; ++i) deep += "</j>";
  LevelInfoParser::LoadLevelsInfo(Levels("<Levels Id=\"deep\">" + deep + "</Levels>"));
  // The unknown elements leave no trace in the record, however deep they go.
  EXPECT_EQ(Dump(*LevelInfoParser::GetLevelInfo("deep")),
            "Level Id=\"deep\" Rotation=0 Difficulty=0 Name=- NScale=-\n  TileStructure X=- Y=- Z=-\n");

  constexpr int kRows = 100000;
  std::string rows;
  // The line feed after each row lies between elements, so it must not show up in the row texts;
  // the check on the last row would reveal it.
  for (int i = 0; i < kRows; ++i) rows += "<Rows>0a0</Rows>\n";
  LevelInfoParser::LoadLevelsInfo(Levels("<Levels Id=\"big\"><TileStructure><Layers>" + rows + "</Layers></TileStructure></Levels>"));
  const Level* big = LevelInfoParser::GetLevelInfo("big");
  ASSERT_NE(big, nullptr);
  // Fatal, because the checks below index the first layer.
  ASSERT_EQ(big->TileStructure.Layers.size(), 1u);
  EXPECT_EQ(big->TileStructure.Layers[0].Rows.size(), static_cast<size_t>(kRows));
  EXPECT_EQ(big->TileStructure.Layers[0].Rows.back(), "0a0");

  // A bad integer on the last line of a long catalogue is found and placed.
  LevelInfoParser::LoadLevelsInfo(kSentinel);
  ExpectRejected(Levels(std::string(kRows, '\n') + "<Levels Rotation=\"x\"/>"),
                 "(line " + std::to_string(kRows + 1) + ")", "bad integer on the last line");
}

// ---------------------------------------------------------------------------------------------
// JSON of the wrong kinds

TEST_F(LevelCatalogueHostileTest, JsonOfTheWrongKindsGivesWellDefinedLevels) {
  // These cases build a Level directly from JSON, so the stored catalogue plays no part and no
  // exception is expected.
  struct Case {
    const char* json;
    std::string dump;
  };
  const std::string header = "Level Id=- Rotation=0 Difficulty=0 Name=- NScale=-\n  TileStructure X=- Y=- Z=-\n";
  // What an entry of "images" gives when none of its values can be used: the tile is still there,
  // with its fields unset, so the number of tiles matches the number of entries.
  const std::string noTile = "  Tile Count=0 Url=- Code=- Time=- Type=- Value=- Name=-\n";
  // A value of the wrong kind counts as absent: the text "90" is not a number, so Rotation stays
  // 0. Fractions are cut toward zero, 90.7 to 90 and -2.9 to -2. Numbers outside the range of int
  // give 0 instead of wrapping or stopping at the limit, while both limits themselves are kept. In
  // "layers", the number 110 leaves an empty row in its place so that "011" stays the second row,
  // and an entry that is no array becomes a layer without rows.
  const Case cases[] = {
      {R"({"id": 7, "name": 3, "rotation": "90", "difficulty": true})", header},
      {R"({"id": null, "name": null, "rotation": null, "difficulty": null, "layers": null, "images": null})", header},
      {R"({"id": ["1"], "name": {"a": 1}, "layers": "0110", "images": "a"})", header},
      {R"({"layers": {"0": ["01"]}, "images": {"url": "1"}})", header},
      {R"({"images": [{"url": 12, "code": 1, "num": "4", "value": false}]})", header + noTile},
      {R"({"images": [null, 5, "x", [1], {}]})", header + noTile + noTile + noTile + noTile + noTile},
      {R"({"layers": [[110, "011"], [[1, 2]], 5, null, []]})",
       header + "    Layer Id=- Rows \"\" \"011\"\n    Layer Id=- Rows \"\"\n"
                                         "    Layer Id=- Rows\n    Layer Id=- Rows\n    Layer Id=- Rows\n"},
      {R"({"rotation": 90.7, "difficulty": -2.9})",
       "Level Id=- Rotation=90 Difficulty=-2 Name=- NScale=-\n  TileStructure X=- Y=- Z=-\n"},
      {R"({"rotation": 1e20, "difficulty": -1e300})", header},
      {R"({"rotation": 3000000000, "difficulty": -3000000000})", header},
      {R"({"rotation": 18446744073709551615, "difficulty": -9223372036854775808})", header},
      {R"({"rotation": 2147483647, "difficulty": -2147483648})",
       "Level Id=- Rotation=2147483647 Difficulty=-2147483648 Name=- NScale=-\n  TileStructure X=- Y=- Z=-\n"},
      {R"({"images": [{"num": 2.5}, {"num": -1}]})",
       header + "  Tile Count=2 Url=- Code=- Time=- Type=- Value=- Name=-\n"
                "  Tile Count=-1 Url=- Code=- Time=- Type=- Value=- Name=-\n"},
      {R"(5)", header},
      {R"("level")", header},
      {R"([{"id": "1"}])", header},
      {R"(null)", header},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // The texts are all valid JSON, so parsing succeeds and only the conversion to a Level is
    // tested.
    EXPECT_EQ(Dump(Level(json::parse(c.json))), c.dump);
  }

  // NaN and infinity cannot be written in JSON text but can be in a JSON value.
  json nan = json::object();
  // Converting NaN or infinity to int is undefined in C++, so the value has to be checked before
  // the cast. Both count as out of range and leave 0.
  nan["rotation"] = std::numeric_limits<double>::quiet_NaN();
  nan["difficulty"] = std::numeric_limits<double>::infinity();
  EXPECT_EQ(Dump(Level(nan)), header);
}

TEST_F(LevelCatalogueHostileTest, JsonCatalogueOfTheWrongKindIsRejectedAndKeepsThePrevious) {
  // Each text parses as JSON but is not an array. A single level object is refused as well, even
  // though it would be fine as an element.
  for (const char* text : {R"({"id": "1"})", "5", "\"levels\"", "null", "true"}) {
    SCOPED_TRACE(text);
    try {
      LevelInfoParser::LoadLevelsInfoJSON(json::parse(text));
      ADD_FAILURE() << "loaded without an error";
    } catch (const LevelsInfoError& error) {
      EXPECT_NE(std::string(error.what()).find("must be an array of level objects"), std::string::npos) << error.what();
    }
    // Checked after each text, so the failure that replaced the catalogue would be known from the
    // trace.
    EXPECT_EQ(LevelInfoParser::Infos(), sentinel_);
  }

  // Elements that are not level objects still give one (empty) level each, in order.
  LevelInfoParser::LoadLevelsInfoJSON(json::parse(R"([5, "x", null, [], {"id": "last"}])"));
  // The reference outlives the pointer returned here, but stays valid because the parser itself
  // still holds the catalogue.
  const auto& levels = LevelInfoParser::Infos()->Levels;
  // Fatal, as the lines below index up to element 4.
  ASSERT_EQ(levels.size(), 5u);
  // Unusable elements keep their place as default levels, so positions in the catalogue match
  // positions in the array.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(levels[i], Level()) << i;
  EXPECT_EQ(levels[4].Id, "last");
}

}  // namespace
