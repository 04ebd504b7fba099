// The localized display components: texts and pictures by key in the current language, their
// base text and picture, composite formatting, language changes and the enable rules; and the
// components as layout types.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/DeviceInfo.h"
#include "platform/widgets/TextWidget.h"
#include "platform/widgets/WidgetLayout.h"
#include "services/Localization/ComponentTextLocalizedUI.h"
#include "services/Localization/CompositeFormat.h"
#include "services/Localization/ImageLocalizedUI.h"
#include "services/Localization/LocalizationManager.h"
#include "services/Localization/LocalizedComponentTypes.h"
#include "services/Localization/TextLocalizedUI.h"
#include "support/EngineFixture.h"

namespace {

using Localization::ComponentTextLocalizedUI;
using Localization::ImageLocalizedUI;
using Localization::Language;
using Localization::LocalizationManager;
using Localization::TextLocalizedUI;
using platform::SceneObject;
using platform::log::Level;

// Text and picture tables share one layout, and `type` tells them apart. In a picture table the
// values are texture paths.
std::string LocalizedTable(const char* type, const std::string& language,
                           const std::vector<std::pair<std::string, std::string>>& pairs) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [key, value] : pairs) list.push_back({{"Key", key}, {"Value", value}});
  return nlohmann::json{{"type", type}, {"FileLanguge", {{"Key", language}}}, {"LocalizationDictionary", list}}.dump();
}

class LocalizedComponentsTest : public testsupport::EngineTest {
 protected:
  // The German tables leave gaps on purpose of the fallback tests: "OnlyEnglish" and "Pair" have
  // no German string, and "Banner" has no German picture. Each picture has its own size, so the
  // rectangle of an image also shows which one is in use.
  LocalizedComponentsTest() {
    WriteContent("Localization/LocalizationFileSystem.json", R"({
      "type": "LocalizationFileSystem",
      "Languages": [{"Key": "en", "Name": "English"}, {"Key": "de", "Name": "Deutsch"}],
      "DefaultLanguage": {"Key": "en"},
      "SectionFiles": ["Localization/Sections/Any"]})");
    WriteContent("Localization/Sections/Any.json", R"({"type": "LocalizationSectionFile", "SectionName": "Any",
      "LocalizationFiles": ["Localization/Any/en", "Localization/Any/de", "Localization/Any/en_pictures",
                            "Localization/Any/de_pictures"]})");
    WriteContent("Localization/Any/en.json",
                 LocalizedTable("LocalizationStringFile", "en",
                                {{"Title", "Hello"}, {"Score", "Score: {0}"}, {"Pair", "{0} of {1}"}, {"OnlyEnglish", "Only"}}));
    WriteContent("Localization/Any/de.json",
                 LocalizedTable("LocalizationStringFile", "de", {{"Title", "Hallo"}, {"Score", "Punkte: {0}"}}));
    WriteContent("Localization/Any/en_pictures.json",
                 LocalizedTable("LocalizationSpriteFile", "en", {{"Flag", "textures/flag_en"}, {"Banner", "textures/banner_en"}}));
    WriteContent("Localization/Any/de_pictures.json", LocalizedTable("LocalizationSpriteFile", "de", {{"Flag", "textures/flag_de"}}));
    WriteContent("textures/flag_en.png", testsupport::PngHeader(64, 32));
    WriteContent("textures/flag_de.png", testsupport::PngHeader(48, 32));
    WriteContent("textures/banner_en.png", testsupport::PngHeader(200, 50));
    WriteContent("textures/base.png", testsupport::PngHeader(16, 16));
    // Done before a test first asks for the manager, so the table types are known by the time the
    // tables are read.
    Localization::RegisterLocalizationAssetTypes(Engine().Content());
    platform::DeviceInfo::Current().SetLanguageOverride("en");
  }
  ~LocalizedComponentsTest() override { platform::DeviceInfo::Current().SetLanguageOverride(std::nullopt); }

  LocalizationManager& Manager() { return *LocalizationManager::Instance(); }
  // The manager tells its listeners during this call, so the tests check the components right
  // after it without a frame.
  void SwitchTo(const char* key) { Manager().CurrentLanguage(Language(key)); }

  // An object whose component is set up (by `setUp`) before its creation hook runs, as a layout does.
  template <typename T>
  T& Make(const std::string& name, const std::function<void(T&)>& setUp = nullptr) {
    SceneObject& object = World().CreateObject(name);
    // Must come before AddComponent: on an active object the creation hook would run at once,
    // ahead of `setUp`, and find neither key nor base text.
    object.SetActive(false);
    T& component = object.AddComponent<T>();
    // The default nullptr makes an empty function, which tests as false.
    if (setUp) setUp(component);
    object.SetActive(true);
    return component;
  }

  // Loading one path again gives the same texture object, so the tests can compare pointers.
  std::shared_ptr<const platform::Texture> Texture(const char* path) { return Engine().Content().LoadTexture(path); }
};

