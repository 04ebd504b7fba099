// Level records and the level catalogue: reading XML and JSON catalogues, lookups by id and by
// difficulty, and the lifetime of the records handed out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "board/Xml/LevelInfoParser.h"
#include "level_catalogue_dump.h"
#include "platform/base/LogCapture.h"
#include "platform/base/Random.h"

namespace {

using Velonti::Mosaro::Xml::Level;
using Velonti::Mosaro::Xml::LevelInfoParser;
using Velonti::Mosaro::Xml::LevelsInfo;
using Velonti::Mosaro::Xml::ParseDecimalInt;
using leveltest::Dump;
using leveltest::kCatalogueAfter;
using leveltest::kCatalogueBefore;
using nlohmann::json;
using platform::log::Level::Info;
using platform::log::Level::Warning;


// Levels with the given ids and difficulty grades; Name holds the position, to tell levels apart.
std::string Catalogue(std::initializer_list<std::pair<const char*, int>> levels) {
  std::string xml = "<LevelsInfo>";
  int position = 0;
  for (const auto& [id, difficulty] : levels) {
    // The ids go into the XML unescaped, so callers must pass ids without quotes, ampersands or
    // angle brackets. The post-increment numbers levels from 0: {{"a", 1}, {"b", 2}} gives Name
    // "0" and Name "1".
    xml += "<Levels Id=\"" + std::string(id) + "\" Difficulty=\"" + std::to_string(difficulty) + "\" Name=\"" +
           std::to_string(position++) + "\"/>";
  }
  return xml + "</LevelsInfo>";
}

// "none" stands for a null pointer and "-" for a level that was found but has no Name, so a failed
// lookup and a nameless level cannot be mixed up.
std::string NameOf(const Level* level) { return level == nullptr ? "none" : level->Name.value_or("-"); }

// Only the log capture is made anew for each test. The loaded catalogue is process-wide and stays
// from the test before, so a test has to load its own before it looks anything up.
class LevelCatalogueTest : public ::testing::Test {
 protected:
  platform::log::LogCapture log;
};

// ---------------------------------------------------------------------------------------------
// Reading a complete catalogue

constexpr const char* kCompleteCatalogue = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- A hand-made catalogue using every field. -->
<LevelsInfo Version="3">
  <Levels Name="Pyramid &amp; Co" Difficulty="2" Id="12" Rotation="90" Author="unknown attributes are ignored">
    <NScale>1.25</NScale>
    <Comment>unknown elements are ignored</Comment>
    <TileStructure X="3" Y="2" Z="2">
      <Layers Id="bottom">
        <Rows>aa0</Rows>
        <Rows>a0b</Rows>
        <Rows>bbb</Rows>
      </Layers>
      <Layers Id="top">
        <Rows><![CDATA[0a0]]></Rows>
        <Rows>0t0</Rows>
      </Layers>
      <Layers/>
    </TileStructure>
    <TileImages>
      <Tile Count="4" Url="12" Code="a"/>
      <Tile Count="1" Type="Simple" Url="5" Value="v5" Name="five" Code="b"/>
      <Tile Code="t" Time="30000" Url="TimeTile-0" Count="1" Type="Time"/>
      <Group><Tile Count="9" Url="99" Code="a"/></Group>
    </TileImages>
  </Levels>
  <Levels>
    <TileStructure>
      <Layers><Rows>1</Rows></Layers>
    </TileStructure>
    <TileImages><Tile/></TileImages>
  </Levels>
  <Pack><Levels Id="wrapped levels are not levels"/></Pack>
  <Levels Id="" Rotation="-45" Difficulty="+3">
    <NScale/>
  </Levels>
</LevelsInfo>
)";

// Absent and empty texts must stay apart: the second level has no Id and no NScale and shows "-",
// while the third has both empty and shows "". The sign in "+3" is accepted and gives 3. The empty
// Layers element still counts as a layer, with no rows, but the Tile inside Group and the Levels
// inside Pack leave no trace because they are not direct children of the expected parent.
constexpr const char* kCompleteCatalogueDump =
    R"(Level Id="12" Rotation=90 Difficulty=2 Name="Pyramid & Co" NScale="1.25"
  TileStructure X="3" Y="2" Z="2"
    Layer Id="bottom" Rows "aa0" "a0b" "bbb"
    Layer Id="top" Rows "0a0" "0t0"
    Layer Id=- Rows
  Tile Count=4 Url="12" Code="a" Time=- Type=- Value=- Name=-
  Tile Count=1 Url="5" Code="b" Time=- Type="Simple" Value="v5" Name="five"
  Tile Count=1 Url="TimeTile-0" Code="t" Time="30000" Type="Time" Value=- Name=-
