// The collection menu: its collections page (recently played, every collection with its stars),
// its packs page (locks, stars, the star animation after a won pack), choosing a pack and going
// back, on the game's own layout with a small collection set written as content.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modes/GameModesController.h"
#include "modes/ModeAssetTypes.h"
#include "modes/OriginsGameModeInfo.h"
#include "modes/TutorialGameModeInfo.h"
#include "modes/TutorialInfo.h"
#include "platform/content/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/Preferences.h"
#include "platform/widgets/TextWidget.h"
#include "progress/OriginsTitleModeInfo.h"
#include "progress/ProgressController.h"
#include "ui/OriginsCollectionButton.h"
#include "ui/OriginsCollectionPanel.h"
#include "ui/OriginsMenu.h"
#include "ui/OriginsPackButton.h"
#include "ui/OriginsPacksPanel.h"
#include "ui/ScenesController.h"
#include "ui/ViewsFixture.h"

namespace {

using namespace Velonti::Mosaro;
using UI::OriginsMenu;
using UI::OriginsPackButton;

// The preferences name a collection by its file name, so the stored value is "A", never the
// "AName" of its Name field or the "Alpha" shown on its card.
constexpr const char* kLast = "LastCollection";
constexpr const char* kPreLast = "PreLastCollection";

// Runs the transition routine that brings a record into the menu.
class OriginMenuCaller : public platform::Component {};

// Every test starts with two collections on disk, A with three packs and B with two. Stars,
// preferences, extra content and a transition record are put in place first and OpenMenu comes
// after them, because the menu takes them in while it is built and run for its first frame.
class OriginMenuTest : public viewstest::ViewsTest {
 protected:
  OriginMenuTest() {
    // ScenesController keeps its target scene and transition record in static state that outlives
    // the fixture. It is reset here and again in the destructor, so a scene chosen by one test
    // can't satisfy or break a check in the next.
    ScenesController::Reset();
    // The JSON written below names its types as strings, so the types are registered before the
    // menu loads any of it.
    RegisterModeAssetTypes(Engine().Content());
    // "{0} of {1}" is what makes the card texts read "0 of 9". The Collection_ keys match the
    // NameLocolizationKey that WriteCollection builds from the file name. Collection C, added by
    // some tests, has no entry here, so those tests find it by position or file name and not by
    // its text.
    viewstest::WriteTestLocalization(ContentDir(), Engine(),
                                     {{"PuzzlesClearedXofY", "{0} of {1}"}, {"Collection_A", "Alpha"}, {"Collection_B", "Beta"}});
    WriteContent("Modes/Tutorial.json", R"({"type": "TutorialGameModeInfo"})");
    // The order of this list is the order of the cards. Tests that need a third collection write
    // this file again before they open the menu.
    WriteContent("Collections/Collections.json",
                 R"({"type": "OriginsCollectionSet", "Collections": ["Collections/A", "Collections/B"]})");
    WriteCollection("A", 3);
    WriteCollection("B", 2);
  }
  ~OriginMenuTest() override { ScenesController::Reset(); }