// What a display component shows, whichever kind it is.
struct LocalizedShown {
  // Reads the component anew at each call; it captures references, so the component must outlive
  // it.
  std::function<std::string()> shown;
  platform::Component* component;
};

TEST_F(LocalizedComponentsTest, EveryKindShowsItsKeyAndFollowsLanguageChanges) {
  auto& text = Make<TextLocalizedUI>("Title", [](TextLocalizedUI& t) { t.LocalizationKey("Title"); });
  // The companion brings the text widget it needs when its object has none.
  auto& companion = Make<ComponentTextLocalizedUI>("Caption", [](ComponentTextLocalizedUI& c) { c.LocalizationKey("Title"); });
  auto& image = Make<ImageLocalizedUI>("Flag", [](ImageLocalizedUI& i) { i.LocalizationKey = "Flag"; });
  // The widget is there as soon as the object is active, before any frame. The checks below
  // dereference it, hence the assertion.
  ASSERT_NE(companion.Target(), nullptr);
  EXPECT_EQ(companion.Target(), companion.Object().GetComponent<platform::TextWidget>());

  Step();  // the first frame: the components find the manager
  EXPECT_EQ(text.Text(), "Hello");
  EXPECT_EQ(companion.Target()->Text(), "Hello");
  EXPECT_EQ(image.sprite.texture, Texture("textures/flag_en"));
  EXPECT_EQ(image.sprite.rectSize, glm::vec2(64, 32));

  SwitchTo("de");
  EXPECT_EQ(text.Text(), "Hallo");
  EXPECT_EQ(companion.Target()->Text(), "Hallo");
  EXPECT_EQ(image.sprite.texture, Texture("textures/flag_de"));
  // The rectangle follows the picture: 64 by 32 for the English flag, 48 by 32 for the German one.
  EXPECT_EQ(image.sprite.rectSize, glm::vec2(48, 32));

  SwitchTo("en");
  EXPECT_EQ(text.Text(), "Hello");
  EXPECT_EQ(image.sprite.texture, Texture("textures/flag_en"));
}

