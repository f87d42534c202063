// The font list and the layout list of the editor: which fonts are listed
// and in what order, opening on the current font, picking by typing or by
// clicking, Esc, empty lists, names with quotes and letters beyond ASCII,
// the save question before another layout is shown, and one list replacing
// the other.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "tests/app/editor/editor_fixture.h"

namespace kestrova::editor::testing {
namespace {

using platform::FontFamily;

constexpr int kAnsi = 0;
constexpr int kSymbol = 2;
constexpr int kOem = 255;
constexpr int kTrueType = 4;
constexpr int kRaster = 1;

std::vector<FontFamily> TrueTypeFamilies(const std::vector<std::string>& names) {
  std::vector<FontFamily> families;
  for (const std::string& name : names) families.push_back({name, kAnsi, kTrueType});
  return families;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

class PickListTest : public EditorTest {
 protected:
  menu::MenuClass& List() { return Editor().PickList(); }

  // The font list's rows (the engine's cells without its spare row).
  std::vector<std::string> FontRows() {
    const auto& def = List().Definition();
    if (def.cells.empty()) return {};
    std::vector<std::string> rows = def.cells[0];
    rows.resize(static_cast<std::size_t>(def.rfTRec));
    return rows;
  }

  void OpenFontField() { ClickControl(TopBar(), "Label1", kFontFieldIndex); }
  void OpenNameField() { ClickControl(BottomBar(), "Label1", kNameFieldIndex); }

  TForm& SearchBox() {
    return static_cast<menu::ToolkitMenuForm*>(List().SearchForm())->Template();
  }
  HeadlessWindow& SearchBoxWindow() { return *static_cast<HeadlessWindow*>(SearchBox().Window()); }
  std::string SearchText() {
    const Control* box = SearchBox().Text1.Get(1);
    return box ? box->text : "<none>";
  }

  // Typing into the open list's search box, as the keyboard gives it.
  void TypeInList(const std::string& text) {
    ASSERT_NE(List().SearchForm(), nullptr);
    SearchBoxWindow().InjectText(text);
  }
  void PressEnter() {
    ASSERT_NE(List().SearchForm(), nullptr);
    SearchBoxWindow().InjectKeyDown(platform::kVkReturn);  // its key-down ends the list
  }
  void PressEscape() {
    ASSERT_NE(List().SearchForm(), nullptr);
    SearchBoxWindow().InjectKeyDown(platform::kVkEscape);
  }

  // Clicks the visible row whose first cell reads `text` (trimmed): the
  // pointer rests on it first, so hovering puts the prompt there.
  void ClickRow(const std::string& text) {
    TForm* form = MenuForm(List());
    ASSERT_NE(form, nullptr);
    for (std::int16_t i : form->Label1.Indices()) {
      const Control* c = form->Label1.Get(i);
      if (c == nullptr || !c->visible || Trimmed(c->caption) != text) continue;
      auto* window = static_cast<HeadlessWindow*>(form->Window());
      const int x = static_cast<int>(c->left + c->width / 2);
      const int y = static_cast<int>(c->top + c->height / 2);
      window->InjectMouseMove(x, y);
      window->InjectMouseMove(x, y);
      window->InjectMouseDown(x, y);  // the press picks and ends the list with its window
      return;
    }
    FAIL() << "no visible row reads '" << text << "'";
  }

  // A press on the list's first cell as the router hands it over: an empty
  // list shows no cell to press.
  void PressFirstCell(const char* tag) {
    Editor().Ui().glCurProcName = tag;
    std::int16_t index = 1;
    std::int16_t key = 0;
    std::int16_t shift = 0;
    float x = 150;
    float y = 150;
    KBLLocalMenuClassProc(Editor(), "Label1MouseDown", index, 1, key, shift, x, y);
  }
  void PressDown() { SearchBoxWindow().InjectKey(platform::kVkDown); }

  // The list of a role, opened from its field, and its procedure-name tag.
  enum class Role { kFonts, kLayouts };
  void OpenList(Role role) { role == Role::kFonts ? OpenFontField() : OpenNameField(); }
  static const char* TagOf(Role role) { return role == Role::kFonts ? kFontListTag : kLayoutListTag; }

  // Installs fonts of these names, or stores layouts of these names (layout
  // n in font "Font " + name, key k giving 160 + n), before the program starts.
  void ProvideNames(Role role, const std::vector<std::string>& names) {
    if (role == Role::kFonts) {
      headless.SetFontFamilies(TrueTypeFamilies(names));
      return;
    }
    std::vector<StoredLayout> layouts;
    std::uint8_t code = 160;
    for (const std::string& name : names) layouts.push_back({name, "Font " + name, {{1, 'k', code++}}});
    StoreLayouts(layouts);
  }

  // What the editor shows once the name at position `n` of ProvideNames was picked.
  void ExpectPicked(Role role, const std::string& name, int n) {
    if (role == Role::kFonts) {
      ExpectFontShown(name);
      return;
    }
    EXPECT_EQ(Editor().EditedName, name);
    EXPECT_EQ(Editor().StoredName, name);
    EXPECT_EQ(Editor().LayoutFont, "Font " + name);
    EXPECT_EQ(Editor().Entry(1, 'k'), 160 + n);
  }

  void ExpectListClosed() {
    EXPECT_FALSE(Editor().PickListOpen);
    EXPECT_EQ(List().MenuIsLoadedYN, 0);
    EXPECT_EQ(List().moFrm, nullptr);
    EXPECT_EQ(List().glMenuRecset, nullptr);
    EXPECT_FALSE(Editor().layoutListRecords);
    EXPECT_FALSE(Editor().layoutListPort);
  }

  // The font shown everywhere the editor draws it: the font field, the
  // chooser's cells and its title bar.
  void ExpectFontShown(const std::string& font) {
    EXPECT_EQ(Editor().LayoutFont, font);
    EXPECT_EQ(LabelText(TopBar(), kFontFieldIndex), font);
    EXPECT_EQ(Editor().Chooser().Definition().fields[0].rfFldRowFontName, font);
    TForm* chooser = MenuForm(Editor().Chooser());
    ASSERT_NE(chooser, nullptr);
    const Control* title = chooser->ButTextLabel3.Get(1);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->caption, "Keyboard Layout For " + font);
  }
};

// ----- collecting and sorting the font names --------------------------------

TEST_F(PickListTest, FontsAreCollectedOnceByCharacterSetAndSortedOrdinally) {
  struct Case {
    const char* label;
    std::vector<FontFamily> families;
    std::vector<std::string> listed;
  } cases[] = {
      {"ANSI, symbol and OEM only",
       {{"Tahoma", kAnsi, kTrueType},
        {"Wingdings", kSymbol, kTrueType},
        {"Terminal", kOem, kRaster},
        {"Default Set", 1, kTrueType},
        {"Cyrillic Only", 204, kTrueType},
        {"MS Gothic", 128, kTrueType}},
       {"Tahoma", "Terminal", "Wingdings"}},
      {"a family in several sets is listed once",
       {{"Arial", 204, kTrueType}, {"Arial", kAnsi, kTrueType}, {"Arial", 161, kTrueType},
        {"Courier", kAnsi, kTrueType}, {"Arial", kOem, kTrueType}},
       {"Arial", "Courier"}},
      {"the raster Symbol stays out",
       {{"Symbol", kSymbol, kRaster}, {"Marlett", kSymbol, kTrueType}},
       {"Marlett"}},
      {"a TrueType Symbol is listed", {{"Symbol", kSymbol, kTrueType}}, {"Symbol"}},
      {"blank names stay out", {{"", kAnsi, kTrueType}, {"   ", kAnsi, kTrueType}, {"Arial", kAnsi, kTrueType}},
       {"Arial"}},
      {"capitals before small letters, letters beyond ASCII last",
       TrueTypeFamilies({"arial", "Zapf", "Arial", "\xC9lan", "_Under", "ARIAL Black", "Arial Black", "9 Pin"}),
       {"9 Pin", "ARIAL Black", "Arial", "Arial Black", "Zapf", "_Under", "arial", "\xC9lan"}},
  };
  OpenEditor();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Editor().FontNames.clear();
    headless.SetFontFamilies(c.families);
    EnumerateFonts(Editor());
    SortStrings(Editor().FontNames, 0, static_cast<long>(Editor().FontNames.size()) - 1);
    EXPECT_EQ(Editor().FontNames, c.listed);
  }
}

TEST_F(PickListTest, AtMost750FontsAreCollectedThenSorted) {
  std::vector<FontFamily> families;
  for (int i = 799; i >= 0; --i) {
    char name[16];
    std::snprintf(name, sizeof name, "Font %03d", i);
    families.push_back({name, kAnsi, kTrueType});
    families.push_back({std::string(name) + " CE", 238, kTrueType});  // never listed
  }
  headless.SetFontFamilies(families);
  OpenEditor();
  OpenFontField();
  const std::vector<std::string> rows = FontRows();
  ASSERT_EQ(rows.size(), 750u);
  EXPECT_EQ(rows.front(), "Font 050") << "the first 750 collected are 799 down to 50";
  EXPECT_EQ(rows.back(), "Font 799");
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
}

TEST_F(PickListTest, TenFontsOrFewerAreCollectedAfreshAtEveryOpening) {
  struct Case {
    const char* label;
    std::vector<std::string> first;
    std::vector<std::string> later;
    std::vector<std::string> listedLater;
  } cases[] = {
      {"ten or fewer: collected again", {"Tahoma", "Arial", "Courier"},
       {"Verdana", "Arial", "Tahoma", "Courier"}, {"Arial", "Courier", "Tahoma", "Verdana"}},
      {"more than ten: kept for the program's life",
       {"F01", "F02", "F03", "F04", "F05", "F06", "F07", "F08", "F09", "F10", "F11"},
       {"Arial"},
       {"F01", "F02", "F03", "F04", "F05", "F06", "F07", "F08", "F09", "F10", "F11"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    headless.SetFontFamilies(TrueTypeFamilies(c.first));
    OpenEditor();
    OpenFontField();
    PressEscape();
    // The same families reported again per character set, plus the new ones.
    std::vector<FontFamily> later = TrueTypeFamilies(c.later);
    for (const std::string& name : c.later) later.push_back({name, kOem, kTrueType});
    headless.SetFontFamilies(later);
    OpenFontField();
    EXPECT_EQ(FontRows(), c.listedLater);
  }
}

TEST(FontNameSort, SortsAnyRangeIntoOrdinalOrder) {
  std::mt19937 random(11);
  const std::string alphabet = "aAbBzZ _'\\\xE9\xC9" "09";
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> names(random() % 40);
    for (std::string& name : names) {
      for (std::size_t n = random() % 5; n > 0; --n) name += alphabet[random() % alphabet.size()];
    }
    const long lo = names.empty() ? 0 : static_cast<long>(random() % names.size());
    const long hi = names.empty() ? -1 : lo + static_cast<long>(random() % (names.size() - lo));
    std::vector<std::string> expected = names;
    std::sort(expected.begin() + lo, expected.begin() + hi + 1);  // std::string orders bytes unsigned
    SortStrings(names, lo, hi);
    ASSERT_EQ(names, expected) << "round " << round;
  }
  std::vector<std::string> two = {"b", "a"};
  SwapStrings(two, 0, 5);
  SortStrings(two, -3, 9);
  EXPECT_EQ(two, (std::vector<std::string>{"a", "b"})) << "indexes outside the array are left out";
}

// ----- the font list -----------------------------------------------------------

TEST_F(PickListTest, TheFontListOpensOnTheCurrentFont) {
  struct Case {
    const char* label;
    std::vector<std::string> fonts;
    std::string current;
    std::string prompted;
    std::string box;  // the search box shows the font when a row starts with it
  } cases[] = {
      {"the font is the first row and a longer name follows", {"Arial", "Arial Black", "Courier New"}, "Arial",
       "Arial", "Arial"},
      {"a capitalised longer name sorts first", {"Times", "TIMES NEW", "Verdana"}, "Times", "Times", "Times"},
      {"the font in other letter case", {"Arial", "Tahoma", "Verdana"}, "tahoma", "Tahoma", "tahoma"},
      {"a font not installed: the first row", {"Arial", "Tahoma"}, "Quillmarsh-K01", "Arial", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    headless.SetFontFamilies(TrueTypeFamilies(c.fonts));
    OpenEditor();
    Editor().LayoutFont = c.current;
    OpenFontField();
    ASSERT_TRUE(Editor().PickListOpen);
    EXPECT_EQ(MenuTitle(List()), "Select Font");
    EXPECT_EQ(SearchText(), c.box);
    const std::vector<std::string> rows = FontRows();
    ASSERT_GE(List().GetMenuLastCi(), 0);
    EXPECT_EQ(rows[static_cast<std::size_t>(List().GetMenuLastCi())], c.prompted);
  }
}

TEST_F(PickListTest, EscapeClosesTheFontListAndKeepsTheFont) {
  headless.SetFontFamilies(TrueTypeFamilies({"Arial", "Courier New", "Verdana"}));
  OpenEditor();
  ClickTop(kFontFieldIndex);  // the field's arrow button opens it too
  ASSERT_TRUE(Editor().PickListOpen);
  TypeInList("c");
  PressEscape();
  ExpectListClosed();
  ExpectFontShown(kStartingFont);
}

// A key on a bar with no text box to take it reaches the bar's handler as
// the form's own key, with no mouse button: the open list stays (a left
// button's event would close it).
TEST_F(PickListTest, AKeyOnTheBottomBarLeavesTheFontListOpen) {
  headless.SetFontFamilies(TrueTypeFamilies({"Arial", "Courier New", "Verdana"}));
  OpenEditor();
  ClickTop(kFontFieldIndex);
  ASSERT_TRUE(Editor().PickListOpen);
  static_cast<HeadlessWindow*>(BottomBar().Window())->InjectKey('A');
  EXPECT_TRUE(Editor().PickListOpen);
}

TEST_F(PickListTest, APickedFontBecomesTheLayoutFontWithoutMarkingAChange) {
  struct Case {
    const char* label;
    bool click;
  } cases[] = {{"typed and Enter", false}, {"clicked", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    headless.SetFontFamilies(TrueTypeFamilies({"Arial", "Courier New", "Verdana"}));
    OpenEditor();
    OpenFontField();
    if (c.click) {
      ClickRow("Courier New");
    } else {
      TypeInList("cou");
      PressEnter();
    }
    ExpectListClosed();
    ExpectFontShown("Courier New");
    EXPECT_FALSE(Editor().IsChanged);
  }
}

TEST_F(PickListTest, PickingTheFontInUseInOtherLetterCaseChangesNothing) {
  StoreLayouts({{"Phonetic", "arial", {{1, 'k', 170}}}});
  StoreDefaultName("Phonetic");
  headless.SetFontFamilies(TrueTypeFamilies({"Arial", "Verdana"}));
  OpenEditor();
  ASSERT_EQ(Editor().LayoutFont, "arial");
  OpenFontField();
  PressEnter();
  EXPECT_EQ(List().MenuLastPrompt, "Arial") << "the row picked is the installed spelling";
  ExpectListClosed();
  ExpectFontShown("arial");
}

// ----- the layout list ---------------------------------------------------------

const StoredLayout kHindi{"Hindi", "Mangal", {{1, 'k', 171}}};
const StoredLayout kKannada{"Kannada", "Tunga", {{1, 'k', 172}, {6, 'a', 201}}, 'Q'};
const StoredLayout kTamil{"Tamil", "Latha", {{1, 'k', 173}}};

TEST_F(PickListTest, TheLayoutListReadsACloneThatLivesWhileItIsOpen) {
  StoreLayouts({kTamil, kHindi, kKannada});
  StoreDefaultName("Tamil");
  OpenEditor();
  OpenNameField();
  ASSERT_TRUE(Editor().PickListOpen);
  ASSERT_TRUE(Editor().layoutListRecords);
  EXPECT_EQ(List().glMenuRecset, Editor().layoutListPort.get());
  EXPECT_EQ(List().Definition().rfTRec, 3);
  EXPECT_EQ(SearchText(), "");
  TForm* form = MenuForm(List());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Tag, kLayoutListTag);
  // The two field headers (drawn buttons 1 and 2).
  EXPECT_EQ(Trimmed(ButtonText(*form, 1)), "Keyboard Layout Name");
  EXPECT_EQ(Trimmed(ButtonText(*form, 2)), "Font Name");
  std::vector<std::string> shown;
  for (std::int16_t cell : {1, 3, 5}) shown.push_back(Trimmed(form->Label1.Get(cell)->caption));
  EXPECT_EQ(shown, (std::vector<std::string>{"Hindi", "Kannada", "Tamil"}));
  EXPECT_EQ(Trimmed(form->Label1.Get(4)->caption), "Tunga");
  PressEscape();
  ExpectListClosed();
  EXPECT_EQ(Editor().EditedName, "Tamil");
}

// A cell holds one line: a name wider than its column is cut at the column
// instead of being broken at its leading space onto a line below the cell,
// which left the cell empty for a name of 30 letters.
TEST_F(PickListTest, EveryLayoutNameIsListedOnItsOneLine) {
  const std::string thirtyLetters = "Abcdefghijklmnopqrstuvwxyzabcd";
  const std::string thirtyWithSpaces = "Abcdef Ghijklmn Opqrstu Vwxyza";
  StoreLayouts({{thirtyLetters, "Arial", {}}, {thirtyWithSpaces, "Arial", {}}, {"Tamil", "Latha", {}}});
  OpenEditor();
  OpenNameField();
  TForm* form = MenuForm(List());
  ASSERT_NE(form, nullptr);
  platform::RecordingCanvas canvas;
  form->PaintTo(canvas);
  for (const std::string& name : {thirtyLetters, thirtyWithSpaces, std::string("Tamil")}) {
    SCOPED_TRACE(name);
    const auto text = std::find_if(canvas.calls.begin(), canvas.calls.end(), [&](const platform::DrawCall& call) {
      return call.kind == platform::DrawCall::Kind::kText && Trimmed(call.text) == name;
    });
    ASSERT_NE(text, canvas.calls.end()) << "the name is painted";
    EXPECT_TRUE(text->layout.singleLine || !text->layout.wordWrap)
        << "painted on one line, cut at the column (" << text->rect.width << " pixels wide)";
    if (name != "Tamil") {
      EXPECT_GT(platform::HeadlessAdvance(text->font) * static_cast<int>(text->text.size()), text->rect.width)
          << "the name is wider than its column";
    }
  }
  PressEscape();
}

TEST_F(PickListTest, APickedLayoutIsLoaded) {
  struct Case {
    const char* label;
    bool click;
  } cases[] = {{"typed and Enter", false}, {"clicked", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    StoreLayouts({kTamil, kHindi, kKannada});
    StoreDefaultName("Tamil");
    OpenEditor();
    ClickBottom(kNameFieldIndex);  // the field's arrow button opens it too
    ASSERT_TRUE(Editor().PickListOpen);
    if (c.click) {
      ClickRow("Kannada");
    } else {
      TypeInList("kan");
      PressEnter();
    }
    ExpectListClosed();
    LayoutEditor& e = Editor();
    EXPECT_EQ(e.EditedName, "Kannada");
    EXPECT_EQ(e.StoredName, "Kannada");
    EXPECT_EQ(LabelText(BottomBar(), kNameFieldIndex), "Kannada");
    EXPECT_EQ(LabelText(TopBar(), kBannerIndex), "Keyboard Layout Alteration(Kannada)");
    ExpectFontShown("Tunga");
    EXPECT_EQ(e.Entry(1, 'k'), 172);
    EXPECT_EQ(e.Entry(6, 'a'), 201);
    EXPECT_EQ(e.LinkKeyCode, 'Q');
    EXPECT_TRUE(boxes.empty());
  }
}

TEST_F(PickListTest, UnsavedAssignmentsAreOfferedForSavingBeforeThePickedLayoutIsShown) {
  struct Case {
    const char* label;
    std::vector<BoxReply> replies;
    std::vector<std::string> storedAfter;
  } cases[] = {
      {"not saved", {No()}, {"Hindi", "Kannada", "Tamil"}},
      {"saved: Tamil renamed", {Yes(), Type("my own"), Enter(), Enter()}, {"Hindi", "Kannada", "My Own"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    StoreLayouts({kTamil, kHindi, kKannada});
    StoreDefaultName("Tamil");
    OpenEditor();
    ClickKey('a');
    ClickCharacter(200);
    ASSERT_TRUE(Editor().IsChanged);
    OpenNameField();
    TypeInList("hin");
    Reply(c.replies);
    PressEnter();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].substr(0, 5), "Save|");
    ExpectListClosed();
    EXPECT_EQ(Editor().EditedName, "Hindi");
    EXPECT_EQ(Editor().Entry(1, 'k'), 171);
    EXPECT_NE(Editor().Entry(1, 'a'), 200) << "Hindi's own assignment, not the unsaved one";
    EXPECT_FALSE(Editor().IsChanged);
    std::vector<std::string> stored;
    auto rs = Editor().LayoutRecords->Clone();
    for (bool on = rs->MoveFirst(); on && !rs->Eof(); on = rs->MoveNext()) {
      stored.push_back(store::SafeText(store::ReadFieldValue(*rs, "NAME")));
    }
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, c.storedAfter);
  }
}

// ----- both lists ------------------------------------------------------------

TEST_F(PickListTest, AnEmptyListPicksNothing) {
  struct Case {
    const char* label;
    Role role;
    bool click;
  } cases[] = {
      {"fonts, Enter", Role::kFonts, false},
      {"fonts, click", Role::kFonts, true},
      {"layouts, Enter", Role::kLayouts, false},
      {"layouts, click", Role::kLayouts, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    headless.SetFontFamilies({{"Cyrillic Only", 204, kTrueType}});  // no font is listed
    OpenEditor();
    OpenList(c.role);
    ASSERT_TRUE(Editor().PickListOpen);
    EXPECT_EQ(List().Definition().rfTRec, 0);
    if (c.click) {
      PressFirstCell(TagOf(c.role));
    } else {
      PressEnter();
    }
    ExpectListClosed();
    EXPECT_TRUE(Editor().IsNewLayout);
    EXPECT_EQ(Editor().EditedName, "");
    ExpectFontShown(kStartingFont);
    EXPECT_TRUE(boxes.empty());
  }
}

TEST_F(PickListTest, NamesWithQuotesAndLettersBeyondAsciiArePickedExactly) {
  // Letters beyond ASCII cannot be typed into the search box: the name is
  // reached by typing its beginning and stepping down, or by a click. The
  // names without the odd characters come first, so a pick that loses them
  // lands on the wrong row.
  const std::vector<std::string> lookAlikes = {"O Brien", "Say Hi", "100 Pure", "Back Slash", "Cafe"};
  struct Name {
    std::string name;
    std::string typed;  // empty: the row is clicked
    bool stepDown;      // then Down to the row after the typed beginning
  } picked[] = {
      {"O'Brien's", "O'Brien's", false},     {"Say \"Hi\"", "Say \"Hi\"", false},
      {"100% Pure", "100% Pure", false},     {"Back\\Slash", "Back\\Slash", false},
      {"Caf\xE9 Noir", "Caf", true},         {"\xC9t\xE9", "", false},
  };
  std::vector<std::string> names = lookAlikes;
  for (const Name& p : picked) names.push_back(p.name);
  for (Role role : {Role::kFonts, Role::kLayouts}) {
    SCOPED_TRACE(role == Role::kFonts ? "fonts" : "layouts");
    TearDown();
    SetUp();
    ProvideNames(role, names);
    OpenEditor();
    int n = static_cast<int>(lookAlikes.size());
    for (const Name& p : picked) {
      SCOPED_TRACE(p.name);
      OpenList(role);
      if (p.typed.empty()) {
        ClickRow(p.name);
      } else {
        TypeInList(p.typed);
        if (p.stepDown) PressDown();
        PressEnter();
      }
      ExpectListClosed();
      ExpectPicked(role, p.name, n++);
    }
  }
}

TEST_F(PickListTest, TheFontFieldReplacesAnOpenLayoutListAndTheNameFieldAnOpenFontList) {
  StoreLayouts({kTamil, kHindi});
  headless.SetFontFamilies(TrueTypeFamilies({"Arial", "Verdana"}));
  OpenEditor();
  OpenNameField();
  ASSERT_TRUE(Editor().layoutListRecords);
  OpenFontField();
  EXPECT_TRUE(Editor().PickListOpen);
  EXPECT_EQ(MenuForm(List())->Tag, kFontListTag);
  EXPECT_EQ(FontRows(), (std::vector<std::string>{"Arial", "Verdana"}));
  EXPECT_EQ(List().glMenuRecset, nullptr);
  EXPECT_FALSE(Editor().layoutListRecords) << "the layout list's clone is let go";
  OpenNameField();
  EXPECT_TRUE(Editor().PickListOpen);
  EXPECT_EQ(MenuForm(List())->Tag, kLayoutListTag);
  EXPECT_EQ(List().Definition().rfTRec, 2);
  TypeInList("tam");
  PressEnter();
  EXPECT_EQ(Editor().EditedName, "Tamil");
}

}  // namespace
}  // namespace kestrova::editor::testing