  // WriteCollection("A", 3) writes Collections/A/A_1.json to A_3.json and then Collections/A.json,
  // whose OriginsSet and PackImages have one entry for each pack in the same order. The Name field
  // becomes "AName", deliberately unlike the file name "A", so a check shows which of the two the
  // code has used.
  void WriteCollection(const std::string& name, int packs) {
    std::string sets;
    std::string images;
    for (int i = 1; i <= packs; ++i) {
      const std::string pack = name + "_" + std::to_string(i);
      WriteContent("Collections/" + name + "/" + pack + ".json", R"({"type": "OriginsGameModeInfo", "LevelIds": ["x"]})");
      // The separator goes before every entry but the first, which keeps the JSON list valid. The
      // brackets make the right side a std::string before the separator is added; without them two
      // character pointers would be added, which doesn't compile.
      sets += (i > 1 ? ", " : "") + ("\"Collections/" + name + "/" + pack + "\"");
      images += (i > 1 ? ", " : "") + std::string("\"textures/ui/panel\"");
    }
    WriteContent("Collections/" + name + ".json",
                 R"({"type": "OriginsCollection", "Name": ")" + name + R"(Name", "NameLocolizationKey": "Collection_)" + name +
                     R"(", "CollectionImage": "textures/ui/panel", "OriginsSet": [)" + sets + R"(], "PackImages": [)" + images + "]}");
  }

  // Adds a record to the progress held in memory by the GameModesController; nothing is saved to
  // disk here. The pack is given by its file name, such as "A_1". Records are only appended, so
  // call it once for each pack, and before OpenMenu.
  void EarnStars(const std::string& pack, int stars) {
    auto title = std::make_shared<OriginsTitleModeInfo>();
    title->FileName = pack;
    title->Stars = stars;
    GameModesController::Instance().Progress().ModsTitleSave.push_back(title);
  }

  // The menu from the game's layout, after its first frame.
  OriginsMenu& OpenMenu() {
    // A test may open the menu several times, in a loop for instance. The earlier one is destroyed
    // first so that two menus never share the canvas, and references or button pointers taken from
    // it must not be used afterwards.
    if (platform::SceneObject* old = screen.Get()) World().Destroy(*old);
    const platform::ObjectTemplate* layout = Engine().Content().LoadTemplate("UI/OriginMenu");
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and can't be
    // used in a function that returns a reference.
    EXPECT_NE(layout, nullptr);
    screen = &layout->Instantiate(World(), &canvas->Object());
    Step();
    OriginsMenu* menu = screen->GetComponent<OriginsMenu>();
    EXPECT_NE(menu, nullptr);
    return *menu;
  }

  // A transition into the menu carrying this record (its load of the loading scene ends at once:
  // no such scene in the test).
  void ArriveWith(TransitionInfoPtr record) {
    // A routine needs a component to run on, hence the otherwise empty OriginMenuCaller. The
    // record waits in ScenesController until a menu asks for it, so this has to come before
    // OpenMenu.
    World().CreateObject("Caller").AddComponent<OriginMenuCaller>().StartRoutine(
        ScenesController::LoadOriginScene(std::move(record)));
  }

  // Gives the card titles in child order, so a comparison checks the order as well as the names.
  // Children without a collection button are passed over.
  std::vector<std::string> CardNames(const platform::Handle<platform::SceneObject>& container) const {
    std::vector<std::string> names;
    for (platform::SceneObject* card : container->Children()) {
      if (auto* button = card->GetComponent<UI::OriginsCollectionButton>()) names.push_back(button->buttonText->Text());
    }
    return names;
  }

  // The panel keeps the buttons it has made and switches off those it doesn't need, so the length
  // of its list is not the number of packs shown. After A and then B the list still holds three
  // buttons, and this returns two.
  std::vector<OriginsPackButton*> ActivePacks(OriginsMenu& menu) const {
    std::vector<OriginsPackButton*> packs;
    for (const auto& button : menu.packsPanel->buttons) {
      if (button && button->Object().ActiveSelf()) packs.push_back(button.Get());
    }
    return packs;
  }

  // A missing image counts as not shown. Only the image's own flag is read, so a star can count as
  // shown here while a parent such as starsHolder is hidden.
  static bool Shown(const platform::Handle<platform::Image>& image) { return image && image->Object().ActiveSelf(); }

  platform::Preferences& Prefs() { return Engine().Prefs(); }

  // A handle and not a pointer: it is empty before the first OpenMenu, which is how that method
  // knows there is nothing to destroy.
  platform::ObjectHandle screen;
};