TEST_F(LocalizedComponentsTest, WithoutAStringOrPictureTheBaseTextOrPictureIsShown) {
  struct Case {
    const char* key;
    const char* language;
    const char* text;          // what the text components show (base text "Base")
    const char* picture;       // the texture the image shows (base picture "textures/base")
  };
  // Strings and pictures are looked up apart. "Title" has a string but no picture, so the text is
  // translated while the image keeps its base; "Banner" is the other way round.
  const Case cases[] = {
      {"Title", "de", "Hallo", "textures/base"},
      {"OnlyEnglish", "de", "Only", "textures/base"},  // the default language's string
      {"Missing", "de", "Base", "textures/base"},
      {"", "en", "Base", "textures/base"},
      {"Banner", "en", "Base", "textures/banner_en"},
      {"Banner", "de", "Base", "textures/base"},  // pictures have no default-language fallback
  };
  for (const Case& c : cases) {
    // The language is set before the components are made, so they have to pick it up at their
    // start and not through a change.
    SwitchTo(c.language);
    auto& text = Make<TextLocalizedUI>("Text", [&](TextLocalizedUI& t) {
      // The text set ahead of the key becomes the base text, which is shown when no string is
      // found.
      t.SetText("Base");
      t.LocalizationKey(c.key);
    });
    auto& companion = Make<ComponentTextLocalizedUI>("Companion", [&](ComponentTextLocalizedUI& t) {
      // The companion takes its base text from the widget on its own object, so that widget is
      // added and filled first.
      t.Object().AddComponent<platform::TextWidget>().SetText("Base");
      t.LocalizationKey(c.key);
    });
    auto& image = Make<ImageLocalizedUI>("Image", [&](ImageLocalizedUI& i) {
      i.sprite.texture = Texture("textures/base");
      i.LocalizationKey = c.key;
    });
    Step();
    // The base text stays the same even while a translated text is shown over it.
    EXPECT_EQ(text.BaseText(), "Base");
    EXPECT_EQ(text.Text(), c.text) << c.key << " in " << c.language;
    EXPECT_EQ(companion.Target()->Text(), c.text) << c.key << " in " << c.language;
    EXPECT_EQ(image.sprite.texture, Texture(c.picture)) << c.key << " in " << c.language;
  }
  // Back from a language with a picture to one without: the base picture again.
  auto& image = Make<ImageLocalizedUI>("Image", [&](ImageLocalizedUI& i) {
    i.sprite.texture = Texture("textures/base");
    i.LocalizationKey = "Banner";
  });
  // The last case left the language at "de", so this is a real change.
  SwitchTo("en");
  Step();
  EXPECT_EQ(image.sprite.texture, Texture("textures/banner_en"));
  SwitchTo("de");
  EXPECT_EQ(image.sprite.texture, Texture("textures/base"));
}

TEST_F(LocalizedComponentsTest, TextsAreFormattedWithTheParameters) {
  auto& score = Make<TextLocalizedUI>("Score", [](TextLocalizedUI& t) {
    // Set before the key, so the first text shown is already formatted.
    t.FormatParameters = {"120"};
    t.LocalizationKey("Score");
  });
  Step();
  EXPECT_EQ(score.Text(), "Score: 120");
  // The parameters are kept and applied again to the new string: "Punkte: {0}" with "120" gives
  // "Punkte: 120".
  SwitchTo("de");
  EXPECT_EQ(score.Text(), "Punkte: 120");

  // Too few parameters: no crash, a warning naming the key, the missing place as written.
  auto& pair = Make<ComponentTextLocalizedUI>("Pair", [](ComponentTextLocalizedUI& t) {
    t.FormatParameters = {"3"};
    t.LocalizationKey("Pair");
  });
  Step();
  // "{0} of {1}" with the single parameter "3": the first place is filled, the second stays as
  // written.
  EXPECT_EQ(pair.Target()->Text(), "3 of {1}");
  EXPECT_TRUE(log.Contains(Level::Warning, "key 'Pair'"));
  EXPECT_TRUE(log.Contains(Level::Warning, "{1} refers to a parameter that is not held (1 held)"));
}

