/*
 * Builds boards from level XML or from saved records and checks where the tiles stand, what they
 * show, and which tiles the pools keep. Level text goes through the XML parser into a
 * TilesBuilder, which makes pooled tiles under one root object and returns a group that the
 * fixture keeps until teardown. The styles, the root and the world's object pools are shared by
 * all builds within a test, so a later board can be served by tiles an earlier one gave back. The
 * last tests follow the choice of faces from the style's suits through a deal, a save, a restore
 * and a single tile made again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "board/GemTileInfo.h"
#include "board/TileColoredStyle.h"
#include "board/TileImagedStyle.h"
#include "board/TileTemplates.h"
#include "board/TilesBuilder.h"
#include "board/TimeTile.h"
#include "board/TimeTileInfo.h"
#include "board/WildTileInfo.h"
#include "board/Xml/LevelInfoParser.h"
#include "core/ObjectPooler.h"
#include "support/EngineFixture.h"

namespace {

using namespace Velonti::Mosaro;

// Holds the style objects, the root and the boards for one test. A test changes the styles before
// it builds, since the builder is handed the style set at construction.
class TilesBuilderTest : public testsupport::EngineTest {
 protected:
  // The templates are registered before anything is built. The root stands away from the origin at
  // (2, 1, 3), so that a mix-up of local and world coordinates shows up as a wrong position.
  TilesBuilderTest() {
    RegisterTileTemplates(Engine().Content());
    styles.MainStyle.Set(&main);
    styles.SpecialTimeTileInfo.Set(&time);
    styles.SpecialWildTileInfo.Set(&wild);
    styles.SpecialGemTileInfo.Set(&gem);
    root.SetLocalPosition({2, 1, 3});
  }
  // Also reaches boards a test has already destroyed but left in the list, so Destroy gets a
  // second call on those.
  ~TilesBuilderTest() override {
    for (auto& board : boards) board->Destroy();
  }

  // Wraps one level in the catalogue's root element and returns a copy of it. The at(0) throws if
  // the parser yields no level.
  static Xml::Level Parse(const std::string& levelXml) {
    auto catalogue = Xml::LevelInfoParser::ParseLevelsInfo("<LevelsInfo>" + levelXml + "</LevelsInfo>");
    return catalogue.Levels.at(0);
  }
  // The new board joins the list only after BuildLevel has returned, so a build that throws adds
  // nothing. The builder itself ends with this call, while the board lives on in the list.
  TilesGroup& Build(const Xml::Level& level, bool collection = false, float offset = 0.0f,
                    const SavedBoard* saved = nullptr) {
    TilesBuilder builder(root, styles, collection);
    boards.push_back(builder.BuildLevel(offset, &level, saved));
    return *boards.back();
  }
  // Tiles made by the pools that are neither idle nor on a board.
  size_t Stray() {
    // Takes every active object of the pools and subtracts the tiles listed on boards. The numbers
    // are unsigned: if a listed board counted tiles that are no longer active, the result would
    // wrap to a huge number instead of going below zero.
    size_t stray = 0;
    for (const auto& pool : ObjectPooler::Of(World()).objectPools()) {
      for (const auto& o : pool->Pool) {
        if (o && o->ActiveSelf()) ++stray;
      }
    }
    size_t placed = 0;
    for (const auto& b : boards) placed += b->Tiles.size();
    return stray - placed;
  }
  // Keys each tile by its world offset from the root. Two tiles at the same spot would share one
  // entry, and lookups need exactly equal floats, which works for the whole and half steps of the
  // grid.
  std::map<std::tuple<float, float, float>, const Tile*> ByPosition(const TilesGroup& board) const {
    std::map<std::tuple<float, float, float>, const Tile*> out;
    for (const auto& t : board.Tiles) {
      const glm::vec3 p = t->Object().Position() - root.Position();
      out[{p.x, p.y, p.z}] = t.Get();
    }
    return out;
  }

  TileImagedStyle main;
  TimeTileInfo time;
  WildTileInfo wild;
  GemTileInfo gem;
  TileStyleSet styles;
  platform::SceneObject& root = World().CreateObject("TilesRoot");
  // Owns the boards. Each sits behind its own pointer, so a reference returned by Build stays good
  // while the list grows and ends when the list is cleared.
  std::vector<std::unique_ptr<TilesGroup>> boards;
};

TEST_F(TilesBuilderTest, PlacesTilesOnTheUnitGridCentredOnTheRoot) {
  const auto level = Parse(R"(<Levels Id="p"><TileStructure><Layers><Rows>010</Rows><Rows>111</Rows></Layers>
      </TileStructure><TileImages><Tile Count="2" Url="3"/><Tile Count="2" Url="5"/></TileImages></Levels>)");
  TilesGroup& board = Build(level, false, 15.0f);
  ASSERT_EQ(board.Tiles.size(), 4u);
  const auto at = ByPosition(board);
  // Three columns centre on x = 0 and give -1, 0 and 1; two rows centre on z = 0 and give -0.5 and
  // 0.5. The offset of 15 goes into y. The single 1 of row "010" therefore lands at (0, 15, -0.5).
  for (auto cell : {std::tuple{0.0f, 15.0f, -0.5f}, {-1.0f, 15.0f, 0.5f}, {0.0f, 15.0f, 0.5f}, {1.0f, 15.0f, 0.5f}}) {
    EXPECT_TRUE(at.count(cell)) << std::get<0>(cell) << "," << std::get<2>(cell);
  }
  // Building order: layer, row, column.
  EXPECT_FLOAT_EQ(board.Tiles[0]->Object().Position().z - root.Position().z, -0.5f);
  std::map<int, int> faces;
  for (const auto& t : board.Tiles) {
    ++faces[t->Value];
    EXPECT_EQ(t->Object().Parent(), &root);
    EXPECT_EQ(t->Object().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(t->State, TileState::Normal);
    EXPECT_TRUE(t->GetHitVolume()->IsQueryable());
  }
  EXPECT_EQ(faces, (std::map<int, int>{{3, 2}, {5, 2}}));
  EXPECT_FLOAT_EQ(board.InitialRotation, 45.0f);
  EXPECT_FLOAT_EQ(board.CurrentRotation, 45.0f);
  EXPECT_TRUE(board.InteractionBlocked);
}

// The codes swap sides between the two layers, so a tile's quarter tells its face: lower left and
// upper right are "a" with value 3, the other two are "b" with value 5. The build is repeated five
// times so that a lucky deal is unlikely to pass for correct placing.
TEST_F(TilesBuilderTest, StartRotationIsTheLevelsPlus45AndCodesPlaceTheirFaces) {
  const auto level = Parse(R"(<Levels Id="c" Rotation="90"><TileStructure><Layers><Rows>aabb</Rows></Layers>
      <Layers><Rows>bbaa</Rows></Layers></TileStructure>
      <TileImages><Tile Count="4" Url="3" Code="a"/><Tile Count="4" Url="5" Code="b"/></TileImages></Levels>)");
  for (int round = 0; round < 5; ++round) {
    TilesGroup& board = Build(level);
    EXPECT_FLOAT_EQ(board.InitialRotation, 135.0f);
    for (const auto& t : board.Tiles) {
      const glm::vec3 p = t->Object().LocalPosition();
      const bool left = p.x < 0;
      const bool bottom = p.y < 0;
      EXPECT_EQ(t->Value, (left == bottom) ? 3 : 5);
      EXPECT_EQ(t->Code, (left == bottom) ? "a" : "b");
    }
    board.Destroy();
  }
}

// 2147483647 + 45 does not fit in 32 bits, so the sum has to be made in a wider type. The expected
// value is computed in 64 bits and then rounded to float, where 2147483692 becomes 2147483648; a
// wrapped sum would come out negative and fail clearly.
TEST_F(TilesBuilderTest, ExtremeRotationsOfACatalogueDoNotOverflow) {
  for (const char* rotation : {"2147483647", "-2147483648"}) {
    const auto level = Parse(std::string(R"(<Levels Id="r" Rotation=")") + rotation +
                             R"("><TileStructure><Layers><Rows>11</Rows></Layers></TileStructure>
        <TileImages><Tile Count="2" Url="3"/></TileImages></Levels>)");
    TilesGroup& board = Build(level);
    EXPECT_FLOAT_EQ(board.InitialRotation, static_cast<float>(std::stoll(rotation) + 45)) << rotation;
  }
}

// The same level is built twice. In collection mode the "TimeTile-0" entry gives time tiles with
// the time style, and its 30000 becomes a bonus of 30. Otherwise the entry still fills its two
// cells, as simple tiles of value 0, so the board stays complete.
TEST_F(TilesBuilderTest, TimeTilesOnlyInTheCollectionMode) {
  const auto level = Parse(R"(<Levels Id="t"><TileStructure><Layers><Rows>1111</Rows></Layers></TileStructure>
      <TileImages><Tile Count="2" Url="TimeTile-0" Time="30000"/><Tile Count="2" Url="7"/></TileImages></Levels>)");
  TilesGroup& collection = Build(level, true);
  int timeTiles = 0;
  for (const auto& t : collection.Tiles) {
    if (auto* tt = dynamic_cast<const TimeTile*>(t.Get())) {
      ++timeTiles;
      EXPECT_FLOAT_EQ(tt->GetTimeBonus(), 30.0f);
      EXPECT_EQ(tt->Value, 0);
      EXPECT_EQ(tt->Style.Get(), &time);
    }
  }
  EXPECT_EQ(timeTiles, 2);
  TilesGroup& other = Build(level, false);
  std::map<int, int> faces;
  for (const auto& t : other.Tiles) {
    EXPECT_EQ(t->Type(), TileType::Simple);
    ++faces[t->Value];
  }
  EXPECT_EQ(faces, (std::map<int, int>{{0, 2}, {7, 2}}));
}

TEST_F(TilesBuilderTest, BrokenLevelsFailWithTheirIdAndLeaveNoTilesBehind) {
  struct Case {
    const char* xml;
    const char* message;
  };
  // Each message is compared in full, so a change of wording in the builder or parser has to be
  // made here too. Rows, layers and tile entries are counted from 1 in the messages. The "sum"
  // case has an entry of exactly 2000, which is only too many together with the 2 of the next
  // entry.
  const Case cases[] = {
      {R"(<Levels Id="short"><TileStructure X="3"><Layers><Rows>11</Rows></Layers></TileStructure>
          <TileImages><Tile Count="2" Url="1"/></TileImages></Levels>)",
       "Level 'short': row 1 of layer 1 is \"11\", shorter than 3 characters"},
      {R"(<Levels Id="rows"><TileStructure Y="2"><Layers><Rows>11</Rows></Layers></TileStructure>
          <TileImages><Tile Count="2" Url="1"/></TileImages></Levels>)",
       "Level 'rows': layer 1 has 1 rows, 2 are needed"},
      {R"(<Levels Id="none"><TileStructure/><TileImages><Tile Count="2" Url="1"/></TileImages></Levels>)",
       "Level 'none': the layout has no layers"},
      {R"(<Levels Id="x"><TileStructure X="three"><Layers><Rows>11</Rows></Layers></TileStructure>
          <TileImages><Tile Count="2" Url="1"/></TileImages></Levels>)",
       "Level 'x': the column count X 'three' is not a whole number"},
      {R"(<Levels Id="many"><TileStructure><Layers><Rows>1111</Rows></Layers></TileStructure>
          <TileImages><Tile Count="2" Url="1"/></TileImages></Levels>)",
       "Level 'many': the layout has 4 coded cells but the tile entries give only 2 tiles"},
      {R"(<Levels Id="zero"><TileStructure><Layers><Rows>11</Rows></Layers></TileStructure>
          <TileImages><Tile Count="2" Url="1"/><Tile Count="0" Url="2"/></TileImages></Levels>)",
       "Level 'zero': tile entry 2 (url '2') has the count 0"},
      // A tiny file must not ask for a board the game cannot hold.
      {R"(<Levels Id="huge"><TileStructure><Layers><Rows>11</Rows></Layers></TileStructure>
          <TileImages><Tile Count="100000" Url="1"/></TileImages></Levels>)",
       "Level 'huge': the tile entries ask for more than 2000 tiles, the most a board can hold"},
      {R"(<Levels Id="sum"><TileStructure><Layers><Rows>11</Rows></Layers></TileStructure>
          <TileImages><Tile Count="2000" Url="1"/><Tile Count="2" Url="2"/></TileImages></Levels>)",
       "Level 'sum': the tile entries ask for more than 2000 tiles, the most a board can hold"},
  };
  for (const Case& c : cases) {
    // Parsing is inside the try as well, so an error may come from either step as long as it is a
    // LevelBuildError. Another exception type would end the test.
    try {
      Build(Parse(c.xml));
      ADD_FAILURE() << "built " << c.message;
    } catch (const LevelBuildError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    // Checked after every case, because tiles may already have been taken from a pool when a build
    // fails, and one case's leftovers would otherwise be blamed on a later one.
    EXPECT_EQ(Stray(), 0u) << c.message;
  }
  EXPECT_TRUE(boards.empty());
}

// Four tiles for two cells is accepted with a log message, unlike too few tiles, which fails the
// build. The two spare tiles must be inactive again, or Stray would return 2.
TEST_F(TilesBuilderTest, LeftOverTilesGoBackToThePool) {
  const auto level = Parse(R"(<Levels Id="few"><TileStructure><Layers><Rows>0110</Rows></Layers></TileStructure>
      <TileImages><Tile Count="4" Url="1"/></TileImages></Levels>)");
  TilesGroup& board = Build(level);
  EXPECT_EQ(board.Tiles.size(), 2u);
  EXPECT_EQ(Stray(), 0u);
  EXPECT_TRUE(log.Contains("Level 'few': 2 tiles were left over by the layout"));
}

TEST_F(TilesBuilderTest, PooledTilesLineUpWithTheirNewBoard) {
  // The first board stands turned by 45 degrees when its tiles go back to the pool; they then
  // serve a board that is not turned, and must not bring the old turn along (the free-tile rule
  // measures along each tile's own axes).
  const auto row = Parse(R"(<Levels Id="row"><TileStructure><Layers><Rows>111</Rows></Layers></TileStructure>
      <TileImages><Tile Count="3" Url="1"/></TileImages></Levels>)");
  TilesGroup& first = Build(row);
  root.SetLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
  // The tiles go back while the root is still turned, which is what could leave the turn on them.
  // Clearing the list then frees the group, so the reference to it must not be used below.
  first.Destroy();
  boards.clear();
  root.SetLocalRotation(glm::quat(1, 0, 0, 0));
  TilesGroup& board = Build(row);
  ASSERT_EQ(board.Tiles.size(), 3u);
  for (const auto& t : board.Tiles) {
    EXPECT_NEAR(glm::angle(t->Object().LocalRotation()), 0.0f, 1e-4f);
  }
  // An end tile has a neighbour on one side only and is free; the middle one has neighbours on
  // both sides.
  EXPECT_FALSE(board.Tiles[0]->IsBlocked());
  EXPECT_TRUE(board.Tiles[1]->IsBlocked()) << "the middle of a row of three";
}

TEST_F(TilesBuilderTest, ASavedBoardComesBackWhereItStoodWithoutShuffling) {
  const std::vector<TileSerializationInfo> tiles = {
      {TileType::Simple, {2.5f, 1.0f, 3.5f}, 4, 0.0f, 0},
      {TileType::SpecialTime, {1.5f, 1.0f, 3.5f}, 101, 12.5f, 0},
      {TileType::Simple, {2.5f, 2.0f, 3.5f}, 4, 0.0f, 0},
  };
  const SavedBoard saved{tiles, 45.0f, 135.0f};
  // The level passed in is empty, so tiles, values and rotations can only come from the record.
  // Collection mode is on for the saved time tile.
  TilesGroup& board = Build(Xml::Level(), true, 15.0f, &saved);
  ASSERT_EQ(board.Tiles.size(), 3u);
  EXPECT_FLOAT_EQ(board.InitialRotation, 45.0f);
  EXPECT_FLOAT_EQ(board.CurrentRotation, 135.0f);
  EXPECT_NEAR(glm::degrees(glm::angle(root.LocalRotation())), 135.0f, 1e-3f);
  for (size_t i = 0; i < 3; ++i) {
    const auto& s = saved.Tiles[i];
    // Saved positions are world positions without the height offset. They must hold although the
    // root is turned to 135 degrees: the first tile, saved at (2.5, 1, 3.5), has to stand at (2.5,
    // 16, 3.5).
    const glm::vec3 p = board.Tiles[i]->Object().Position();
    EXPECT_NEAR(p.x, s.Position.x, 1e-4f);
    EXPECT_NEAR(p.y, s.Position.y + 15.0f, 1e-4f);
    EXPECT_NEAR(p.z, s.Position.z, 1e-4f);
    EXPECT_EQ(board.Tiles[i]->Value, s.Value);
    EXPECT_EQ(board.Tiles[i]->Type(), s.Type);
    EXPECT_TRUE(board.Tiles[i]->Code.empty());
  }
  // The cast to a reference throws if the tile is not a time tile, so the kind is checked along
  // with the time left.
  EXPECT_FLOAT_EQ(dynamic_cast<const TimeTile&>(*board.Tiles[1]).GetTimeBonus(), 12.5f);
  // Saved again, the records are the same.
  for (size_t i = 0; i < 3; ++i) {
    auto again = TileSerializationInfo::FromTile(*board.Tiles[i]);
    again.Position.y -= 15.0f;
    EXPECT_NEAR(again.Position.x, saved.Tiles[i].Position.x, 1e-4f);
    EXPECT_EQ(again.TimeLeft, saved.Tiles[i].TimeLeft);
  }
}

TEST_F(TilesBuilderTest, PreparedMaterialsAreHandedToEachFace) {
  // A colour style on a one-slot template: the prepared list holds one material per colour.
  TileColoredStyle colours;
  colours.templatePath = "Tiles/TileColored";
  colours.Colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  styles.MainStyle.Set(&colours);
  ReservedMaterialsMap prepared;
  // The list is filed under the style's key, the same key the checks below use to find it again.
  prepared[StyleKey(colours)] = colours.GetStyleMaterials(World());
  ASSERT_EQ(prepared[StyleKey(colours)].size(), 3u);
  // The values 0 and 2 leave out the middle colour. Materials picked by the order of the entries
  // would give the second entry material 1 and fail, while picking by value gives material 2.
  const auto level = Parse(R"(<Levels Id="m"><TileStructure><Layers><Rows>1111</Rows></Layers></TileStructure>
      <TileImages><Tile Count="2" Url="0"/><Tile Count="2" Url="2"/></TileImages></Levels>)");
  TilesBuilder builder(root, styles, prepared, false);
  boards.push_back(builder.BuildLevel(0.0f, &level, nullptr));
  for (const auto& t : boards.back()->Tiles) {
    EXPECT_EQ(t->InitMaterial, prepared[StyleKey(colours)][static_cast<size_t>(t->Value)]);
    ASSERT_EQ(t->InitMaterials.size(), 1u);
    EXPECT_EQ(t->CachedRender()->SharedMaterials()[0], t->InitMaterial);
  }
}

TEST_F(TilesBuilderTest, AnAtlasInSuitsDressesTheKindsFromEverySuitAndASavedBoardKeepsItsFaces) {
  // Four kinds an author took from one suit, and the collection's time tiles.
  main.faceSuits = {4, 12};
  // Four suits of twelve symbols make 48 faces, and a face's suit is the face divided by 12. The
  // values 36 to 39 all fall in suit 3, so without a change of faces the board would show a single
  // suit.
  main.tileTexture.Set(std::make_shared<platform::Texture>("atlas", 1024, 896));
  ReservedMaterialsMap prepared;
  prepared[StyleKey(main)] = main.GetStyleMaterials(World());
  prepared[StyleKey(time)] = time.GetStyleMaterials(World());
  const auto level = Parse(R"(<Levels Id="s"><TileStructure><Layers><Rows>1111111111</Rows></Layers></TileStructure>
      <TileImages><Tile Count="2" Url="36"/><Tile Count="2" Url="37"/><Tile Count="2" Url="38"/><Tile Count="2" Url="39"/>
      <Tile Count="2" Url="TimeTile-0" Time="5000"/></TileImages></Levels>)");
  TilesBuilder builder(root, styles, prepared, true);
  boards.push_back(builder.BuildLevel(0.0f, &level, nullptr));
  const TilesGroup& board = *boards.back();
  ASSERT_EQ(board.Tiles.size(), 10u);
  const auto& faces = prepared[StyleKey(main)];
  std::map<int32_t, int> perValue;
  std::map<int32_t, int32_t> shown;
  std::set<int> suits;
  for (const auto& t : board.Tiles) {
    if (t->Type() == TileType::SpecialTime) {
      EXPECT_EQ(t->Value, 0);
      continue;
    }
    // The tiles keep the level's values (matching and scoring go by them); only the face changes.
    ++perValue[t->Value];
    const int32_t face = board.Faces.Of(t->Value);
    shown[t->Value] = face;
    suits.insert(face / 12);
    // The material is looked up by the face and not by the value, which ties the board's mapping
    // to what is really drawn.
    EXPECT_EQ(t->InitMaterial, faces[static_cast<size_t>(face)]) << "value " << t->Value;
  }
  EXPECT_EQ(perValue, (std::map<int32_t, int>{{36, 2}, {37, 2}, {38, 2}, {39, 2}}));
  EXPECT_EQ(suits.size(), 4u) << "the four kinds should show four suits";

  // Every deal of the level shows the same faces.
  TilesBuilder again(root, styles, prepared, true);
  boards.push_back(again.BuildLevel(0.0f, &level, nullptr));
  for (int32_t value : {36, 37, 38, 39}) EXPECT_EQ(boards.back()->Faces.Of(value), shown[value]);

  // Saved (the face beside the value) and continued, with a pair gone: every tile shows the face
  // it showed, and a tile made again later for the board (an undo) too.
  std::vector<TileSerializationInfo> saved;
  // The first two tiles are dropped, so tile i of the restored board matches tile i + 2 of the
  // dealt one. FromTile sees only the tile, so the face is added from the board's mapping, and
  // only for simple tiles, as a time tile's value 0 is not a kind of the level.
  for (size_t i = 2; i < board.Tiles.size(); ++i) {
    TileSerializationInfo info = TileSerializationInfo::FromTile(*board.Tiles[i]);
    if (info.Type == TileType::Simple) info.Face = board.Faces.Stored(info.Value);
    saved.push_back(info);
  }
  const SavedBoard record{saved, board.InitialRotation, board.CurrentRotation};
  TilesBuilder restorer(root, styles, prepared, true);
  // No level is given: the record alone has to be enough to restore the board.
  boards.push_back(restorer.BuildLevel(0.0f, nullptr, &record));
  const TilesGroup& restored = *boards.back();
  ASSERT_EQ(restored.Tiles.size(), saved.size());
  for (size_t i = 0; i < saved.size(); ++i) {
    EXPECT_EQ(restored.Tiles[i]->Value, board.Tiles[i + 2]->Value);
    EXPECT_EQ(restored.Tiles[i]->InitMaterial, board.Tiles[i + 2]->InitMaterial);
  }
  const int32_t gone = board.Tiles[0]->Value;
  TilesBuilder undo(root, styles, prepared, false);
  // A separate builder gets the restored board's mapping by assignment before it makes the tile.
  // The order matters, as the material is chosen during creation.
  undo.Faces = restored.Faces;
  Tile& back = undo.CreateTileByType(gone, TileType::Simple);
  EXPECT_EQ(back.InitMaterial, faces[static_cast<size_t>(shown[gone])]);
  // This tile belongs to no board, so the fixture's teardown would not reach it and it is handed
  // back here.
  ObjectPooler::Of(World()).ReleaseObject(back.Style->Template(), back.Object());

  // A save of an older game, without faces, shows every value's own face.
  std::vector<TileSerializationInfo> older = saved;
  // A face of -1 stands for "none recorded", and the value then serves as the face: value 36 shows
  // face 36.
  for (auto& info : older) info.Face = -1;
  const SavedBoard olderRecord{older, 45.0f, 45.0f};
  TilesBuilder oldRestorer(root, styles, prepared, true);
  boards.push_back(oldRestorer.BuildLevel(0.0f, nullptr, &olderRecord));
  for (const auto& t : boards.back()->Tiles) {
    if (t->Type() == TileType::Simple) {
      EXPECT_EQ(t->InitMaterial, faces[static_cast<size_t>(t->Value)]);
    }
  }
}

// Anything but two usable whole numbers must leave the default FaceSuits and not throw. A single
// suit is refused as well, though 1 x 48 gives as many faces as 4 x 12, and 100000 x 100000 would
// overflow a 32-bit product.
TEST_F(TilesBuilderTest, FaceSuitsAreReadFromTheStyleAndIgnoredWhenTheyCannotBe) {
  const std::pair<const char*, FaceSuits> cases[] = {
      {R"({"faceSuits": {"suits": 4, "symbols": 12}})", {4, 12}},
      {R"({})", {}},
      {R"({"faceSuits": null})", {}},
      {R"({"faceSuits": "4x12"})", {}},
      {R"({"faceSuits": {"suits": 1, "symbols": 48}})", {}},
      {R"({"faceSuits": {"suits": 4}})", {}},
      {R"({"faceSuits": {"suits": -4, "symbols": 12}})", {}},
      {R"({"faceSuits": {"suits": 100000, "symbols": 100000}})", {}},
      {R"({"faceSuits": {"suits": "4", "symbols": 12.5}})", {}},
  };
  for (const auto& [json, expected] : cases) {
    TileImagedStyle style;
    style.Read(nlohmann::json::parse(json));
    EXPECT_EQ(style.faceSuits.suits, expected.suits) << json;
    EXPECT_EQ(style.faceSuits.symbols, expected.symbols) << json;
  }
  // An atlas that cannot hold the faces its suits name shows the level's faces as they are.
  main.faceSuits = {8, 12};
  const auto level = Parse(R"(<Levels Id="w"><TileStructure><Layers><Rows>1111</Rows></Layers></TileStructure>
      <TileImages><Tile Count="2" Url="36"/><Tile Count="2" Url="37"/></TileImages></Levels>)");
  std::set<int32_t> values;
  // Build returns a reference to a board the fixture owns, so looping over its tiles directly is
  // sound.
  for (const auto& t : Build(level).Tiles) values.insert(t->Value);
  EXPECT_EQ(values, (std::set<int32_t>{36, 37}));
}

}  // namespace