TEST_F(OriginMenuTest, FirstRunListsEveryCollectionWithNoStarsAndOnlyTheFirstPackOpen) {
  OriginsMenu& menu = OpenMenu();
  EXPECT_EQ(menu.CurrentMode(), OriginsMenu::ShowMode::Collections);
  // RecentlyPlayed is only the container of the cards. Its parent is the whole section with the
  // heading, and that is what gets hidden when there is nothing to list.
  EXPECT_FALSE(menu.collectionsPanel->RecentlyPlayed->Parent()->ActiveSelf());
  EXPECT_EQ(CardNames(menu.collectionsPanel->AllCollections), (std::vector<std::string>{"Alpha", "Beta"}));
  std::vector<std::string> progress;
  for (platform::SceneObject* card : menu.collectionsPanel->AllCollections->Children()) {
    progress.push_back(card->GetComponent<UI::OriginsCollectionButton>()->collectionProgressText->Text());
    // The picture shows in its own colours (the template's tint only stands in for a missing one).
    const platform::Image& picture = *card->GetComponent<UI::OriginsCollectionButton>()->collectionImage;
    EXPECT_TRUE(picture.sprite.texture);
    EXPECT_EQ(glm::vec3(picture.color.r, picture.color.g, picture.color.b), glm::vec3(1.0f));
  }
  // Each pack is worth three stars, so A with three packs counts to 9 and B with two counts to 6.
  EXPECT_EQ(progress, (std::vector<std::string>{"0 of 9", "0 of 6"}));

  Click(*menu.collectionsPanel->AllCollections->Children()[0]);
  ASSERT_EQ(menu.CurrentMode(), OriginsMenu::ShowMode::Levels);
  EXPECT_TRUE(menu.packsPanel->Object().ActiveSelf());
  EXPECT_FALSE(menu.collectionsPanel->Object().ActiveSelf());
  EXPECT_EQ(menu.packsPanel->CollectionName->Text(), "Alpha");
  const std::vector<OriginsPackButton*> packs = ActivePacks(menu);
  ASSERT_EQ(packs.size(), 3u);
  // Without any stars only index 0 is open. The lock and the star holder exclude each other, so a
  // locked pack shows the lock and no row of stars, while the open one shows an empty row. The
  // label counts from 1, so index 0 reads "1" and holds the set A_1.
  for (size_t i = 0; i < packs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(packs[i]->buttonText->Text(), std::to_string(i + 1));
    EXPECT_EQ(packs[i]->Set->Name(), "A_" + std::to_string(i + 1));
    EXPECT_EQ(packs[i]->Locked(), i > 0);
    EXPECT_EQ(packs[i]->lockGO->ActiveSelf(), i > 0);
    EXPECT_EQ(packs[i]->starsHolder->ActiveSelf(), i == 0);
    for (const auto& star : packs[i]->_starsImages) EXPECT_FALSE(Shown(star));
    const platform::Image& picture = *packs[i]->packImage;
    EXPECT_EQ(glm::vec3(picture.color.r, picture.color.g, picture.color.b), glm::vec3(1.0f)) << "the pack picture untinted";
  }

  // A locked pack does nothing.
  Click(packs[1]->Object());
  // The fixture's reset left no target scene, so any value here would have come from the click.
  EXPECT_FALSE(ScenesController::TargetScene().has_value());
}

TEST_F(OriginMenuTest, APortraitWindowStandsTheCardsAndPacksInTwoColumnsAndAWideOneInARow) {
  // This gives the page one recently played card besides the three in the full list, which makes
  // the four cards counted below.
  Prefs().SetString(kLast, "B");
  WriteContent("Collections/Collections.json",
               R"({"type": "OriginsCollectionSet", "Collections": ["Collections/A", "Collections/B", "Collections/C"]})");
  // Three collections and four packs are enough to fill a second row in the two-column
  // arrangement, which two items could not show.
  WriteCollection("C", 4);
  struct Shape {
    glm::ivec2 screen;
    bool columns;  // two columns, or one row
  };
  for (const Shape shape : {Shape{{720, 1280}, true}, Shape{{1280, 720}, false}, Shape{{1080, 2400}, true}}) {
    SCOPED_TRACE(testing::Message() << shape.screen.x << "x" << shape.screen.y);
    // The size is set before the menu is opened, and the extra steps give the layout time to
    // settle before positions are read.
    Engine().Input().SetScreenSize(shape.screen);
    OriginsMenu& menu = OpenMenu();
    Step(2);
    const platform::Rect view = menu.MainScroll->viewport->ScreenRect();
    // Compares screen rectangles with a tolerance of one pixel. Screen y grows upwards, so the
    // third item lies in a lower row when its max.y is not above the min.y of the first. An ASSERT
    // in here leaves only this lambda, and the test goes on.
    auto check = [&](const std::vector<platform::SceneObject*>& items, const char* what) {
      SCOPED_TRACE(what);
      ASSERT_GE(items.size(), 3u);
      std::vector<platform::Rect> r;
      for (platform::SceneObject* item : items) r.push_back(platform::RectTransform::Of(*item).ScreenRect());
      EXPECT_NEAR(r[1].min.y, r[0].min.y, 1.0f) << "the first two side by side";
      EXPECT_GT(r[1].min.x, r[0].max.x - 1.0f);
      // A single row may be longer than the window and scroll, so the wide shapes return before
      // the check that every item lies inside the viewport.
      if (!shape.columns) {
        EXPECT_NEAR(r[2].min.y, r[0].min.y, 1.0f) << "one row";
        EXPECT_GT(r[2].min.x, r[1].max.x - 1.0f);
        return;
      }
      EXPECT_LT(r[2].max.y, r[0].min.y + 1.0f) << "the third in a second row";
      EXPECT_NEAR(r[2].min.x, r[0].min.x, 1.0f);
      for (const platform::Rect& each : r) {
        EXPECT_TRUE(each.min.x >= view.min.x - 1.0f && each.max.x <= view.max.x + 1.0f && each.min.y >= view.min.y - 1.0f &&
                    each.max.y <= view.max.y + 1.0f)
            << "off screen";
      }
    };
    std::vector<platform::SceneObject*> cards = menu.collectionsPanel->AllCollections->Children();
    const std::vector<platform::SceneObject*>& recent = menu.collectionsPanel->RecentlyPlayed->Children();
    // The recently played card is put in front so that all four can be counted. The check then
    // starts at begin() + 1, because that card belongs to another container and would not line up
    // with the three of the full list.
    cards.insert(cards.begin(), recent.begin(), recent.end());
    ASSERT_EQ(cards.size(), 4u);
    check(std::vector<platform::SceneObject*>(cards.begin() + 1, cards.end()), "all collections");
    // The cards follow the order of Collections.json, so index 2 is collection C with its four
    // packs.
    menu.ShowCollection(menu.collectionsPanel->AllCollections->Children()[2]->GetComponent<UI::OriginsCollectionButton>()->Collection.Get(), "");
    Step(2);
    std::vector<platform::SceneObject*> packs;
    for (OriginsPackButton* pack : ActivePacks(menu)) packs.push_back(&pack->Object());
    ASSERT_EQ(packs.size(), 4u);
    check(packs, "packs");
  }
}