TEST(CompositeFormat, PlaceholdersTakeTheParametersAndEverythingElseStaysAsWritten) {
  struct Case {
    const char* format;
    std::vector<std::string> parameters;
    const char* text;
    // Whether the result should name a problem. A parameter left over is none; a place that cannot
    // be filled or a stray brace is.
    bool problem;
  };
  // Doubled braces stand for one brace: in "{{0}} is {0}" the first part becomes the plain text
  // "{0}" and the second takes the parameter. Only digits directly between the braces make an
  // index, so "{-1}" and "{0 }" stay as written. "{10}" takes the eleventh parameter, and a number
  // too long for an index is a problem like any other missing parameter.
  const Case cases[] = {
      {"No placeholders", {"unused"}, "No placeholders", false},
      {"{0}", {"120"}, "120", false},
      {"{1} before {0}, {1} again", {"a", "b"}, "b before a, b again", false},
      {"{{0}} is {0}; {{ and }}", {"x"}, "{0} is x; { and }", false},
      {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten", false},
      {"{0} and {2}", {"a"}, "a and {2}", true},
      {"{0}", {}, "{0}", true},
      {"{99999999999999999999999}", {"a"}, "{99999999999999999999999}", true},
      {"{name} {", {"a"}, "{name} {", true},
      {"{-1} {0 }", {"a"}, "{-1} {0 }", true},
      {"a } b", {}, "a } b", true},
      {"", {}, "", false},
  };
  for (const Case& c : cases) {
    const auto result = Localization::FormatComposite(c.format, c.parameters);
    EXPECT_EQ(result.text, c.text) << c.format;
    // An empty problem text means that the whole format was understood and filled.
    EXPECT_EQ(!result.problem.empty(), c.problem) << c.format << ": " << result.problem;
  }
}

TEST_F(LocalizedComponentsTest, WritingTheKeyShowsItsTextAtOnce) {
  auto& text = Make<TextLocalizedUI>("Text");
  auto& companion = Make<ComponentTextLocalizedUI>("Companion");
  // Gets the first frame over with, so the texts below come from writing the key alone.
  Step();
  text.LocalizationKey("Title");
  EXPECT_EQ(text.Text(), "Hello");
  // The same language, new parameters: the same key written again shows them.
  text.FormatParameters = {"7"};
  text.LocalizationKey("Score");
  EXPECT_EQ(text.Text(), "Score: 7");
  text.FormatParameters = {"8"};
  // An equal key must not be skipped as unchanged: writing it again is how new parameters reach
  // the screen.
  text.LocalizationKey("Score");
  EXPECT_EQ(text.Text(), "Score: 8");
  companion.FormatParameters = {"9"};
  companion.LocalizationKey("Score");
  EXPECT_EQ(companion.Target()->Text(), "Score: 9");
  // Whatever the state: a disabled widget shows the new key too.
  text.SetEnabled(false);
  text.LocalizationKey("Title");
  EXPECT_EQ(text.Text(), "Hello");

  // Even before the first frame, once the widget exists.
  auto& fresh = Make<TextLocalizedUI>("Fresh");
  // No frame has run since this widget was made, so writing the key has to reach the manager by
  // itself.
  fresh.LocalizationKey("Title");
  EXPECT_EQ(fresh.Text(), "Hello");
}

TEST_F(LocalizedComponentsTest, DisabledComponentsMissChangesAndCatchUpWhenEnabledAgain) {
  auto& text = Make<TextLocalizedUI>("Text", [](TextLocalizedUI& t) { t.LocalizationKey("Title"); });
  auto& companion = Make<ComponentTextLocalizedUI>("Companion", [](ComponentTextLocalizedUI& c) { c.LocalizationKey("Title"); });
  auto& image = Make<ImageLocalizedUI>("Image", [](ImageLocalizedUI& i) { i.LocalizationKey = "Flag"; });
  Step();
  // Brings the three kinds to one form, a text to compare. The image is compared by the name of
  // its texture, which has no folder: "flag_en".
  const std::vector<LocalizedShown> all = {
      {[&] { return text.Text(); }, &text},
      {[&] { return companion.Target()->Text(); }, &companion},
      {[&] { return image.sprite.texture ? image.sprite.texture->Name() : std::string(); }, &image},
  };
  const std::vector<std::string> english = {"Hello", "Hello", "flag_en"};
  const std::vector<std::string> german = {"Hallo", "Hallo", "flag_de"};

  // A component can be off by its own switch or because its object is inactive; both have to
  // behave alike.
  struct Way {
    const char* name;
    std::function<void(platform::Component&, bool)> set;
  };
  const Way ways[] = {
      {"component", [](platform::Component& c, bool on) { c.SetEnabled(on); }},
      {"object", [](platform::Component& c, bool on) { c.Object().SetActive(on); }},
  };
  // Follows the language across the rounds. Each round switches twice, to German and back, so both
  // begin in English.
  bool isGerman = false;
  for (const Way& way : ways) {
    // Bound at the start of a round: `before` keeps meaning the language the round began with,
    // although `isGerman` flips twice further down.
    const auto& before = isGerman ? german : english;
    const auto& after = isGerman ? english : german;
    for (const auto& each : all) way.set(*each.component, false);
    SwitchTo(isGerman ? "en" : "de");
    isGerman = !isGerman;
    // The change went by while the components were off, so they must still show the old language.
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].shown(), before[i]) << way.name << " disabled, kind " << i;
    for (const auto& each : all) way.set(*each.component, true);
    // Enabling alone brings the new language; there is neither a frame nor another change in
    // between.
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].shown(), after[i]) << way.name << " enabled again, kind " << i;
    // Listening again: the next change reaches them.
    SwitchTo(isGerman ? "en" : "de");
    isGerman = !isGerman;
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].shown(), before[i]) << way.name << " after the next change, kind " << i;
  }
}

