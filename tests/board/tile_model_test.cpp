// The tile: hover, press and highlight rules, emission on the tile's own material copies, colour
// and atlas faces applied in place, the explosion and its return to the pool, tiles without
// their parts, and the matched-pair record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GemReplacementTile.h"
#include "board/TileColored.h"
#include "board/TileColoredStyle.h"
#include "board/TilesMatchInfo.h"
#include "BoardFixture.h"

namespace Velonti::Mosaro {
namespace {

using platform::PointerEventData;
using platform::log::Level;

// Tiles are made through the board fixture, stepped frame by frame and driven by direct calls,
// such as pointer events, Select or Explode. Record turns what a tile raises into text in events,
// so a test can compare whole sequences, while the materials show the visible side:
// SharedMaterials for the prepared ones and Materials for the tile's own. Most tests step once
// after making a tile, so that its first frame is over before they act.
class TileModelTest : public testsupport::BoardTest {
 protected:
  // The recording handlers go before the record does (the engine outlives it).
  ~TileModelTest() override {
    // A handle is empty once its tile is gone, so tiles destroyed during the test are skipped. For
    // the others the handlers must go now: they hold this, and events is destroyed before the base
    // class that takes the engine down.
    for (auto& tile : recorded) {
      if (tile) tile->ClearAllEvents();
    }
  }

  // Records a tile's events as text.
  void Record(Tile& tile) {
    // Kept as a handle, not a pointer, because the tile may be destroyed before the fixture is.
    recorded.emplace_back(&tile);
    tile.OnHighlight.Subscribe([this](Tile&, bool on) { events.push_back(on ? "highlight:on" : "highlight:off"); });
    tile.OnTilePressed.Subscribe([this](Tile&) { events.push_back("pressed"); });
    tile.OnDisappear.Subscribe([this](Tile&) { events.push_back("disappear"); });
    tile.OnRemovedEvent.Subscribe([this](Tile&) { events.push_back("removed"); });
  }
  // The default of -99 is no emission used here, so a material that never got a _Bloom value
  // cannot pass for an unlit one.
  static float Bloom(Tile& tile, size_t slot) {
    return tile.CachedRender()->Materials()[slot]->GetFloat("_Bloom", -99.0f);
  }

