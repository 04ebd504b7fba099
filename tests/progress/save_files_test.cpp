// The two save file formats, byte for byte against hand-written files, and how leniently they
// are read back.
#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "support/EngineFixture.h"
#include "ProgressTestSupport.h"
#include "progress/BasicModeProgress.h"
#include "progress/OriginsTitleModeInfo.h"
#include "progress/ProgressController.h"
#include "progress/SaveXml.h"

namespace Velonti::Mosaro {
namespace {

using platform::log::Level;
using testing_progress::Golden;

// Builders fill a title store and one record of each kind with fixed values, and the tests turn
// them into text, compare that with stored golden text, read it back and write it again. The
// second writing covers members that are not compared one by one. Later tests skip the builders
// and feed short hand-made texts to the reader, first ones it must accept with gaps or unknown
// parts, then ones it must refuse as a whole. Changing a value in a builder therefore means
// changing the matching golden file too.
std::shared_ptr<BaseTitleModeInfo> Title(std::string fileName, std::optional<std::string> modeType, int hash,
                                         bool save, int best) {
  auto title = std::make_shared<BaseTitleModeInfo>();
  title->FileName = std::move(fileName);
  title->ModeType = std::move(modeType);
  title->ModeHash = hash;
  title->HasActualSave = save;
  title->BestScore = best;
  return title;
}

// The order of the titles matters, because the test looks them up by index: 0 is a plain title, 1
// has an empty name and no mode type at all, and 2 is of the derived class. LastPlayed is a
// separate object that is not in the list.
ProgressController TitlesStore() {
  ProgressController store;
  store.ModsTitleSave.push_back(Title("DashMode", "Velonti.Mosaro.DashGameModeInfo", -1204, true, 15230));
  store.ModsTitleSave.push_back(Title("", std::nullopt, 0, false, 0));  // the daily challenges' title
  // Stored through a pointer to the base class, so the writer has to notice the real type for
  // Stars to survive.
  auto origins = std::make_shared<OriginsTitleModeInfo>();
  origins->FileName = "Basics_3";
  origins->ModeType = "Velonti.Mosaro.OriginsGameModeInfo";
  origins->ModeHash = 77;
  origins->HasActualSave = true;
  origins->BestScore = 980;
  origins->Stars = 2;
  store.ModsTitleSave.push_back(origins);
  // The ampersand and the angle brackets have to be escaped in the XML, and reading must give back
  // the plain characters.
  store.LastPlayed = Title("Terra & Sky <2>", "Velonti.Mosaro.OriginsGameModeInfo", 5, false, 0);
  return store;
}

// Sets the members that all record kinds share and leaves TilesInfo alone. The builders call it
// first and then overwrite what should differ, so calling it later would undo their own values.
void FillBase(BasicModeProgress& record) {
  record.TimerSinceStart = 12.345f;
  record.Level = 3;
  record.InitialRotation = 45.0f;
  record.CurrentRotation = -90.5f;
  record.Score = 1250;
  record.BestScore = 1250;
  record.MultyMatchCounter = 2;
  record.SpeedBonusCounter = 4;
  record.TotalSpeedBonusChain = 11;
  record.TotalMultiMatchChain = 3;
  record.HighestScore = 400;
}

std::unique_ptr<BasicModeProgress> BasicRecord() {
  auto record = std::make_unique<BasicModeProgress>();
  FillBase(*record);
  // The positions are picked for their text as much as for their place: a negative zero, a value
  // written with an exponent, a third that has no exact binary form, and coordinates as large as
  // 10000 that must still be accepted. Only the time tile has time left, and only the replaced gem
  // has a parent value.
  record->TilesInfo = {
      {TileType::Simple, {0.0f, 0.5f, -1.0f}, 7, 0.0f, 0},
      {TileType::SpecialTime, {1.25f, 0.1f, 1e-5f}, 12, 9.5f, 0},
      {TileType::SpecialWild, {-0.0f, 9999.5f, -10000.0f}, 0, 0.0f, 0},
      {TileType::SpecialGem, {2.0f, 0.0f, 0.0f}, 8, 0.0f, 0},
      {TileType::SpecialGemReplaced, {1.0f / 3.0f, -2.5f, 8192.125f}, 31, 0.0f, 8},
  };
  return record;
}

// Replaces two of the values from FillBase, the clock (12.345 becomes 86400.5) and the initial
// rotation (45 becomes -45), and adds the two members of this kind. No tiles are set, so this
// record also covers a board without any.
std::unique_ptr<BasicModeProgress> DashRecord() {
  auto record = std::make_unique<DashModeProgress>();
  FillBase(*record);
  record->TimerSinceStart = 86400.5f;
  record->InitialRotation = -45.0f;
  record->SpecialTilesEarned = 6;
  record->GemSubModeTime = 4.25f;
  return record;
}

// The name is given only here. The empty record that the golden test reads into is built without
// one, so the name has to come out of the file for the FileName() comparison to hold.
std::unique_ptr<BasicModeProgress> OriginsRecord() {
  auto record = std::make_unique<OriginsModeProgress>("Basics_3");
  FillBase(*record);
  return record;
}

std::unique_ptr<BasicModeProgress> RelaxationRecord() {
  auto record = std::make_unique<RelaxationModeProgress>();
  FillBase(*record);
  record->TilesInfo = {{TileType::Simple, {1.0f, 2.0f, 3.0f}, 4, 0.0f, 0}};
  // Differs from the default of 1, so a season lost in writing or reading would be noticed.
  record->Season = 3;
  return record;
}

// Bitwise, so that NaN equals NaN and -0 differs from 0.
bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

// Compares the members of the base class only. Those of a single kind, such as Season or
// GemSubModeTime, are covered by the caller, which writes the record again and compares the text.
// A failed ASSERT here leaves just this helper, and the calling test goes on.
void ExpectSameRecord(const BasicModeProgress& actual, const BasicModeProgress& expected) {
  EXPECT_STREQ(actual.ClassName(), expected.ClassName());
  EXPECT_TRUE(SameFloat(actual.TimerSinceStart, expected.TimerSinceStart));
  EXPECT_EQ(actual.Level, expected.Level);
  // Must stop on a difference, since the loop indexes both lists with the same counter.
  ASSERT_EQ(actual.TilesInfo.size(), expected.TilesInfo.size());
  for (size_t i = 0; i < actual.TilesInfo.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& a = actual.TilesInfo[i];
    const auto& e = expected.TilesInfo[i];
    EXPECT_EQ(a.Type, e.Type);
    // Compared by bits, because == would accept 0 where the file said -0, as in the third tile of
    // BasicRecord.
    for (int axis = 0; axis < 3; ++axis) EXPECT_TRUE(SameFloat(a.Position[axis], e.Position[axis])) << axis;
    EXPECT_EQ(a.Value, e.Value);
    EXPECT_EQ(a.TimeLeft, e.TimeLeft);
    EXPECT_EQ(a.ParentValue, e.ParentValue);
  }
  EXPECT_TRUE(SameFloat(actual.InitialRotation, expected.InitialRotation));
  EXPECT_EQ(actual.CurrentRotation, expected.CurrentRotation);
  EXPECT_EQ(actual.Score, expected.Score);
  EXPECT_EQ(actual.BestScore, expected.BestScore);
  EXPECT_EQ(actual.MultyMatchCounter, expected.MultyMatchCounter);
  EXPECT_EQ(actual.SpeedBonusCounter, expected.SpeedBonusCounter);
  EXPECT_EQ(actual.TotalSpeedBonusChain, expected.TotalSpeedBonusChain);
  EXPECT_EQ(actual.TotalMultiMatchChain, expected.TotalMultiMatchChain);
  EXPECT_EQ(actual.HighestScore, expected.HighestScore);
  EXPECT_EQ(actual.FileName(), expected.FileName());
}

TEST(ProgressFile, TitlesAreWrittenAsTheGoldenFileAndReadBack) {
  const std::string golden = Golden("progress_titles.xml");
  EXPECT_EQ(TitlesStore().ToXml(), golden);

  std::optional<ProgressController> read = ProgressController::FromXml(golden);
  ASSERT_TRUE(read);
  // Guards the fixed indexes 0 to 2 used below.
  ASSERT_EQ(read->ModsTitleSave.size(), 3u);
  EXPECT_EQ(read->ModsTitleSave[1]->FileName, "");
  // A missing mode type has to stay missing and not turn into an empty string, unlike the file
  // name above, which is present and empty.
  EXPECT_EQ(read->ModsTitleSave[1]->ModeType, std::nullopt);
  const auto* origins = dynamic_cast<const OriginsTitleModeInfo*>(read->ModsTitleSave[2].get());
  ASSERT_NE(origins, nullptr) << "the xsi:type title must come back as a collection title";
  EXPECT_EQ(origins->Stars, 2);
  // The counterpart of the check above: a title written as the base class must not come back as
  // the derived one.
  EXPECT_EQ(dynamic_cast<const OriginsTitleModeInfo*>(read->ModsTitleSave[0].get()), nullptr);
  ASSERT_TRUE(read->LastPlayed);
  EXPECT_EQ(read->LastPlayed->FileName, "Terra & Sky <2>");
  // Also covers what is not compared singly here, such as ModeHash and HasActualSave.
  EXPECT_EQ(read->ToXml(), golden);
}

TEST(ProgressFile, EmptyStoreHasAnEmptyTitleListAndNoLastPlayed) {
  const std::string golden = Golden("progress_empty.xml");
  EXPECT_EQ(ProgressController().ToXml(), golden);
  std::optional<ProgressController> read = ProgressController::FromXml(golden);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->ModsTitleSave.empty());
  EXPECT_EQ(read->LastPlayed, nullptr);
}

TEST(ModeRecordFile, EachRecordKindIsWrittenAsItsGoldenFileAndReadBack) {
  // FromXml fills an object that the caller has already made and does not choose the class itself,
  // so each case needs two factories: one for the filled record and one for an untouched record of
  // the same kind.
  struct Case {
    const char* golden;
    std::function<std::unique_ptr<BasicModeProgress>()> make;
    std::function<std::unique_ptr<BasicModeProgress>()> empty;
  };
  const Case cases[] = {
      {"BasicModeProgress.xml", BasicRecord, [] { return std::make_unique<BasicModeProgress>(); }},
      {"DashModeProgress.xml", DashRecord, [] { return std::make_unique<DashModeProgress>(); }},
      {"OriginsModeProgress.xml", OriginsRecord, [] { return std::make_unique<OriginsModeProgress>(); }},
      {"RelaxationModeProgress.xml", RelaxationRecord, [] { return std::make_unique<RelaxationModeProgress>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    const std::string golden = Golden(c.golden);
    const std::unique_ptr<BasicModeProgress> expected = c.make();
    // The record is passed as a reference to the base class, yet the text must hold the members of
    // its real kind.
    EXPECT_EQ(ProgressController::ToXml(*expected), golden);

    // Read into a new record: writing it again gives the same bytes, kind members included.
    std::unique_ptr<BasicModeProgress> read = c.empty();
    ASSERT_TRUE(ProgressController::FromXml(golden, *read));
    ExpectSameRecord(*read, *expected);
    EXPECT_EQ(ProgressController::ToXml(*read), golden);
  }
}

TEST(ModeRecordFile, ATilesFaceIsWrittenAfterItsParentValueOnlyWhenItIsNotTheValuesOwn) {
  // A board that mixes its suits shows a face other than the value; the golden files above, of
  // boards that do not, stay as they were.
  DashModeProgress record;
  // Two of the three tiles carry a face. The one with -1 has none and must be written without the
  // element, and the last one has both a parent value and a face.
  record.TilesInfo = {
      {TileType::Simple, {0.0f, 0.5f, -1.0f}, 7, 0.0f, 0, 30},
      {TileType::Simple, {1.0f, 0.5f, -1.0f}, 8, 0.0f, 0, -1},
      {TileType::SpecialGemReplaced, {2.0f, 0.5f, -1.0f}, 31, 0.0f, 7, 30},
  };
  const std::string xml = ProgressController::ToXml(record);
  // Fixes the place of the element as well as its presence: directly after ParentValue, last in
  // the tile, with this indentation. A parent value of 0 together with face 30 fits only the first
  // tile.
  EXPECT_NE(xml.find("<ParentValue>0</ParentValue>\n      <Face>30</Face>\n    </TileSerializationInfo>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("<Face>-1</Face>"), std::string::npos);
  size_t faces = 0;
  // Searching on from at + 1 steps past the match just found; starting at the same place again
  // would never end.
  for (size_t at = xml.find("<Face>"); at != std::string::npos; at = xml.find("<Face>", at + 1)) ++faces;
  EXPECT_EQ(faces, 2u);
  DashModeProgress read;
  ASSERT_TRUE(ProgressController::FromXml(xml, read));
  ASSERT_EQ(read.TilesInfo.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(read.TilesInfo[i], record.TilesInfo[i]) << i;

  // A face no atlas has is read as none; text that is no number makes the record unreadable, as
  // for every other member.
  const std::pair<const char*, int> faceCases[] = {{"-5", -1}, {"2147483647", -1}, {"47", 47}, {"0", 0}};
  for (const auto& [text, expected] : faceCases) {
    DashModeProgress hostile;
    const std::string tile = std::string("<DashModeProgress><TilesInfo><TileSerializationInfo><Value>3</Value><Face>") + text +
                             "</Face></TileSerializationInfo></TilesInfo></DashModeProgress>";
    ASSERT_TRUE(ProgressController::FromXml(tile, hostile)) << text;
    ASSERT_EQ(hostile.TilesInfo.size(), 1u);
    EXPECT_EQ(hostile.TilesInfo[0].Face, expected) << text;
  }
  platform::log::LogCapture log;
  DashModeProgress unreadable;
  EXPECT_FALSE(ProgressController::FromXml(
      "<DashModeProgress><TilesInfo><TileSerializationInfo><Face>blue</Face></TileSerializationInfo></TilesInfo></DashModeProgress>",
      unreadable));
}

TEST(SaveXmlNumbers, FloatsAreShortestRoundTripTextWithSpecialValues) {
  struct Case {
    float value;
    const char* text;
  };
  // The texts are the fewest digits that read back as the same float. A third needs eight of them,
  // while the smallest positive float needs one, hence 1e-45 for 1.4e-45. 16777217 is 2^24 + 1,
  // which a float cannot hold, so it is already 16777216 before it is formatted.
  const Case cases[] = {
      {0.0f, "0"},       {-0.0f, "-0"},          {1.0f, "1"},
      {0.1f, "0.1"},     {-2.5f, "-2.5"},        {1.0f / 3.0f, "0.33333334"},
      {100000.0f, "100000"}, {16777217.0f, "16777216"}, {1e-5f, "1e-05"},
      {3.4028235e38f, "3.4028235e+38"}, {1.4e-45f, "1e-45"}, {INFINITY, "INF"},
      {-INFINITY, "-INF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SaveXml::FormatFloat(c.value), c.text);
    const std::optional<float> back = SaveXml::ParseFloat(c.text);
    ASSERT_TRUE(back);
    // The sign of zero counts here, so "-0" must not be read as plain 0.
    EXPECT_TRUE(SameFloat(*back, c.value));
  }
  EXPECT_EQ(SaveXml::FormatFloat(NAN), "NaN");
  ASSERT_TRUE(SaveXml::ParseFloat("NaN"));
  // NaN is not equal to itself, so EXPECT_EQ could not be used.
  EXPECT_TRUE(std::isnan(*SaveXml::ParseFloat("NaN")));

  // Surrounding XML white space and a leading plus sign are allowed; nothing else.
  EXPECT_EQ(SaveXml::ParseFloat(" \n 2.5\t"), 2.5f);
  EXPECT_EQ(SaveXml::ParseFloat("+7"), 7.0f);
  EXPECT_EQ(SaveXml::ParseFloat("1E+2"), 100.0f);
  // The infinity and NaN names are case sensitive: "INF" and "NaN" are read above, "inf" and "nan"
  // are not. "+-1" makes sure that dropping a leading plus does not leave a second sign to be
  // accepted, and "1,5" that a decimal comma is no number.
  for (const char* bad : {"", " ", "1,5", "1.5x", "inf", "nan", "0x10", "+-1", "--1", "1 2"}) {
    EXPECT_EQ(SaveXml::ParseFloat(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(SaveXml::ParseInt("+12"), 12);
  // 2147483648 is one more than the largest int and must be refused, not wrapped to a negative
  // number.
  for (const char* bad : {"", "1.0", "12a", "2147483648", "+-3"}) {
    EXPECT_EQ(SaveXml::ParseInt(bad), std::nullopt) << bad;
  }
}

TEST(ProgressFile, ScoresAsHighAsTheGameReachesReadBack) {
  // A long endless game passes a billion points (a kill soak reached 1,004,974,220): such a
  // score must not make the whole progress unreadable.
  for (const int score : {1'004'974'220, std::numeric_limits<int>::max()}) {
    const std::string text = "<ProgressController><ModsTitleSave><BaseTitleModeInfo><FileName>DashMode</FileName><BestScore>" +
                             std::to_string(score) + "</BestScore></BaseTitleModeInfo></ModsTitleSave></ProgressController>";
    std::optional<ProgressController> read = ProgressController::FromXml(text);
    ASSERT_TRUE(read) << score;
    ASSERT_EQ(read->ModsTitleSave.size(), 1u);
    EXPECT_EQ(read->ModsTitleSave[0]->BestScore, score);
    DashModeProgress record;
    ASSERT_TRUE(ProgressController::FromXml("<DashModeProgress><Score>" + std::to_string(score) + "</Score><BestScore>" +
                                                std::to_string(score) + "</BestScore><HighestScore>" + std::to_string(score) +
                                                "</HighestScore></DashModeProgress>",
                                            record))
        << score;
    EXPECT_EQ(record.Score, score);
    EXPECT_EQ(record.BestScore, score);
  }
}

TEST(ProgressFile, ReadingSkipsBomUnknownElementsAndKeepsDefaultsForMissingOnes) {
  // Several liberties in one text: the type attribute uses the prefix i, Stars comes before
  // FileName and has spaces around its number, and unknown elements stand at three depths.
  const std::string text =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<ProgressController xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
      "  <Comment>written by a newer version</Comment>\n"
      "  <ModsTitleSave>\n"
      "    <SomethingElse><FileName>not a title</FileName></SomethingElse>\n"
      "    <BaseTitleModeInfo i:type=\"OriginsTitleModeInfo\">\n"
      "      <Unknown><Deeper>1</Deeper></Unknown>\n"
      "      <Stars> 3 </Stars>\n"
      "      <FileName>Chrono_1</FileName>\n"
      "    </BaseTitleModeInfo>\n"
      "    <!-- a comment -->\n"
      "    <BaseTitleModeInfo><FileName><![CDATA[a<b]]></FileName><BestScore>9</BestScore></BaseTitleModeInfo>\n"
      "  </ModsTitleSave>\n"
      "</ProgressController>\n";
  std::optional<ProgressController> read = ProgressController::FromXml(text);
  ASSERT_TRUE(read);
  // The list has three child elements, but SomethingElse is skipped along with the FileName inside
  // it.
  ASSERT_EQ(read->ModsTitleSave.size(), 2u);
  const auto* origins = dynamic_cast<const OriginsTitleModeInfo*>(read->ModsTitleSave[0].get());
  ASSERT_NE(origins, nullptr);
  EXPECT_EQ(origins->FileName, "Chrono_1");
  EXPECT_EQ(origins->Stars, 3);
  EXPECT_EQ(origins->ModeType, std::nullopt);
  EXPECT_EQ(origins->BestScore, 0);
  EXPECT_FALSE(origins->HasActualSave);
  // CDATA content is taken literally, so the < needs no escape.
  EXPECT_EQ(read->ModsTitleSave[1]->FileName, "a<b");
  EXPECT_EQ(read->ModsTitleSave[1]->BestScore, 9);
  EXPECT_EQ(read->LastPlayed, nullptr);

  // A record file with a signature, extra members and only some of its own.
  RelaxationModeProgress relaxation;
  ASSERT_TRUE(ProgressController::FromXml(
      "\xEF\xBB\xBF<RelaxationModeProgress><Level>4</Level><Future>x</Future>"
      "<TilesInfo><TileSerializationInfo><Type>SpecialWild</Type><Color>red</Color></TileSerializationInfo>"
      "</TilesInfo></RelaxationModeProgress>",
      relaxation));
  EXPECT_EQ(relaxation.Level, 4);
  // The text has no Season, so the default stays.
  EXPECT_EQ(relaxation.Season, 1);
  ASSERT_EQ(relaxation.TilesInfo.size(), 1u);
  EXPECT_EQ(relaxation.TilesInfo[0].Type, TileType::SpecialWild);
  // A tile that gives only its type is still a tile; its position stays at the origin.
  EXPECT_EQ(relaxation.TilesInfo[0].Position, glm::vec3(0.0f));
}

TEST(ProgressFile, UnreadableTextsAreLoggedAndGiveNothing) {
  struct Case {
    const char* name;
    std::string text;
  };
  // One bad value anywhere, in the list or in LastPlayed, costs the whole store; no half-read
  // store is returned. 99999999999 does not fit an int, and "yes" is not a boolean.
  const Case progressCases[] = {
      {"not XML", "this is not a save"},
      {"truncated", Golden("progress_titles.xml").substr(0, 300)},
      {"other root", "<BasicModeProgress />"},
      {"bad boolean", "<ProgressController><ModsTitleSave><BaseTitleModeInfo><HasActualSave>yes</HasActualSave>"
                      "</BaseTitleModeInfo></ModsTitleSave></ProgressController>"},
      {"bad integer", "<ProgressController><LastPlayed><BestScore>99999999999</BestScore></LastPlayed>"
                      "</ProgressController>"},
  };
  for (const Case& c : progressCases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop, so that each case has to log its own error.
    platform::log::LogCapture log;
    EXPECT_EQ(ProgressController::FromXml(c.text), std::nullopt);
    EXPECT_TRUE(log.Contains(Level::Error, "The progress cannot be read"));
  }

  // All of these are read into a DashModeProgress, which is why a well-formed record of another
  // kind is refused as well. 1e30 is finite and parses, but lies far beyond the coordinates of
  // about 10000 that BasicRecord gets accepted.
  const Case recordCases[] = {
      {"record of another kind", Golden("RelaxationModeProgress.xml")},
      {"unknown tile type", "<DashModeProgress><TilesInfo><TileSerializationInfo><Type>Bomb</Type>"
                            "</TileSerializationInfo></TilesInfo></DashModeProgress>"},
      {"bad float", "<DashModeProgress><GemSubModeTime>1,5</GemSubModeTime></DashModeProgress>"},
      {"element inside a value", "<DashModeProgress><Level><b>1</b></Level></DashModeProgress>"},
      // Numbers the game cannot use make the whole record unreadable, and the game starts anew:
      // non-finite ones never let the board settle, ones at the integer limit overflow later.
      {"NaN position", "<DashModeProgress><TilesInfo><TileSerializationInfo><Position><x>NaN</x></Position>"
                       "</TileSerializationInfo></TilesInfo></DashModeProgress>"},
      {"position far off the board", "<DashModeProgress><TilesInfo><TileSerializationInfo><Position><y>1e30</y>"
                                     "</Position></TileSerializationInfo></TilesInfo></DashModeProgress>"},
      {"infinite time left", "<DashModeProgress><TilesInfo><TileSerializationInfo><TimeLeft>INF</TimeLeft>"
                             "</TileSerializationInfo></TilesInfo></DashModeProgress>"},
      {"infinite rotation", "<DashModeProgress><CurrentRotation>INF</CurrentRotation></DashModeProgress>"},
      {"infinite clock", "<DashModeProgress><TimerSinceStart>-INF</TimerSinceStart></DashModeProgress>"},
      {"NaN gem bonus", "<DashModeProgress><GemSubModeTime>NaN</GemSubModeTime></DashModeProgress>"},
      {"chain at the integer limit", "<DashModeProgress><SpeedBonusCounter>2147483647</SpeedBonusCounter></DashModeProgress>"},
      {"chain total at the lower limit",
       "<DashModeProgress><TotalSpeedBonusChain>-2147483648</TotalSpeedBonusChain></DashModeProgress>"},
      {"special tiles at the limit", "<DashModeProgress><SpecialTilesEarned>2147483647</SpecialTilesEarned></DashModeProgress>"},
      {"level at the limit", "<DashModeProgress><Level>2147483647</Level></DashModeProgress>"},
      {"negative score", "<DashModeProgress><Score>-5</Score></DashModeProgress>"},
      {"more tiles than a board holds", [] {
         std::string text = "<DashModeProgress><TilesInfo>";
         // Counting from 0 up to and including 2000 makes 2001 tiles. Empty tile elements are
         // readable in themselves, so their number is the only thing wrong with this text.
         for (int i = 0; i <= 2000; ++i) text += "<TileSerializationInfo />";
         return text + "</TilesInfo></DashModeProgress>";
       }()},
  };
  for (const Case& c : recordCases) {
    SCOPED_TRACE(c.name);
    platform::log::LogCapture log;
    DashModeProgress record;
    EXPECT_FALSE(ProgressController::FromXml(c.text, record));
    EXPECT_TRUE(log.Contains(Level::Error, "cannot be read as DashModeProgress"));
  }
}

}  // namespace
}  // namespace Velonti::Mosaro