// The rectangle around a set of widgets, in screen pixels (y up).
platform::Rect Around(const std::vector<platform::SceneObject*>& items) {
  // Starts from the first item and not from an empty rectangle, which would pull the origin into
  // the result: items spanning 100 to 200 and 300 to 400 give 100 to 400, not 0 to 400. The list
  // must therefore hold at least one item.
  platform::Rect around = platform::RectTransform::Of(*items.front()).ScreenRect();
  for (platform::SceneObject* item : items) {
    const platform::Rect r = platform::RectTransform::Of(*item).ScreenRect();
    around.min = glm::min(around.min, r.min);
    around.max = glm::max(around.max, r.max);
  }
  return around;
}

TEST_F(OriginMenuTest, ThePagesStandCentredUnderTheTopBarAtEveryWindowShape) {
  WriteContent("Collections/Collections.json",
               R"({"type": "OriginsCollectionSet", "Collections": ["Collections/A", "Collections/B", "Collections/C"]})");
  WriteCollection("C", 4);
  struct Shape {
    glm::ivec2 screen;
    bool portrait;
  };
  // The flag follows from width against height, so 1024x768 is expected to behave like the wide
  // shapes.
  const Shape shapes[] = {{{720, 1280}, true}, {{1080, 2400}, true}, {{1280, 720}, false}, {{1920, 1080}, false}, {{1024, 768}, false}};
  for (const Shape shape : shapes) {
    for (const bool recent : {false, true}) {
      SCOPED_TRACE(testing::Message() << shape.screen.x << "x" << shape.screen.y << (recent ? " with recently played" : ""));
      // Preferences last from one round to the next, so the key is removed first; otherwise the
      // rounds without recently played would still see the "B" of the round before.
      Prefs().DeleteKey(kLast);
      if (recent) Prefs().SetString(kLast, "B");
      Engine().Input().SetScreenSize(shape.screen);
      OriginsMenu& menu = OpenMenu();
      Step(2);
      const platform::Rect view = menu.MainScroll->viewport->ScreenRect();
      const platform::Rect bar = platform::RectTransform::Of(*screen->FindDescendant("TopBar")).ScreenRect();
      // A page: its heading (the first title) and its blocks of cards.
      auto check = [&](const char* page, platform::SceneObject& heading, const std::vector<std::vector<platform::SceneObject*>>& blocks) {
        SCOPED_TRACE(page);
        const platform::Rect title = platform::RectTransform::Of(heading).ScreenRect();
        EXPECT_LE(title.max.y, bar.min.y + 1.0f) << "the heading below the top bar";
        // Flattens the blocks into one list, so that the result spans every card of the page. Its
        // lower edge is the end of the page's content, and its right edge tells whether a row runs
        // past the window.
        const platform::Rect all = Around([&] {
          std::vector<platform::SceneObject*> items;
          for (const auto& block : blocks) items.insert(items.end(), block.begin(), block.end());
          return items;
        }());
        EXPECT_GE(all.min.y, view.min.y - 1.0f) << "the cards end above the window's bottom";
        // Every block of cards stands in the middle of the window's width (in a wide window
        // when its row fits: a longer one scrolls from the left), its title over its left edge.
        const platform::Rect first = Around(blocks.front());
        EXPECT_NEAR(title.min.x, first.min.x, 1.0f) << "the heading over the cards' left edge";
        for (const auto& block : blocks) {
          const platform::Rect cards = Around(block);
          // The test looks at the whole page and not at this block alone: when any row runs past
          // the right edge of a wide window, centring is not checked for the page's other blocks
          // either. A portrait window gets no such exception.
          if (!shape.portrait && all.max.x > view.max.x) continue;
          EXPECT_NEAR(cards.Center().x, view.Center().x, 2.0f) << "cards from " << cards.min.x << " to " << cards.max.x << " in a window "
                                                               << view.Width() << " wide";
        }
        if (shape.portrait) {
          // Nothing keeps room above the first heading.
          EXPECT_LT(bar.min.y - title.max.y, 0.03f * static_cast<float>(shape.screen.y)) << "an empty band under the top bar";
        } else {
          // A row in the middle of the height below the top bar.
          const float band = (bar.min.y + view.min.y) * 0.5f;
          // Compares the middle of the content, from the top of the heading to the bottom of the
          // lowest card, with the middle of the space between the top bar and the bottom of the
          // viewport. The tolerance is 36 pixels at a height of 720.
          EXPECT_NEAR((title.max.y + all.min.y) * 0.5f, band, 0.05f * static_cast<float>(shape.screen.y));
        }
      };
      auto& panel = *menu.collectionsPanel;
      std::vector<std::vector<platform::SceneObject*>> blocks;
      // Recently played goes in first because it stands on top, and check() compares the heading
      // with the first block. The heading chosen below has to belong to the same section.
      if (recent) blocks.push_back(panel.RecentlyPlayed->Children());
      blocks.push_back(panel.AllCollections->Children());
      // The heading is a sibling of the card container, so it is looked up through their common
      // parent.
      platform::SceneObject* heading = (recent ? panel.RecentlyPlayed : panel.AllCollections)->Parent()->FindChild("Title");
      ASSERT_NE(heading, nullptr);
      check("collections", *heading, blocks);

      menu.ShowCollection(panel.FindCollection("C"), "");
      Step(2);
      std::vector<platform::SceneObject*> packs;
      for (OriginsPackButton* pack : ActivePacks(menu)) packs.push_back(&pack->Object());
      ASSERT_EQ(packs.size(), 4u);
      check("packs", menu.packsPanel->CollectionName->Object(), {packs});
    }
  }
}

