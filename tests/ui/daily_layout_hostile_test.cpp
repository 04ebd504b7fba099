// The daily screens' layout entries read from content an author may get wrong: malformed
// pictures, references to children of the wrong kind, a card without its parts. They are
// logged and skipped, and the panel still works with what is left.
#include <gtest/gtest.h>

#include "platform/base/LogCapture.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/WidgetLayout.h"
#include "support/EngineFixture.h"
#include "ui/DailyChallengeHolder.h"
#include "ui/DailyPanelComponents.h"
#include "ui/ViewsFixture.h"

namespace {

namespace MUI = Velonti::Mosaro::UI;

// Feeds deliberately broken widget layouts to the daily panel and checks that each mistake is
// logged while the panel stays usable. The layouts are written as content files, loaded as
// templates and instantiated under a root canvas, with a log capture running from before the first
// load. The panel is then stepped, asked for another day and given coins to animate, although its
// meter, buttons and coin template could not be resolved.
class DailyLayoutHostileTest : public testsupport::EngineTest {};

TEST_F(DailyLayoutHostileTest, MalformedEntriesAreLoggedAndThePanelKeepsWhatIsReadable) {
  viewstest::RegisterDialogTypes(Engine());
  WriteContent("UI/HostileDaily.json", R"({"type": "ObjectTemplate", "builder": "WidgetLayout", "root": {
    "name": "Panel", "rect": {"size": [800, 400]},
    "components": [
      {"type": "DailyChallengeHolder", "Backgrounds": [7, "textures/none/dc-tower-small", null], "monthMeter": "Meter/Bar",
       "nextButton": "Label", "prevButton": 12, "dateInfo": "Missing", "coinTemplate": "UI/NoSuchCoin", "Blocker": "Blocker"}
    ],
    "children": [
      {"name": "Label", "components": [{"type": "Text", "text": "x"}]},
      {"name": "Blocker"},
      {"name": "Meter", "components": [{"type": "MonthChallengesMeter", "fillMask": "Bar", "BronzeToggle": "Nowhere"}],
       "children": [{"name": "Bar"}]},
      {"name": "CardWithoutParts", "components": [{"type": "DailyChallengeDialog", "completed": "Label"}]}
    ]}})");
  WriteContent("UI/HostileList.json", R"({"type": "ObjectTemplate", "builder": "WidgetLayout", "root": {
    "name": "Panel", "components": [{"type": "DailyChallengeHolder", "Backgrounds": {"a": 1}}]}})");
  // Has to exist before the templates are loaded, or errors reported during loading would be
  // missed.
  platform::log::LogCapture log;
  platform::Canvas& canvas = viewstest::MakeRootCanvas(Engine());
  const platform::ObjectTemplate* layout = Engine().Content().LoadTemplate("UI/HostileDaily");
  ASSERT_NE(layout, nullptr);
  auto* panel = layout->Instantiate(World(), &canvas.Object()).GetComponent<MUI::DailyChallengeHolder>();
  ASSERT_NE(panel, nullptr);
  // Takes at least three steps even if nothing is loading yet, then goes on until loading ends,
  // with 300 steps as the limit.
  for (int i = 0; i < 300 && (i < 3 || panel->IsLoading()); ++i) Step();
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "an entry of 'Backgrounds' of DailyChallengeHolder is not a picture path"));
  // The child "Meter/Bar" does exist, but it carries no meter component; a reference must match in
  // kind as well as in name.
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "'monthMeter' of DailyChallengeHolder names 'Meter/Bar'"));
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "'nextButton' of DailyChallengeHolder names 'Label'"));
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "'fillMask' of MonthChallengesMeter names 'Bar'"));
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "The daily card 'CardWithoutParts' has no 'Mask'"));
  // The list held a number, a null and a path without a picture behind it; none of the three
  // leaves an entry.
  EXPECT_TRUE(panel->Backgrounds.empty());
  EXPECT_EQ(panel->monthMeter.Get(), nullptr);
  EXPECT_EQ(panel->nextButton.Get(), nullptr);
  // Without its parts the panel still steps days and plays its coins (there are none to fly).
  panel->ChangeDay(-1);
  auto record = std::make_shared<Velonti::Mosaro::DailyMainMenuTransitionInfo>();
  record->EarnedCoins = 10;
  // The source names all cards rather than one challenge key, so the animation has to cope with a
  // panel that has no cards.
  record->CoinsSource = {{"AllChallenges", 10}};
  panel->AnimateGetCoins(record);
  // The limit of 120 steps turns an animation that never ends into a failed check instead of a
  // hang.
  for (int i = 0; i < 120 && panel->IsAnimatingCoins(); ++i) Step();
  EXPECT_FALSE(panel->IsAnimatingCoins());

  const platform::ObjectTemplate* list = Engine().Content().LoadTemplate("UI/HostileList");
  ASSERT_NE(list, nullptr);
  // Here the whole "Backgrounds" value has the wrong shape, an object instead of a list, so one
  // error covers the field and not its entries.
  list->Instantiate(World(), &canvas.Object());
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "'Backgrounds' of DailyChallengeHolder should be a list of pictures"));
}

}  // namespace