TEST_F(LocalizedComponentsTest, LayoutsNameTheComponentsWithTheirKeysAndParameters) {
  // Both registrations must come before the template is loaded: one makes the "WidgetLayout"
  // builder known, the other the localized component types it names.
  platform::RegisterWidgetLayoutBuilder(Engine().Content());
  Localization::RegisterLocalizedComponents();
  WriteContent("UI/Scores.json", R"({"type": "ObjectTemplate", "builder": "WidgetLayout", "root": {
    "name": "Scores",
    "children": [
      {"name": "Score", "components": [{"type": "TextLocalizedUI", "key": "Score", "parameters": [120], "text": "Base",
                                        "fontSize": 40, "alignment": "MiddleRight"}]},
      {"name": "Title", "components": [{"type": "Text", "text": "Base title"},
                                        {"type": "ComponentTextLocalizedUI", "key": "Title"}]},
      {"name": "Flag", "components": [{"type": "ImageLocalizedUI", "key": "Flag", "sprite": "textures/base", "color": "#808080"}]},
      {"name": "Broken", "components": [{"type": "TextLocalizedUI", "key": 5, "parameters": "120"}]}]}})");
  // The node "Broken" has a wrong key and wrong parameters, yet the layout is still built and the
  // other nodes are complete.
  SceneObject& root = Engine().Content().LoadTemplate("UI/Scores")->Instantiate();

  auto* score = root.FindChild("Score")->GetComponent<TextLocalizedUI>();
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->BaseText(), "Base");
  EXPECT_EQ(score->fontSize, 40.0f);
  EXPECT_EQ(score->alignment, platform::TextAnchor::MiddleRight);
  EXPECT_EQ(score->LocalizationKey(), "Score");
  auto* title = root.FindChild("Title")->GetComponent<ComponentTextLocalizedUI>();
  ASSERT_NE(title, nullptr);
  // The plain text component stands ahead of the companion in the list, so its text is there to be
  // taken as the base.
  EXPECT_EQ(title->BaseText(), "Base title");
  // The companion uses the widget the layout gave its object.
  EXPECT_EQ(title->Target(), root.FindChild("Title")->GetComponent<platform::TextWidget>());
  auto* flag = root.FindChild("Flag")->GetComponent<ImageLocalizedUI>();
  ASSERT_NE(flag, nullptr);
  // The sprite named in the layout is the base picture; the flag takes its place only after the
  // first frame below.
  EXPECT_EQ(flag->BasePicture().texture, Texture("textures/base"));
  // Hex 80 is 128, so the red part is 128 / 255, about 0.502; the tolerance covers float rounding.
  EXPECT_NEAR(flag->color.r, 128.0f / 255.0f, 1e-6f);

  Step();
  // The layout gives the parameter as the number 120, and it is shown as the text "120".
  EXPECT_EQ(score->Text(), "Score: 120");
  EXPECT_EQ(title->Target()->Text(), "Hello");
  EXPECT_EQ(flag->sprite.texture, Texture("textures/flag_en"));
  // Each wrong value gets its own error with the layout, the path of the node, the component and
  // the field, so it can be found in the file.
  EXPECT_TRUE(log.Contains(Level::Error, "Layout 'Scores', node 'Scores/Broken', TextLocalizedUI 'key': should be a text"));
  EXPECT_TRUE(log.Contains(Level::Error, "Layout 'Scores', node 'Scores/Broken', TextLocalizedUI 'parameters': should be a list"));
}

}  // namespace