TEST_F(OriginMenuTest, StarsLockTheNextPackAndAddUpOnTheCard) {
  EarnStars("A_1", 2);
  // A record with zero stars is not the same as a won pack: A_2 itself is open thanks to the stars
  // of A_1, but its zero keeps A_3 locked.
  EarnStars("A_2", 0);
  EarnStars("B_2", 3);  // stars on a pack behind a locked one still count
  OriginsMenu& menu = OpenMenu();
  std::vector<std::string> progress;
  for (platform::SceneObject* card : menu.collectionsPanel->AllCollections->Children()) {
    progress.push_back(card->GetComponent<UI::OriginsCollectionButton>()->collectionProgressText->Text());
    // The picture shows in its own colours (the template's tint only stands in for a missing one).
    const platform::Image& picture = *card->GetComponent<UI::OriginsCollectionButton>()->collectionImage;
    EXPECT_TRUE(picture.sprite.texture);
    EXPECT_EQ(glm::vec3(picture.color.r, picture.color.g, picture.color.b), glm::vec3(1.0f));
  }
  // A has 2 + 0 stars out of 9. B has 3 out of 6, all from its second pack.
  EXPECT_EQ(progress, (std::vector<std::string>{"2 of 9", "3 of 6"}));

  menu.ShowCollection(menu.collectionsPanel->FindCollection("A"), "");
  std::vector<OriginsPackButton*> packs = ActivePacks(menu);
  ASSERT_EQ(packs.size(), 3u);
  EXPECT_EQ((std::vector<bool>{packs[0]->Locked(), packs[1]->Locked(), packs[2]->Locked()}),
            (std::vector<bool>{false, false, true}));
  // Stars light up from the first image on, so two earned stars show images 0 and 1 and leave
  // image 2 hidden.
  EXPECT_EQ((std::vector<bool>{Shown(packs[0]->_starsImages[0]), Shown(packs[0]->_starsImages[1]), Shown(packs[0]->_starsImages[2])}),
            (std::vector<bool>{true, true, false}));

  // The buttons are reused: the smaller collection shows two of them, cleared and refilled.
  menu.SwitchToMode(OriginsMenu::ShowMode::Collections);
  menu.ShowCollection(menu.collectionsPanel->FindCollection("B"), "");
  packs = ActivePacks(menu);
  ASSERT_EQ(packs.size(), 2u);
  // The third button made for A is kept and only switched off, as B has just two packs.
  EXPECT_EQ(menu.packsPanel->buttons.size(), 3u);
  EXPECT_EQ(packs[1]->Set->Name(), "B_2");
  // Its own three stars don't open B_2; what counts is the pack before it, and B_1 has none.
  EXPECT_TRUE(packs[1]->Locked());
  // This button showed two stars as A_1 a moment ago. As B_1 it must show none, so stars left over
  // from the earlier filling would be caught here.
  EXPECT_FALSE(Shown(packs[0]->_starsImages[0]));
  EXPECT_FALSE(Shown(packs[0]->_starsImages[1]));
}