Level Id=- Rotation=0 Difficulty=0 Name=- NScale=-
  TileStructure X=- Y=- Z=-
    Layer Id=- Rows "1"
  Tile Count=0 Url=- Code=- Time=- Type=- Value=- Name=-
Level Id="" Rotation=-45 Difficulty=3 Name=- NScale=""
  TileStructure X=- Y=- Z=-
)";

TEST_F(LevelCatalogueTest, ReadsEveryFieldOfACompleteCatalogue) {
  LevelInfoParser::LoadLevelsInfo(kCompleteCatalogue);
  ASSERT_TRUE(LevelInfoParser::HasInfos());
  EXPECT_EQ(Dump(*LevelInfoParser::Infos()), kCompleteCatalogueDump);

  // The four a-cells of the read part (3 columns, 2 rows of each layer) match the four tiles of
  // face 12 with the code a.
  const Level* level = LevelInfoParser::GetLevelInfo(12);
  // ASSERT rather than EXPECT, since the lines below dereference the level.
  ASSERT_NE(level, nullptr);
  const int columns = *ParseDecimalInt(*level->TileStructure.X);
  const int rows = *ParseDecimalInt(*level->TileStructure.Y);
  int aCells = 0;
  // The layer bound 2 equals Z; the third layer has no rows, so indexing into it would run past
  // its end. With X=3 and Y=2 the bottom layer adds 2 from "aa0" and 1 from "a0b", and its third
  // row "bbb" lies beyond Y. The top layer adds 1 from "0a0" and 0 from "0t0", which makes 4.
  for (int l = 0; l < 2; ++l) {
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) aCells += level->TileStructure.Layers[l].Rows[r][c] == 'a';
    }
  }
  // Tiles keep their document order, so index 0 is the one with Count 4 and Url 12.
  const auto& faces = level->TileImages.Tile[0];
  EXPECT_EQ(aCells, faces.Count);
  EXPECT_EQ(ParseDecimalInt(*faces.Url), 12);
}