  // In the order raised, for all recorded tiles together; the text does not say which tile it came
  // from.
  std::vector<std::string> events;
  std::vector<platform::Handle<Tile>> recorded;
};

// ---------------------------------------------------------------------------------------------
// Pointer rules.

struct HoverCase {
  // Set directly on the tile before the pointer calls, without going through Select or Explode.
  TileState state;
  std::vector<std::string> events;  // after enter, exit, down
};

// Hover acts only in the Normal state, while a press is ignored only in Highlighted. So a Selected
// tile still reports a press, but its emission is not replaced by the hover value.
TEST_F(TileModelTest, HoverAndPressDependOnTheState) {
  const std::vector<HoverCase> cases = {
      {TileState::Normal, {"highlight:on", "highlight:off", "pressed"}},
      {TileState::Selected, {"pressed"}},
      {TileState::Destroying, {"pressed"}},  // cannot happen in play: its hit volume is off
      {TileState::Highlighted, {}},
  };
  Tile& tile = MakeTile({0, 0, 0, 3});
  Step();
  Record(tile);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    events.clear();
    tile.State = c.state;
    // 0.25 differs from the values tiles set themselves, such as 0.1 for hover and 0.3 for
    // selection, so any write by the hover code shows up.
    tile.SetTargetEmission(0.25f);
    tile.SetCurrentEmission(0.25f);
    tile.OnPointerEnter(PointerEventData{});
    if (c.state != TileState::Normal) {
      EXPECT_FLOAT_EQ(tile.TargetEmission(), 0.25f) << "hover changes nothing";
      EXPECT_FLOAT_EQ(tile.CurrentEmission(), 0.25f);
    } else {
      EXPECT_FLOAT_EQ(tile.CurrentEmission(), 0.1f);
      EXPECT_FLOAT_EQ(Bloom(tile, 1), 0.1f);
    }
    tile.OnPointerExit(PointerEventData{});
    // Releasing the pointer raises no event, which is why the expected lists have no entry for it.
    tile.OnPointerUp(PointerEventData{});
    tile.OnPointerDown(PointerEventData{});
    EXPECT_EQ(tile.State, c.state);
    EXPECT_EQ(events, c.events);
  }
}

TEST_F(TileModelTest, EmissionWritesOwnCopiesAndSetInitMaterialRestoresThePreparedOnes) {
  Tile& tile = MakeTile({0, 0, 0, 7});
  Tile& other = MakeTile({3, 0, 0, 7});
  Step();
  auto* imaged = dynamic_cast<TileImaged*>(&tile);
  ASSERT_NE(imaged, nullptr);
  // The list the tile's faces are taken from, found by the style's key. A face's index is its
  // value, and entry 48 serves as the body.
  const auto& prepared7 = prepared[StyleKey(*mainStyle)];
  platform::Renderer& renderer = *tile.CachedRender();
  ASSERT_EQ(renderer.SharedMaterials().size(), 2u);
  EXPECT_EQ(renderer.SharedMaterials()[0], prepared7[48]) << "body";
  EXPECT_EQ(renderer.SharedMaterials()[1], prepared7[7]) << "face";

  // Selecting lights both slots, and this is the moment when the tile leaves the shared materials
  // for copies of its own.
  tile.Select();
  EXPECT_EQ(tile.State, TileState::Selected);
  EXPECT_FLOAT_EQ(tile.CurrentEmission(), 0.3f);
  EXPECT_FLOAT_EQ(Bloom(tile, 0), 0.3f);
  EXPECT_FLOAT_EQ(Bloom(tile, 1), 0.3f);
  EXPECT_FALSE(prepared7[7]->HasFloat("_Bloom")) << "the shared prepared face stays unlit";
  // The other tile shows the same face 7, so writing to the shared material would have lit it as
  // well.
  EXPECT_FALSE(other.CachedRender()->SharedMaterials()[1]->HasFloat("_Bloom"));
  // The copy keeps the cut of the prepared face; otherwise a selected tile would change its
  // picture.
  EXPECT_EQ(renderer.Materials()[1]->GetTextureOffset("_MainTex"), prepared7[7]->GetTextureOffset("_MainTex"));

  tile.Deselect();
  EXPECT_EQ(tile.State, TileState::Normal);
  EXPECT_FLOAT_EQ(tile.CurrentEmission(), 0.0f);
  // Deselect gives up the copies instead of setting their emission to zero, so the tile uses the
  // shared materials again.
  EXPECT_FALSE(renderer.OwnsMaterials());
  EXPECT_EQ(renderer.SharedMaterials()[1], prepared7[7]);

  // Highlighting records the emission but writes nothing.
  tile.SetHighlight(true);
  EXPECT_EQ(tile.State, TileState::Highlighted);
  EXPECT_FLOAT_EQ(tile.TargetEmission(), -0.5f);
  EXPECT_FALSE(renderer.OwnsMaterials());
  tile.SetHighlight(false);
  EXPECT_EQ(tile.State, TileState::Normal);
  EXPECT_FLOAT_EQ(tile.TargetEmission(), 0.0f);

  // The tutorial's grey goes to every material of the tile only.
  tile.SetMaterialColor(platform::Color(0.5f));
  EXPECT_EQ(renderer.Materials()[0]->GetColor("_Color"), platform::Color(0.5f));
  EXPECT_EQ(renderer.Materials()[1]->GetColor("_Color"), platform::Color(0.5f));
  EXPECT_FALSE(prepared7[7]->HasColor("_Color"));
}

// An id past the end is reduced by the length of the list and logged. With four colours, id 6
// shows colour 2 and id 4 shows colour 0, while id 3 is the last one that is valid without an
// error.
TEST_F(TileModelTest, ColourFaceWrapsAroundTheColourListWithAnError) {
  auto& style = Adopt<TileColoredStyle>("test/colours");
  style.Colors = {platform::Color(1, 0, 0, 1), platform::Color(0, 1, 0, 1), platform::Color(0, 0, 1, 1),
                  platform::Color(1, 1, 0, 1)};
  const platform::ObjectTemplate* colored = style.Template();
  ASSERT_NE(colored, nullptr);
  ObjectPooler::Of(World()).CreatePoolFromTemplate(colored, 1, true, false);

  struct Case {
    int id;
    int shown;
    bool error;
  };
  for (const Case& c : {Case{1, 1, false}, Case{3, 3, false}, Case{6, 2, true}, Case{4, 0, true}}) {
    SCOPED_TRACE(c.id);
    // Needed for the cases without an error: a message left from an earlier round would be found
    // again.
    log.Clear();
    platform::SceneObject& object = *ObjectPooler::Of(World()).GetObjectFromPool(colored);
    object.SetActive(true);
    auto& tile = *object.GetComponent<TileColored>();
    // Init reads the id from the style, so it has to be set before. The style is shared between
    // tiles, and each round overwrites the id of the last.
    style.TargetID = c.id;
    tile.Style = &style;
    tile.Init();
    ASSERT_NE(tile.GetMainMaterial(), nullptr);
    EXPECT_EQ(tile.GetMainMaterial()->GetColor("_Color"), style.Colors[static_cast<size_t>(c.shown)]);
    EXPECT_EQ(tile.CachedRender()->Materials()[0], tile.GetMainMaterial()) << "the face is the renderer's own";
    EXPECT_EQ(log.Contains(Level::Error, "Target color ID greater that Colors count"), c.error);
  }

  // An empty colour list is a configuration error, not a crash.
  style.Colors.clear();
  // Wrapping divides by the length of the list, so a length of zero has to be caught before that
  // step.
  platform::SceneObject& object = *ObjectPooler::Of(World()).GetObjectFromPool(colored);
  object.SetActive(true);
  auto& tile = *object.GetComponent<TileColored>();
  tile.Style = &style;
  tile.Init();
  EXPECT_TRUE(log.Contains(Level::Error, "has no colours"));
}

TEST_F(TileModelTest, InPlaceFacesAreUnlitAgainAfterDeselect) {
  // No prepared materials: the face is cut out of the atlas on the tile's own main material.
  mainStyle->ReplaceUVs = true;
  // Must come before MakeTile: a tile that finds prepared materials takes its face from them
  // instead of cutting it itself.
  prepared.clear();
  Tile& tile = MakeTile({0, 0, 0, 9});
  Step();
  auto& imaged = dynamic_cast<TileImaged&>(tile);
  ASSERT_NE(imaged.GetMainMaterial(), nullptr);
  EXPECT_EQ(imaged.GetMainMaterial()->GetTextureOffset("_MainTex"), TileImagedStyle::AtlasOffset(9));
  EXPECT_EQ(imaged.GetMainMaterial()->GetTextureScale("_MainTex"), TileImagedStyle::AtlasScale());
  EXPECT_NE(imaged.SecondaryMaterial(), nullptr);
  // The cut face is in slot 0 here, whereas a prepared face is in slot 1, so the emission below is
  // read from slot 0.
  EXPECT_EQ(tile.CachedRender()->Materials()[0], imaged.GetMainMaterial());

  tile.Select();
  EXPECT_FLOAT_EQ(Bloom(tile, 0), 0.3f);
  tile.Deselect();
  // Zero, not the -99 default: with no prepared materials to go back to, the value is written back
  // on the same material.
  EXPECT_FLOAT_EQ(Bloom(tile, 0), 0.0f);
  EXPECT_EQ(tile.CachedRender()->Materials()[0], imaged.GetMainMaterial()) << "the face stays where it was cut";
}

// ---------------------------------------------------------------------------------------------
// Explosion and the pool.

TEST_F(TileModelTest, ExplodeHidesTheTileThenTheDestroyAnimationReturnsItToItsPool) {
  Tile& tile = MakeTile({0, 0, 0, 2});
  Step();
  Record(tile);
  tile.Explode(0.5f);
  EXPECT_EQ(tile.State, TileState::Destroying);
  // Raised at once, before the delay has passed, so listeners can treat the tile as gone while it
  // is still to be seen.
  EXPECT_EQ(events, std::vector<std::string>{"disappear"});
  // Switched off immediately, so that no pointer can hit the tile during the delay and the
  // animation.
  EXPECT_FALSE(tile.GetHitVolume()->IsQueryable());
  EXPECT_FLOAT_EQ(tile.TargetEmission(), 0.3f);
  auto& animator = *tile.GetAnimationController();

  Step(20);  // 0.33 s
  EXPECT_TRUE(animator.TriggerHistory().empty());
  // Now 32 frames, about 0.53 s, against a delay of 0.5 s.
  Step(12);  // past the delay
  EXPECT_EQ(animator.TriggerHistory(), std::vector<std::string>{"destroy"});
  EXPECT_EQ(animator.CurrentState(), "Destroy");
  EXPECT_TRUE(tile.Object().ActiveSelf());

  // 25 frames are about 0.42 s, longer than the clip even though it started a moment before this
  // step.
  Step(25);  // the 0.35 s clip ends
  EXPECT_EQ(events, (std::vector<std::string>{"disappear", "removed"}));
  EXPECT_FALSE(tile.Object().ActiveSelf()) << "back in the pool";
  // State and emission are reset on the way back to the pool, so the next user does not get a tile
  // that is still being destroyed.
  EXPECT_EQ(tile.State, TileState::Normal);
  EXPECT_FLOAT_EQ(tile.CurrentEmission(), 0.0f);

  // The pool hands the object out again (after its other idle one), ready for a new life.
  MakeTile({1, 0, 0, 2});
  Tile& again = MakeTile({2, 0, 0, 2});
  ASSERT_EQ(&again, &tile);
  EXPECT_TRUE(again.GetHitVolume()->IsQueryable());
  EXPECT_EQ(again.GetAnimationController()->CurrentState(), "Idle");
}

// The two calls after SilentExplode would normally be heard: a press is reported even while
// Destroying, and Explode raises disappear. The empty list therefore shows that the handlers are
// gone, not that nothing happened.
TEST_F(TileModelTest, SilentExplodeAndClearAllEventsDropEveryHandler) {
  Tile& tile = MakeTile({0, 0, 0, 2});
  Record(tile);
  tile.SilentExplode();
  EXPECT_EQ(tile.State, TileState::Destroying);
  tile.OnPointerDown(PointerEventData{});
  tile.Explode(0.0f);
  EXPECT_TRUE(events.empty());
}

TEST_F(TileModelTest, DestroyingTheObjectRaisesRemoved) {
  Tile& tile = MakeTile({0, 0, 0, 2});
  Record(tile);
  // No step follows: removed is raised within the call itself, and without disappear, since the
  // tile did not explode.
  World().Destroy(tile.Object());
  EXPECT_EQ(events, std::vector<std::string>{"removed"});
}

TEST_F(TileModelTest, ABareTileLogsWhatItLacksAndNeverCrashes) {
  platform::SceneObject& object = World().CreateObject("Bare");
  // Taken now because the object destroys itself later in the test; afterwards only the handle may
  // be used to ask about it.
  const platform::ObjectHandle handle(object);
  // The missing parts are logged when the component is added, before Init or the first frame.
  Tile& tile = object.AddComponent<TileImaged>();
  for (const char* part : {"renderer", "animation controller", "hit volume", "sound source"}) {
    EXPECT_TRUE(log.Contains(Level::Error, std::string("Tile 'Bare' has no ") + part)) << part;
  }
  Record(tile);
  tile.Style = mainStyle;
  tile.Init();
  tile.OnPointerEnter(PointerEventData{});
  tile.Select();
  tile.Deselect();
  tile.SetMaterialColor(platform::Color(0.5f));
  tile.Shake();
  // A tile without a hit volume or animator still has to answer, and the answer is that it is not
  // blocked.
  EXPECT_FALSE(tile.IsBlocked());
  Step();
  tile.Explode(0.0f);
  // The tile is destroyed during these frames, so the reference to it must not be used from here
  // on.
  Step(2);
  // Without a destroy animation the tile is done after the delay; without a pool it goes away.
  EXPECT_EQ(events, (std::vector<std::string>{"highlight:on", "disappear", "removed"}));
  EXPECT_FALSE(handle);
}

TEST_F(TileModelTest, FirstFrameRoutesTheSoundToTheTilesGroup) {
  // The group is added before the first step, since that is when the tile looks it up by name.
  auto& tiles = Engine().Audio().AddGroup("Tiles");
  Tile& tile = MakeTile({0, 0, 0, 1});
  // Selected before its first frame (a tile made this frame and pressed at once): it stays so.
  tile.State = TileState::Selected;
  Step();
  EXPECT_EQ(tile.GetSoundSource()->outputGroup, &tiles);
  // The first frame's setup must not put the state back to Normal, or the player's choice would be
  // lost.
  EXPECT_EQ(tile.State, TileState::Selected);
}

// ---------------------------------------------------------------------------------------------
// Kinds and the matched-pair record.

TEST_F(TileModelTest, KindsValuesAndMatchRecords) {
  Tile& simple = MakeTile({0, 0, 0, 1});
  Tile& time = MakeTile({1, 0, 0, 0, "", TileType::SpecialTime});
  Tile& wild = MakeTile({2, 0, 0, 0, "", TileType::SpecialWild});
  Tile& gem = MakeTile({3, 0, 0, 0, "", TileType::SpecialGem});
  Tile& replacement = MakeTile({4, 0, 0, 0, "", TileType::SpecialGemReplaced});

  EXPECT_EQ(simple.Type(), TileType::Simple);
  EXPECT_EQ(time.Type(), TileType::SpecialTime);
  EXPECT_EQ(wild.Type(), TileType::SpecialWild);
  EXPECT_EQ(gem.Type(), TileType::SpecialGem);
  EXPECT_EQ(replacement.Type(), TileType::SpecialGemReplaced);
  // Each special kind has its own fixed value, above the 56 faces of the atlas.
  EXPECT_EQ(dynamic_cast<SpecialTile&>(time).SpecialValue(), 101);
  EXPECT_EQ(dynamic_cast<SpecialTile&>(wild).SpecialValue(), 102);
  EXPECT_EQ(dynamic_cast<SpecialTile&>(gem).SpecialValue(), 103);
  // The numbers of the enums are pinned, so inserting a value before these would fail here.
  EXPECT_EQ(static_cast<int32_t>(TileType::SpecialGemReplaced), 4);
  EXPECT_EQ(static_cast<int32_t>(TileState::Highlighted), 3);

  mainStyle->ScoreCost = 15;
  // The tile was made before the cost changed, so this shows that it asks its style at the time of
  // the call.
  EXPECT_EQ(simple.ScoreCost(), 15);

  // Special faces come from their prepared pair: face in slot 1, body in slot 0.
  const auto& wildPrepared = prepared[StyleKey(*wildStyle)];
  // The order is crossed: entry 0 of the pair goes to slot 1 and entry 1 to slot 0.
  EXPECT_EQ(wild.CachedRender()->SharedMaterials()[1], wildPrepared[0]);
  EXPECT_EQ(wild.CachedRender()->SharedMaterials()[0], wildPrepared[1]);
  // The gem replacement tile shows the material of its template.
  auto& gemReplacement = dynamic_cast<GemReplacementTile&>(replacement);
  ASSERT_NE(gemReplacement.MainMaterial, nullptr);
  EXPECT_EQ(replacement.CachedRender()->SharedMaterials()[0], gemReplacement.MainMaterial);
  // Differs from the 1 the tile was made with, so ParentValue must come from the current Value.
  simple.Value = 8;
  gemReplacement.SetParentTile(simple);
  EXPECT_EQ(gemReplacement.ParentValue, 8);
  EXPECT_EQ(gemReplacement.ParentStyle.Get(), mainStyle);
  EXPECT_EQ(gemReplacement.ParentTile.Get(), &simple);

  // A time tile made without time takes its style's bonus time.
  timeStyle->BonusTime = 20;
  auto& timeTile = dynamic_cast<TimeTile&>(time);
  // Init runs again because the bonus time was changed after the tile was made. A time already set
  // is kept, as the second round with 4.5 shows.
  timeTile.Init();
  EXPECT_FLOAT_EQ(timeTile.GetTimeBonus(), 20.0f);
  timeTile.SetTime(4.5f);
  timeTile.Init();
  EXPECT_FLOAT_EQ(timeTile.GetTimeBonus(), 4.5f);

  const TilesMatchInfo specials(&time, &wild);
  EXPECT_TRUE(specials.ManualMatch);
  EXPECT_TRUE(specials.IsSpecials());
  // The first tile of the pair decides the type: time before wild gives TimeTile, and replacement
  // before simple gives GemReplacementTile.
  EXPECT_EQ(specials.GetTilesType(), std::type_index(typeid(TimeTile)));
  const TilesMatchInfo mixed(&gem, &replacement, false);
  EXPECT_FALSE(mixed.ManualMatch);
  // Both tiles have to be special: the gem tile is, but its partner is not, so the pair does not
  // count.
  EXPECT_FALSE(mixed.IsSpecials()) << "a gem replacement tile is not a special tile";
  EXPECT_EQ(TilesMatchInfo(&replacement, &simple).GetTilesType(), std::type_index(typeid(GemReplacementTile)));
  // A missing first tile leaves no type to report, so it throws instead of falling back to the
  // second tile.
  EXPECT_THROW(TilesMatchInfo(nullptr, &simple).GetTilesType(), std::logic_error);
}

}  // namespace
}  // namespace Velonti::Mosaro