TEST_F(OriginMenuTest, RecentlyPlayedShowsTheLastTwoCollectionsAndForgetsMissingOnes) {
  struct Case {
    const char* name;
    // No value means the key is not set at all, while "Gone" is a key naming a collection that
    // doesn't exist. The two must look alike on the page, but only the second gives the menu
    // something to remove.
    std::optional<std::string> last, preLast;
    bool sectionShown;
    std::vector<std::string> cards;
    bool lastKept, preLastKept;
  };
  const std::vector<Case> cases = {
      {"none", std::nullopt, std::nullopt, false, {}, false, false},
      {"last only", "B", std::nullopt, true, {"Beta"}, true, false},
      {"both", "B", "A", true, {"Beta", "Alpha"}, true, true},
      {"last forgotten", "Gone", "A", true, {"Alpha"}, false, true},
      {"pre-last forgotten", "A", "Gone", true, {"Alpha"}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both keys are cleared because the menu of the round before may have left them in place.
    Prefs().DeleteKey(kLast);
    Prefs().DeleteKey(kPreLast);
    if (c.last) Prefs().SetString(kLast, *c.last);
    if (c.preLast) Prefs().SetString(kPreLast, *c.preLast);
    OriginsMenu& menu = OpenMenu();
    EXPECT_EQ(menu.collectionsPanel->RecentlyPlayed->Parent()->ActiveSelf(), c.sectionShown);
    EXPECT_EQ(CardNames(menu.collectionsPanel->RecentlyPlayed), c.cards);
    // Opening the menu removes a key whose collection is unknown. The other key stays where it is:
    // with "Gone" and "A" the card for Alpha is shown, yet "A" remains under the pre-last key and
    // does not move up to the last one.
    EXPECT_EQ(Prefs().HasKey(kLast), c.lastKept);
    EXPECT_EQ(Prefs().HasKey(kPreLast), c.preLastKept);
  }
}

TEST_F(OriginMenuTest, PlayingPacksRecordsTheCollectionsPlayedLast) {
  TutorialInfo::SaveTutorialPassed(Engine().Prefs());
  OriginsMenu& menu = OpenMenu();
  // The same menu serves for all the rounds. A click only sets a target scene, and the menu object
  // stays alive, so the next collection can be opened at once.
  auto play = [&](const char* collection) {
    menu.ShowCollection(menu.collectionsPanel->FindCollection(collection), "");
    Step();  // the page's layout places the buttons
    Click(ActivePacks(menu)[0]->Object());
  };
  play("A");
  EXPECT_EQ(Prefs().GetString(kLast), "A");
  EXPECT_FALSE(Prefs().HasKey(kPreLast));
  play("B");
  EXPECT_EQ(Prefs().GetString(kLast), "B");
  EXPECT_EQ(Prefs().GetString(kPreLast), "A");
  // Playing the same collection twice must not push it down as well; otherwise both keys would
  // hold "B", and "A" would be lost from the recently played cards.
  play("B");
  EXPECT_EQ(Prefs().GetString(kLast), "B");
  EXPECT_EQ(Prefs().GetString(kPreLast), "A");

  OriginsMenu& again = OpenMenu();
  EXPECT_EQ(CardNames(again.collectionsPanel->RecentlyPlayed), (std::vector<std::string>{"Beta", "Alpha"}));
}

TEST_F(OriginMenuTest, AChosenPackStartsThroughTheTutorialUntilItWasPassed) {
  for (const bool passed : {false, true}) {
    SCOPED_TRACE(passed ? "tutorial passed" : "tutorial not passed");
    // Both rounds share the static controllers and the preferences, so everything checked below is
    // cleared first: the target scene, the last collection, the last played record and the current
    // mode.
    ScenesController::Reset();
    Prefs().DeleteKey(kLast);
    GameModesController& modes = GameModesController::Instance();
    modes.Progress().LastPlayed.reset();
    modes.ModeInfo.Reset();
    if (passed) {
      TutorialInfo::SaveTutorialPassed(Engine().Prefs());
    } else {
      TutorialInfo::Reset(Engine().Prefs());
    }
    OriginsMenu& menu = OpenMenu();
    menu.ShowCollection(menu.collectionsPanel->FindCollection("A"), "");
    OriginsPackButton* first = ActivePacks(menu)[0];
    Step();  // the page's layout places the buttons
    Click(first->Object());

    EXPECT_EQ(ScenesController::TargetScene(), std::optional<std::string>(ScenesController::SCENE_GAME));
    // The game scene gets no transition record. The chosen pack reaches it through the
    // GameModesController instead.
    EXPECT_EQ(ScenesController::RequestLoadInfo<ScenesTransitionInfo>(), nullptr);
    EXPECT_EQ(Prefs().GetString(kLast), "A");
    // The mode controller is given the Name field, "AName", while the preference just above holds
    // the file name, "A".
    EXPECT_EQ(modes.CurrentCollectionName, "AName");
    EXPECT_EQ(modes.CurrentCollectionSets, (std::vector<std::string>{"A_1", "A_2", "A_3"}));
    auto* tutorial = menu.TutorialGameModeInfo.Get();
    ASSERT_NE(tutorial, nullptr);
    if (passed) {
      EXPECT_EQ(modes.ModeInfo.Get(), first->Set.Get());
      ASSERT_NE(modes.Progress().LastPlayed, nullptr);
      EXPECT_EQ(modes.Progress().LastPlayed->FileName, "A_1");
      // Saved to disk.
      const std::shared_ptr<ProgressController> stored = ProgressController::Load();
      ASSERT_NE(stored, nullptr);
      ASSERT_NE(stored->LastPlayed, nullptr);
      EXPECT_EQ(stored->LastPlayed->FileName, "A_1");
      EXPECT_EQ(stored->LastPlayed->ModeType, first->Set->FullClassName());
    } else {
      // Until the tutorial was passed it becomes the current mode itself and holds the chosen pack
      // as its root, so the pack isn't lost. The pack doesn't count as played yet, which is why
      // LastPlayed stays empty, although the collection is already recorded as the last one.
      EXPECT_EQ(modes.ModeInfo.Get(), tutorial);
      EXPECT_EQ(tutorial->GetRootGameInfo(), first->Set.Get());
      EXPECT_EQ(modes.Progress().LastPlayed, nullptr);
    }
  }
}

TEST_F(OriginMenuTest, AReturnAfterAWonPackOpensItsCollectionAndAnimatesItsStars) {
  // The menu opens the collection named by this preference; the record adds the won pack and its
  // number of stars.
  Prefs().SetString(kLast, "A");
  EarnStars("A_1", 1);
  EarnStars("A_2", 3);
  ArriveWith(OriginTransitionInfo::LevelsMode("A_2", 3));
  OriginsMenu& menu = OpenMenu();
  EXPECT_TRUE(log.Contains("Show passed stars in A_2"));
  EXPECT_TRUE(log.Contains("Load button for A_2"));
  ASSERT_EQ(menu.CurrentMode(), OriginsMenu::ShowMode::Levels);
  ASSERT_EQ(menu.ShownCollection(), menu.collectionsPanel->FindCollection("A"));
  const std::vector<OriginsPackButton*> packs = ActivePacks(menu);
  ASSERT_EQ(packs.size(), 3u);
  // The three stars of A_2 open A_3.
  EXPECT_FALSE(packs[2]->Locked());
  EXPECT_FALSE(packs[0]->ShowAnimated);
  ASSERT_TRUE(packs[1]->ShowAnimated);
  const auto& stars = packs[1]->_starsImages;
  ASSERT_EQ(stars.size(), 3u);

  // The first star begins at once: transparent black, half as big again.
  EXPECT_TRUE(Shown(stars[0]));
  EXPECT_FALSE(Shown(stars[1]));
  // The bounds are looser than the starting values of 1.5 and 0, because OpenMenu has already run
  // a frame.
  EXPECT_GT(stars[0]->Object().LocalScale().x, 1.4f);
  EXPECT_LT(stars[0]->color.a, 0.1f);
  // Turns seconds into a whole number of frames. Adding 0.5 rounds to the nearest one; plain
  // truncation would drop a frame whenever the division comes out just under a whole number.
  auto runFor = [&](double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); };
  runFor(0.25);
  EXPECT_GT(stars[0]->color.a, 0.4f);
  EXPECT_LT(stars[0]->color.a, 0.9f);
  EXPECT_FALSE(Shown(stars[1]));
  // The times add up from the opening of the menu. A star takes about half a second and the next
  // one starts as it ends, so 0.55 s finds the first at rest and the second begun, 1.05 s finds
  // the third begun, and at 1.55 s all are at rest.
  runFor(0.3);  // 0.55 s
  EXPECT_TRUE(Shown(stars[1]));
  EXPECT_FALSE(Shown(stars[2]));
  EXPECT_FLOAT_EQ(stars[0]->Object().LocalScale().x, 1.0f);
  EXPECT_EQ(stars[0]->color, platform::Color(1.0f));
  runFor(0.5);  // 1.05 s
  EXPECT_TRUE(Shown(stars[2]));
  runFor(0.5);
  for (const auto& star : stars) {
    EXPECT_FLOAT_EQ(star->Object().LocalScale().x, 1.0f);
    EXPECT_EQ(star->color, platform::Color(1.0f));
  }
}