TEST_F(LevelCatalogueTest, LoadWritesBothLogLinesAndReplacesTheCatalogue) {
  LevelInfoParser::LoadLevelsInfo(Catalogue({{"first", 1}}));
  // Drops the two lines written by the first load, so that the count of 2 below belongs to the
  // second load alone.
  log.Clear();
  LevelInfoParser::LoadLevelsInfo(Catalogue({{"second", 1}}));
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].level, Info);
  EXPECT_EQ(log.Lines()[0].text, kCatalogueBefore);
  EXPECT_EQ(log.Lines()[1].level, Info);
  EXPECT_EQ(log.Lines()[1].text, kCatalogueAfter);
  EXPECT_EQ(LevelInfoParser::GetLevelInfo("first"), nullptr);
  EXPECT_NE(LevelInfoParser::GetLevelInfo("second"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Lookups

TEST_F(LevelCatalogueTest, LookupByIdIsExactAndFindsTheFirst) {
  // Positions, and so Names: "07" is 0, the two "7" are 1 and 2, "a" is 3, "-3" is 4 and the empty
  // id is 5. The duplicate shows that the earlier level wins.
  LevelInfoParser::LoadLevelsInfo(Catalogue({{"07", 0}, {"7", 0}, {"7", 0}, {"a", 0}, {"-3", 0}, {"", 0}}));
  struct Case {
    const char* id;
    const char* found;  // Name (position) of the level found, or "none"
  };
  for (const Case& c : {Case{"7", "1"}, Case{"07", "0"}, Case{"a", "3"}, Case{"A", "none"}, Case{" 7", "none"},
                        Case{"", "5"}, Case{"8", "none"}}) {
    // Ids are compared as text, without trimming or case folding: " 7" and "A" find nothing
    // although "7" and "a" exist. An empty id is an ordinary id here and finds position 5.
    EXPECT_EQ(NameOf(LevelInfoParser::GetLevelInfo(std::string_view(c.id))), c.found) << "id '" << c.id << "'";
  }
  // A number matches only its plain decimal text: 7 finds "7" at position 1 and passes over "07"
  // at position 0. Likewise 0 finds nothing, so the empty id does not count as zero.
  EXPECT_EQ(NameOf(LevelInfoParser::GetLevelInfo(7)), "1");
  EXPECT_EQ(NameOf(LevelInfoParser::GetLevelInfo(-3)), "4");
  EXPECT_EQ(NameOf(LevelInfoParser::GetLevelInfo(0)), "none");

  // With "07" as the sole level there is no exact match to hide behind: a lookup that compared ids
  // as numbers would find it and fail here.
  LevelInfoParser::LoadLevelsInfo(Catalogue({{"07", 0}}));
  EXPECT_EQ(LevelInfoParser::GetLevelInfo(7), nullptr);
}

TEST_F(LevelCatalogueTest, LevelWithoutIdIsNeverFound) {
  LevelInfoParser::LoadLevelsInfo("<LevelsInfo><Levels Name=\"no id\"/></LevelsInfo>");
  // A missing Id is not the same as an empty one: the empty text found a level with Id="" in the
  // test above, but finds nothing here.
  EXPECT_EQ(LevelInfoParser::GetLevelInfo(""), nullptr);
  EXPECT_EQ(LevelInfoParser::GetLevelInfo(0), nullptr);
}

TEST_F(LevelCatalogueTest, DifficultyDrawsAmongMatchingLevelsAndLogsThePosition) {
  LevelInfoParser::LoadLevelsInfo(Catalogue({{"a", 1}, {"b", 2}, {"c", 1}, {"d", 3}, {"e", 1}}));
  log.Clear();
  std::set<std::string> drawn;
  // That chance is about 6e-36, so a failure of the set comparison below points to the draw and
  // not to bad luck.
  constexpr int kDraws = 200;  // missing one of three equally likely levels: (2/3)^200
  for (int i = 0; i < kDraws; ++i) {
    const Level* level = LevelInfoParser::GetLevelByDifficulty(1);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->Difficulty, 1);
    drawn.insert(*level->Name);
    // One more line per draw, and no other output. The assertion also makes sure that back() below
    // has a line to return.
    ASSERT_EQ(log.Lines().size(), static_cast<size_t>(i + 1));
    EXPECT_EQ(log.Lines().back().level, Warning);
    // Name holds the position, so the two texts can be compared directly. Drawing "c" must log
    // "2", its place among all five levels, not "1", its place among the three of grade 1.
    EXPECT_EQ(log.Lines().back().text, *level->Name);  // the position in the whole catalogue
  }
  // All three matches must turn up, including the first and the last level of the catalogue, which
  // a range that is off by one would miss.
  EXPECT_EQ(drawn, (std::set<std::string>{"0", "2", "4"}));

  EXPECT_EQ(NameOf(LevelInfoParser::GetLevelByDifficulty(3)), "3");
}

TEST_F(LevelCatalogueTest, DifficultyNoLevelHasGivesNoneAndLogsNothing) {
  LevelInfoParser::LoadLevelsInfo(Catalogue({{"a", 1}, {"b", 2}}));
  log.Clear();
  EXPECT_EQ(LevelInfoParser::GetLevelByDifficulty(5), nullptr);
  // Grade 0 is not a wildcard: with only grades 1 and 2 loaded it finds nothing.
  EXPECT_EQ(LevelInfoParser::GetLevelByDifficulty(0), nullptr);
  EXPECT_TRUE(log.Lines().empty());

  // An empty catalogue still counts as loaded, so the lookup returns null instead of throwing as
  // it does before the first load.
  LevelInfoParser::LoadLevelsInfo("<LevelsInfo/>");
  log.Clear();
  EXPECT_EQ(LevelInfoParser::GetLevelByDifficulty(0), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LevelCatalogueTest, DifficultyDrawDoesNotFollowTheGameSeed) {
  // Two draws in a row among many levels of one grade differ at least once: every call seeds
  // anew, not from a fixed seed.
  std::string xml = "<LevelsInfo>";
  for (int i = 0; i < 50; ++i) xml += "<Levels Id=\"" + std::to_string(i) + "\" Difficulty=\"4\"/>";
  LevelInfoParser::LoadLevelsInfo(xml + "</LevelsInfo>");
  const Level* first = LevelInfoParser::GetLevelByDifficulty(4);
  bool differs = false;
  // Comparing pointers is enough because nothing is reloaded between the draws. The loop stops at
  // the first difference; with equally likely levels, 20 draws that all repeat the first have a
  // chance of about 1e-34.
  for (int i = 0; i < 20 && !differs; ++i) differs = LevelInfoParser::GetLevelByDifficulty(4) != first;
  EXPECT_TRUE(differs);
}

TEST_F(LevelCatalogueTest, DifficultyDrawSeededFromAGameStreamReplaysWithTheSameSeed) {
  // A game hands its own seed stream in: two games of the same seed draw the same levels, one
  // seed from the stream per draw.
  std::string xml = "<LevelsInfo>";
  for (int i = 0; i < 50; ++i) xml += "<Levels Id=\"" + std::to_string(i) + "\" Difficulty=\"4\"/>";
  LevelInfoParser::LoadLevelsInfo(xml + "</LevelsInfo>");
  // The ids drawn, then the stream's next number (where the stream stands after them).
  const auto draws = [](uint64_t seed) {
    // Made anew in each call, so every call starts at the beginning of the stream for its seed.
    platform::RandomGenerator seeds(seed);
    std::vector<std::string> drawn;
    // The result is dereferenced unchecked, which holds because all 50 levels have grade 4 and an
    // Id.
    for (int i = 0; i < 12; ++i) drawn.push_back(*LevelInfoParser::GetLevelByDifficulty(4, &seeds)->Id);
    // Adding the stream's position makes the comparison fail also when two runs draw the same ids
    // but take a different count of numbers.
    drawn.push_back(std::to_string(seeds.Next()));
    return drawn;
  };
  EXPECT_EQ(draws(7), draws(7));
  EXPECT_NE(draws(7), draws(8));
  platform::RandomGenerator stream(7);
  platform::RandomGenerator copy(7);
  LevelInfoParser::GetLevelByDifficulty(4, &stream);
  // Both streams start from seed 7. One is moved on by a draw and the other by a single Next(), so
  // their following numbers agree only if the draw took one number.
  copy.Next();
  EXPECT_EQ(stream.Next(), copy.Next()) << "a draw takes exactly one number of the stream";
}

TEST(LevelCatalogueBeforeLoad, LookupsAreUsageErrors) {
  // The holder is process-wide: check it in a fresh process of this test program.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Runs in the child process and reports through its exit code: one point for each lookup that
  // throws std::logic_error with the exact message, so 3 means that all three did.
  const auto lookups = [] {
    int errors = 0;
    const auto expectNotLoaded = [&](auto&& lookup) {
      try {
        lookup();
      } catch (const std::logic_error& error) {
        errors += std::string(error.what()) == "Levels info wasn't loaded...";
      }
    };
    // Code 10 lies outside the possible counts 0 to 3, so a catalogue that is already present
    // cannot be taken for a number of errors.
    if (LevelInfoParser::HasInfos() || LevelInfoParser::Infos() != nullptr) std::exit(10);
    expectNotLoaded([] { LevelInfoParser::GetLevelInfo(1); });
    expectNotLoaded([] { LevelInfoParser::GetLevelInfo("1"); });
    expectNotLoaded([] { LevelInfoParser::GetLevelByDifficulty(1); });
    std::exit(errors);
  };
  EXPECT_EXIT(lookups(), ::testing::ExitedWithCode(3), "");
}

// ---------------------------------------------------------------------------------------------
// Lifetime of the records handed out

TEST_F(LevelCatalogueTest, RecordsHandedOutStayValidAfterLaterLoads) {
  LevelInfoParser::LoadLevelsInfo(Catalogue({{"kept", 7}}));
  const Level* level = LevelInfoParser::GetLevelInfo("kept");
  const std::shared_ptr<const LevelsInfo> infos = LevelInfoParser::Infos();
  ASSERT_NE(level, nullptr);

  // Two replacements, one through each loader, so the old record has to outlast both the JSON and
  // the XML path.
  LevelInfoParser::LoadLevelsInfoJSON(json::parse(R"([{"id": "other"}])"));
  LevelInfoParser::LoadLevelsInfo(Catalogue({{"third", 1}, {"x", 1}}));

  // Read through the old pointer (the address sanitizer catches a freed record).
  EXPECT_EQ(level->Id, "kept");
  EXPECT_EQ(level->Difficulty, 7);
  EXPECT_EQ(Dump(*infos), "Level Id=\"kept\" Rotation=0 Difficulty=7 Name=\"0\" NScale=-\n  TileStructure X=- Y=- Z=-\n");
}

TEST_F(LevelCatalogueTest, ReloadingAnEqualCatalogueReusesTheStoredOne) {
  // Modes reload their catalogue at every game start; that must not keep a new copy each time.
  LevelInfoParser::LoadLevelsInfo(Catalogue({{"a", 1}, {"b", 2}}));
  // Holding this pointer keeps the first catalogue's address in use, so a later catalogue cannot
  // land on it and pass for the same object.
  const std::shared_ptr<const LevelsInfo> first = LevelInfoParser::Infos();
  LevelInfoParser::LoadLevelsInfo(Catalogue({{"c", 1}}));
  EXPECT_NE(LevelInfoParser::Infos(), first);
  // Another catalogue was loaded in between, so the reuse has to look further back than the
  // current one.
  LevelInfoParser::LoadLevelsInfo(Catalogue({{"a", 1}, {"b", 2}}));
  EXPECT_EQ(LevelInfoParser::Infos(), first);
  // Differs from the first catalogue only in the grade of "b", 3 instead of 2. A comparison that
  // looked just at ids or at the number of levels would wrongly hand back the old one.
  LevelInfoParser::LoadLevelsInfo(Catalogue({{"a", 1}, {"b", 3}}));
  EXPECT_NE(LevelInfoParser::Infos(), first);
  EXPECT_EQ(LevelInfoParser::GetLevelInfo("b")->Difficulty, 3);
}

TEST(LevelRecord, IsACopyableValue) {
  Level original(json::parse(R"({"id": "1", "layers": [["01"]], "images": [{"url": "3", "num": 1}]})"));
  // The changes below touch a text of the level itself, a row two containers deep and a tile's
  // number, so a copy sharing any of these parts would show up in the original.
  Level copy = original;
  copy.Id = "1-modified";
  copy.TileStructure.Layers[0].Rows[0] = "10";
  copy.TileImages.Tile[0].Count = 2;
  EXPECT_EQ(original.Id, "1");
  EXPECT_EQ(original.TileStructure.Layers[0].Rows[0], "01");
  EXPECT_EQ(original.TileImages.Tile[0].Count, 1);
  EXPECT_EQ(Dump(Level()), "Level Id=- Rotation=0 Difficulty=0 Name=- NScale=-\n  TileStructure X=- Y=- Z=-\n");
}

// ---------------------------------------------------------------------------------------------
// JSON levels

TEST_F(LevelCatalogueTest, JsonLevelsFollowTheKeyTable) {
  // Each inner array of "layers" is one layer and its strings are the rows; "num" becomes the
  // tile's Count. The keys "extra", "NScale" and "X" are there to be ignored.
  const json levels = json::parse(R"([
    {"id": "d1", "rotation": 180, "difficulty": 4, "name": "Daily",
     "layers": [["a0", "0b"], ["00", "a0"]],
     "images": [{"url": "12", "code": "a", "num": 2, "value": "x", "extra": 1},
                {"url": "7", "code": "b", "num": 1}],
     "NScale": "not read", "X": "2"},
    {"id": "d2", "layers": []},
    {"id": "d3", "layers": [["1"]]}
  ])");
  log.Clear();
  LevelInfoParser::LoadLevelsInfoJSON(levels);
  // The JSON loader does not write the closing log line of the XML loader.
  EXPECT_FALSE(log.Contains(kCatalogueAfter));
  EXPECT_EQ(Dump(*LevelInfoParser::Infos()),
            R"(Level Id="d1" Rotation=180 Difficulty=4 Name="Daily" NScale=-
  TileStructure X=- Y=- Z=-
    Layer Id=- Rows "a0" "0b"
    Layer Id=- Rows "00" "a0"
  Tile Count=2 Url="12" Code="a" Time=- Type=- Value="x" Name=-
  Tile Count=1 Url="7" Code="b" Time=- Type=- Value=- Name=-
Level Id="d2" Rotation=0 Difficulty=0 Name=- NScale=-
  TileStructure X=- Y=- Z=-
Level Id="d3" Rotation=0 Difficulty=0 Name=- NScale=-
  TileStructure X=- Y=- Z=-
    Layer Id=- Rows "1"
)");
  // Without "images" no tile kinds; with an empty "layers" no layers.
  EXPECT_TRUE(LevelInfoParser::GetLevelInfo("d3")->TileImages.Tile.empty());
  EXPECT_TRUE(LevelInfoParser::GetLevelInfo("d2")->TileStructure.Layers.empty());
}

TEST_F(LevelCatalogueTest, JsonAndXmlLoadsReplaceEachOther) {
  LevelInfoParser::LoadLevelsInfo(Catalogue({{"1", 0}, {"2", 0}}));
  LevelInfoParser::LoadLevelsInfoJSON(json::parse(R"([{"id": "2"}, {"id": "j"}])"));
  EXPECT_EQ(LevelInfoParser::GetLevelInfo(1), nullptr);
  // The XML level "2" had the Name "1", so "-" can only come from the JSON level, which has no
  // name.
  EXPECT_EQ(NameOf(LevelInfoParser::GetLevelInfo(2)), "-");  // the JSON level, not the XML one
  EXPECT_NE(LevelInfoParser::GetLevelInfo("j"), nullptr);
  // Two levels, not four: a load replaces the catalogue and does not merge into it.
  EXPECT_EQ(LevelInfoParser::Infos()->Levels.size(), 2u);

  // An empty array replaces the catalogue too; Infos() then points to an empty catalogue instead
  // of being null.
  LevelInfoParser::LoadLevelsInfoJSON(json::array());
  EXPECT_TRUE(LevelInfoParser::Infos()->Levels.empty());
  EXPECT_EQ(LevelInfoParser::GetLevelInfo("j"), nullptr);

  LevelInfoParser::LoadLevelsInfo(Catalogue({{"1", 0}}));
  EXPECT_NE(LevelInfoParser::GetLevelInfo(1), nullptr);
  EXPECT_EQ(LevelInfoParser::GetLevelInfo("j"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Decimal integers of the level format

TEST(ParseDecimalInt, AcceptsSignedDigitsWithinRangeOnly) {
  const int kMax = std::numeric_limits<int>::max();
  const int kMin = std::numeric_limits<int>::min();
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  // Spaces, tabs and line ends around the number are skipped, but a vertical tab is not, nor is a
  // space after the sign. Leading zeros do not count towards overflow: the 22-character text still
  // gives the largest int, while one more than that value gives nothing instead of wrapping or
  // being clamped.
  const Case cases[] = {
      {"0", 0}, {"12", 12}, {"+5", 5}, {"-5", -5}, {"-0", 0}, {"007", 7}, {" 5 ", 5}, {"\t\r\n42\n", 42},
      {"2147483647", kMax}, {"-2147483648", kMin}, {"0000000000002147483647", kMax},
      {"2147483648", std::nullopt}, {"-2147483649", std::nullopt}, {"99999999999", std::nullopt},
      {"99999999999999999999999999", std::nullopt}, {"", std::nullopt}, {"  ", std::nullopt},
      {"+", std::nullopt}, {"-", std::nullopt}, {"+-1", std::nullopt}, {"--1", std::nullopt},
      {"1x", std::nullopt}, {"x1", std::nullopt}, {"1 2", std::nullopt}, {"- 1", std::nullopt},
      {"1.0", std::nullopt}, {"1e3", std::nullopt}, {"0x10", std::nullopt}, {"\v7", std::nullopt},
      {"\xEF\xBC\x91", std::nullopt} /* a full-width digit one */, {"TimeTile-0", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDecimalInt(c.text), c.value) << "text '" << c.text << "'";
  // The explicit length 3 keeps the NUL in the text; without it the view would end at "12" and
  // parse. The whole text has to be a number, so the NUL makes it fail.
  EXPECT_EQ(ParseDecimalInt(std::string_view("12\0", 3)), std::nullopt);
}

}  // namespace