TEST_F(OriginMenuTest, AReturnAfterALostPackShowsThePacksAndEveryLogLineNamesWhatItIsAbout) {
  Prefs().SetString(kLast, "A");
  EarnStars("A_1", 1);
  // A record without a pack still leads to the packs page. The collection comes from the
  // preference, and no pack is picked for the star animation.
  ArriveWith(OriginTransitionInfo::LevelsMode());
  OriginsMenu& menu = OpenMenu();
  ASSERT_EQ(menu.CurrentMode(), OriginsMenu::ShowMode::Levels);
  for (OriginsPackButton* pack : ActivePacks(menu)) EXPECT_FALSE(pack->ShowAnimated);
  EXPECT_TRUE(log.Contains("Show the packs of A"));
  EXPECT_TRUE(log.Contains("Load buttons of the collection A"));
  for (const auto& line : log.Lines()) {
    // Compares the whole line, so only a message that ends without a name fails; one that goes on
    // to name a pack passes.
    EXPECT_NE(line.text, "Show passed stars in ");
    EXPECT_NE(line.text, "Load button for ");
  }
}

TEST_F(OriginMenuTest, AReturnNamingNoKnownCollectionChangesNoPage) {
  Prefs().SetString(kLast, "Gone");
  // Neither the preference nor the pack in the record leads to a known collection, so there is
  // nothing the menu could open.
  ArriveWith(OriginTransitionInfo::LevelsMode("Gone_1", 2));
  OriginsMenu& menu = OpenMenu();
  EXPECT_FALSE(log.Contains("Show passed stars in"));
  EXPECT_EQ(menu.ShownCollection(), nullptr);
  // The scene's own first page stays: the collections (the layout starts with the packs hidden).
  EXPECT_TRUE(menu.collectionsPanel->Object().ActiveSelf());
  EXPECT_FALSE(menu.packsPanel->Object().ActiveSelf());
}

TEST_F(OriginMenuTest, BackGoesFromThePacksToTheCollectionsAndThenToTheModePicker) {
  OriginsMenu& menu = OpenMenu();
  menu.ShowCollection(menu.collectionsPanel->FindCollection("B"), "");
  ASSERT_EQ(menu.CurrentMode(), OriginsMenu::ShowMode::Levels);
  platform::SceneObject* back = screen->FindDescendant("BackButton");
  ASSERT_NE(back, nullptr);
  Click(*back);
  EXPECT_EQ(menu.CurrentMode(), OriginsMenu::ShowMode::Collections);
  EXPECT_TRUE(menu.collectionsPanel->Object().ActiveSelf());
  EXPECT_FALSE(menu.packsPanel->Object().ActiveSelf());
  // The first step back stays inside the menu and must not ask for another scene.
  EXPECT_FALSE(ScenesController::TargetScene().has_value());

  // The back key has to act like the button on the screen; from the collections page it leaves the
  // menu.
  PressBack();
  EXPECT_EQ(ScenesController::TargetScene(), std::optional<std::string>(ScenesController::SCENE_MAIN_MENU));
  const auto record = ScenesController::RequestLoadInfo<MainMenuTransitionInfo>();
  ASSERT_NE(record, nullptr);
  // The main menu gets a record along with the scene change, so that it opens at the mode picker.
  EXPECT_EQ(record->Point, MainMenuTransitionInfo::MenuPoint::ModePicker);
}

}  // namespace
