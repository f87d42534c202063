// Data entry, check boxes, horizontal field scrolling and results.
#include <gmock/gmock.h>

#include "menu_test_support.h"

namespace kestrova::menu::testing {
namespace {

// Three fields of four records in data-entry mode. Cells are numbered from 1 in reading order, so
// record r, field f is cell r*3+f+1: record 1, field 1 is cell 5. Box() and Cell() dereference the
// found control and return a copy, so a value already read does not follow later moves.
class MenuDataEntryTest : public MenuFixture {
 protected:
  void SetUp() override {
    long records = 4;
    menu.SetMenuCommonData("MENU", 3, records, 0, kMenuFore, kMenuBack, kFldFore, kFldBack, kPromptFore,
                           kPromptBack, "ARIAL", 10, "ARIAL", 8, "", "1", 3);
    menu.SetMenuFldData(0, 80, "Code", 0, "STRING", "", 0, 0, "ARIAL", 10, kRowFore, kRowBack, "");
    menu.SetMenuFldData(1, 120, "Name", 0, "STRING", "", 2, 1, "ARIAL", 10, kRowFore, kRowBack, "");
    menu.SetMenuFldData(2, 80, "Note", 0, "STRING", "", 1, 0, "ARIAL", 10, kRowFore, kRowBack, "");
    // Values are listed record by record, three per record, and the list ends with one empty
    // string. The padded "  first  " and " second " are expected trimmed once the box shows them.
    menu.SetMenuFldRowData({"a0", "  first  ", "x", "a1", " second ", "y", "a2", "third", "z", "a3", "", "w", ""});
    MenuOptions options;
    options.dataEntry = 1;
    options.wantInput = 1;
    options.scrollBarSize = 20;
    Show(menu, options);
  }
  MenuControlProps Box() { return *Form().Get("Text1", 1); }
  MenuControlProps Cell(int index) { return *Form().Get("Label1", index); }
};

// SetUp asked for input and a 20-wide scroll bar, but data-entry mode shows neither a search form
// nor a vertical bar (no Label3). The entry box opens over cell 1 (record 0, field 0) and shows
// "a0" in its own colours with the focus.
TEST_F(MenuDataEntryTest, TheBoxStartsOnTheFirstCellAndOptionsAreForcedOff) {
  EXPECT_EQ(menu.SearchForm(), nullptr);
  EXPECT_EQ(menu.VertBarWidth(), 0);
  EXPECT_FALSE(Form().Exists("Label3", 1));
  EXPECT_EQ(Box().rect.left, Cell(1).rect.left);
  EXPECT_EQ(Box().caption, "a0");
  EXPECT_EQ(Box().backColor, 210u);
  EXPECT_EQ(Box().foreColor, 16777215u);
  EXPECT_EQ(Form().FocusedArray(), "Text1");
}

// Moving the box to a field narrows it by 2 pixels plus the room its buttons take: 39 with both
// buttons, 19 with the list button alone. Each move sets ReplaceOnType to 1 again.
TEST_F(MenuDataEntryTest, TheBoxAndCellButtonsSitOnThePromptCell) {
  struct Case {
    const char* label;
    int field;
    double narrower;  // besides the 2 pixels every box loses
    bool add, list;
  } cases[] = {
      {"both buttons", 1, 39, true, true},
      {"list button only", 2, 19, false, true},
      {"no buttons", 0, 0, false, false},
  };
  for (const auto& c : cases) {
    // On record 0 the prompt cell of field f is cell f+1.
    menu.MoveToSpecifyFldNoForDataEntryInput(c.field);
    int cell = c.field + 1;
    MenuRect r = Cell(cell).rect;
    EXPECT_DOUBLE_EQ(Box().rect.width, r.width - 2 - c.narrower) << c.label;
    EXPECT_EQ(menu.ReplaceOnType(), 1) << c.label;
    // The add button is looked up by the cell index itself. The list button is looked up by the
    // index ListButtonIndex derives from the cell.
    const auto* add = Form().FindButton(cell, "BUTTON4");
    const auto* list = Form().FindButton(MenuClass::ListButtonIndex(cell), "BUTTON3");
    EXPECT_EQ(add != nullptr && add->visible, c.add) << c.label;
    EXPECT_EQ(list != nullptr && list->visible, c.list) << c.label;
    if (c.add) {
      // The add button starts 21 from the cell's right edge. When both buttons show, the list
      // button starts 41 from it, left of the add button.
      EXPECT_DOUBLE_EQ(add->rect.left, r.left + r.width - 21) << c.label;
    }
    if (c.add && c.list) {
      EXPECT_DOUBLE_EQ(list->rect.left, r.left + r.width - 41) << c.label;
    }
  }
  // Buttons of rows without the prompt exist hidden.
  const auto* hidden = Form().FindButton(3 + 2, "BUTTON4");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->visible);
}

// With a title bar, the list button of the first cell is a button of its
// own: the title keeps its caption and place, the list button sits at the
// cell's right end, and each is shown or hidden alone.
TEST_F(MenuFixture, ADataEntryTitleBarAndTheFirstCellsListButtonAreSeparateButtons) {
  long records = 2;
  menu.SetMenuCommonData("MENU", 1, records, 0, kMenuFore, kMenuBack, kFldFore, kFldBack, kPromptFore,
                         kPromptBack, "ARIAL", 10, "ARIAL", 8, "", "1", 3);
  menu.SetMenuFldData(0, 200, "Title", 0, "STRING", "", 1, 0, "ARIAL", 10, kRowFore, kRowBack, "");
  menu.SetMenuFldRowData({"a", "b", ""});
  MenuOptions options;
  options.dataEntry = 1;
  options.titleBar = 1;
  Show(menu, options);
  // Both buttons carry the name "BUTTON3", so only their indices (1 and ListButtonIndex(1)) tell
  // them apart. The EXPECT_NE checks that the two lookups reach different objects.
  const auto* title = Form().FindButton(1, "BUTTON3");
  const auto* list = Form().FindButton(MenuClass::ListButtonIndex(1), "BUTTON3");
  ASSERT_NE(title, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_NE(title, list);
  EXPECT_EQ(title->caption, "Title");
  EXPECT_EQ(title->rect.left, 0);
  EXPECT_TRUE(title->visible);
  const MenuRect cell = Form().Get("Label1", 1)->rect;
  EXPECT_DOUBLE_EQ(list->rect.left, cell.left + cell.width - 21);
  EXPECT_TRUE(list->visible);
  // SetMenuClassTitle renames only the title button; the list button keeps an empty caption.
  menu.SetMenuClassTitle("Renamed");
  EXPECT_EQ(title->caption, "Renamed");
  EXPECT_EQ(list->caption, "");
  // Switching the prompt off hides the list button with it, while the title button stays visible.
  menu.SetMenuPromptOnOrOff(0);
  EXPECT_FALSE(list->visible) << "the list button goes with the prompt";
  EXPECT_TRUE(title->visible) << "the title bar stays";
}

// Down (340) keeps field 1 and moves to record 1. The box lands on cell 5 with the trimmed
// "second".
TEST_F(MenuDataEntryTest, MovingDownTakesTheBoxToTheSameFieldOfTheNextRecord) {
  menu.MoveToSpecifyFldNoForDataEntryInput(1);
  EXPECT_EQ(Box().caption, "first");
  Key(340);
  EXPECT_EQ(menu.GetMenuLastCi(), 1);
  EXPECT_EQ(Box().caption, "second");
  EXPECT_EQ(Box().rect.top, Cell(5).rect.top);
  // After the first typed key the box is empty and ReplaceOnType drops to 0.
  Key('Q');
  EXPECT_EQ(Box().caption, "") << "the first typed character replaces the default";
  EXPECT_EQ(menu.ReplaceOnType(), 0);
}

// GetMenu_KeyDown takes the key by reference and may rewrite it. Each listed code without shift
// comes back 300 lower (337 gives 37, 346 gives 46). The same 336 with shift 2 is left as 336, and
// 8 is left as 8.
TEST_F(MenuDataEntryTest, EditingKeysAreHandedBackToTheBox) {
  struct Case {
    int key, shift, handedBack;
  } cases[] = {{337, 0, 37}, {339, 0, 39}, {346, 0, 46}, {336, 0, 36}, {335, 0, 35}, {336, 2, 336}, {8, 0, 8}};
  for (const auto& c : cases) {
    int key = c.key;
    menu.GetMenu_KeyDown(0, key, c.shift);
    EXPECT_EQ(key, c.handedBack) << c.key << "/" << c.shift;
  }
}

// With three fields to a row, cell 6 is row 2, field 2. The click makes that the prompt cell and
// moves the box onto it, where it shows "y".
TEST_F(MenuDataEntryTest, AClickOnACellMovesTheBoxThere) {
  menu.SetCurFldNoOnLabel1MouseDown(6, 1, 0, 0, 0, "");
  EXPECT_EQ(menu.PromptRow(), 2);
  EXPECT_EQ(menu.CurFld(), 2);
  EXPECT_EQ(Box().caption, "y");
}

// Check boxes on a 5-field grid of 6 records in single-field mode.
class MenuCheckBoxTest : public MenuFixture {
 protected:
  // Each cell in single-field mode has its own flag in shared.checkGrid. The grid has seven rows
  // for six records; the last row stays all zero in every case below.
  void SetUp() override {
    Define(5, 6, 50, RowNames(30), 0, "STRING", 3);
    MenuOptions options;
    options.singleField = 1;
    options.iconType = "CHECKBOX";
    Show(menu, options);
  }
  // GoTo moves to the record, then presses Right (339) or Left (337) until CurFld equals the
  // field. It relies on the field being reachable.
  void GoTo(long record, int field) {
    menu.MoveMenuToRec(record);
    while (menu.CurFld() < field) Key(339);
    while (menu.CurFld() > field) Key(337);
  }
  // Grid returns a copy, one row of uint8 flags per record, indexed [record][field].
  std::vector<std::vector<std::uint8_t>> Grid() { return shared.checkGrid; }
};

// A check at the anchor cell, then a Shift check elsewhere: every cell from
// the anchor to the current cell, in reading order, is checked.
TEST_F(MenuCheckBoxTest, AShiftExtensionChecksFromTheAnchorToTheCurrentCellInReadingOrder) {
  using Row = std::vector<std::uint8_t>;
  // In case one the anchor is record 2, field 3 and the end is record 4, field 1. Reading order
  // checks fields 3 and 4 of record 2, all of record 3, and fields 0 and 1 of record 4. In case
  // two the end lies before the anchor in the same record, and fields 1 to 4 are checked, so
  // direction does not matter.
  const Row none(5, 0);
  struct Case {
    const char* label;
    long anchorRecord;
    int anchorField;
    long record;
    int field;
    std::vector<Row> grid;
  } cases[] = {
      {"downwards over three records", 2, 3, 4, 1,
       {none, none, Row{0, 0, 0, 1, 1}, Row(5, 1), Row{1, 1, 0, 0, 0}, none, none}},
      {"upwards within one record", 3, 4, 3, 1, {none, none, none, Row{0, 1, 1, 1, 1}, none, none, none}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Calling SetUp again rebuilds the menu and grid for each case. ResetCheckBoxAnchor drops the
    // anchor left by the case before.
    SetUp();
    ASSERT_EQ(shared.checkGrid.size(), 7u);
    menu.ResetCheckBoxAnchor();
    GoTo(c.anchorRecord, c.anchorField);
    // The third argument 0 makes a plain check, which sets the anchor. The 1 in the next call is
    // the Shift extension, which fills the range back to that anchor.
    menu.SetMenuCheckBoxValue("", 1, 0, "");
    GoTo(c.record, c.field);
    menu.SetMenuCheckBoxValue("", 1, 1, "");
    EXPECT_EQ(Grid(), c.grid);
  }
}

// A plain check toggles one flag: it goes 1 and then back to 0. SelectClearAllCheckBoxes sets
// every flag of every row to 1, and the next call clears them all to 0.
TEST_F(MenuCheckBoxTest, TogglingTwiceRestoresAndSelectAllAlternates) {
  GoTo(1, 2);
  menu.SetMenuCheckBoxValue("", 1, 0, "");
  EXPECT_EQ(Grid()[1][2], 1);
  menu.SetMenuCheckBoxValue("", 1, 0, "");
  EXPECT_EQ(Grid()[1][2], 0);
  menu.SelectClearAllCheckBoxes();
  for (const auto& row : Grid()) EXPECT_THAT(row, ::testing::Each(1));
  menu.SelectClearAllCheckBoxes();
  for (const auto& row : Grid()) EXPECT_THAT(row, ::testing::Each(0));
}

// Five real fields of 100 in a 300-wide menu: the pseudo-field makes six.
class MenuFieldScrollTest : public MenuFixture {
 protected:
  // Cells are named r<record>f<field>, three records of five fields, each 100 wide.
  void SetUp() override {
    std::vector<std::string> cells;
    for (int r = 0; r < 3; ++r) {
      for (int f = 0; f < 5; ++f) cells.push_back("r" + std::to_string(r) + "f" + std::to_string(f));
    }
    Define(5, 3, 100, cells, 0, "STRING", 3);
    MenuOptions options;
    options.verticalLines = 1;
    Show(menu, options);
  }
};

// FirstScrolledField is the field shown in column 2, next to field 0, which never moves. Left at
// the start keeps it at 1. Each Right adds one up to 4, where the last field sits next to field 0;
// another Right keeps 4, and Left gives 3. When the first field is unchanged, the horizontal thumb
// (Label3 4) must not move.
TEST_F(MenuFieldScrollTest, ScrollsRightUntilTheLastFieldIsNextToFieldZero) {
  ASSERT_EQ(menu.GetMenuTotHorFld(), 6);
  struct Step {
    const char* key;
    int code;
    long first;
    const char* secondColumn;
  } steps[] = {
      {"Left at the start", 337, 1, "r0f1"}, {"Right", 339, 2, "r0f2"}, {"Right", 339, 3, "r0f3"},
      {"Right", 339, 4, "r0f4"},             {"Right at the end", 339, 4, "r0f4"}, {"Left", 337, 3, "r0f3"},
  };
  for (const auto& s : steps) {
    double thumbBefore = Form().Get("Label3", 4)->rect.left;
    long firstBefore = menu.FirstScrolledField();
    Key(s.code);
    EXPECT_EQ(menu.FirstScrolledField(), s.first) << s.key;
    EXPECT_EQ(Caption("Label1", 1), "r0f0") << s.key << ": field 0 stays";
    EXPECT_EQ(Caption("Label1", 2), s.secondColumn) << s.key;
    if (menu.FirstScrolledField() == firstBefore) {
      EXPECT_EQ(Form().Get("Label3", 4)->rect.left, thumbBefore) << s.key << ": the thumb stays";
    }
  }
}

// One Right puts field 2 in column 2. With n = 6 cells per row, cell 2 is the prompt row and keeps
// the prompt back colour. Cell n+2 is record 1's second column: it takes the menu back colour and
// shows "r1f2".
TEST_F(MenuFieldScrollTest, ThePromptRowKeepsItsColoursOtherRowsTakeTheMenuColours) {
  Key(339);
  int n = menu.GetMenuTotHorFld();
  EXPECT_EQ(Back(2), kPromptBack);
  EXPECT_EQ(Back(n + 2), kMenuBack);
  EXPECT_EQ(Caption("Label1", n + 2), "r1f2");
}

// The first round trip makes controls for each field as it comes into view, and that count is the
// baseline. A second identical round trip must add none, so controls once made are kept and
// reused.
TEST_F(MenuFieldScrollTest, ScrollingMakesControlsOnlyForFieldsComingIntoView) {
  Key(339);
  Key(339);
  Key(339);
  Key(337);
  Key(337);
  Key(337);
  long made = Form().CreatedControls();
  for (int i = 0; i < 3; ++i) Key(339);
  for (int i = 0; i < 3; ++i) Key(337);
  EXPECT_EQ(Form().CreatedControls(), made) << "a second round trip makes nothing";
}

// MouseDown on the horizontal thumb starts a drag. Each MouseMove x is taken from the press point,
// not from the last move. Trace: a large right move goes 1 to 2, a tiny one keeps 2, the next
// large right move gives 3, a large left move gives 2. After MouseUp, moves no longer scroll.
TEST_F(MenuFieldScrollTest, DraggingTheHorizontalThumbScrollsOneFieldPerStep) {
  double thumbLeft = Form().Get("Label3", 4)->rect.left;
  menu.GetMenuProc_LABEL3_MouseDown(4, 1, 0, 0, 0);
  menu.GetMenuProc_LABEL3_MouseMove(4, 1, 0, 15 * 200, 0);
  EXPECT_EQ(menu.FirstScrolledField(), 2);
  EXPECT_GT(Form().Get("Label3", 4)->rect.left, thumbLeft);
  menu.GetMenuProc_LABEL3_MouseMove(4, 1, 0, 15 * 1, 0);
  EXPECT_EQ(menu.FirstScrolledField(), 2) << "less than one step from the press";
  menu.GetMenuProc_LABEL3_MouseMove(4, 1, 0, 15 * 200, 0);
  EXPECT_EQ(menu.FirstScrolledField(), 3) << "dx is measured from the press, so each move beyond a step scrolls";
  menu.GetMenuProc_LABEL3_MouseMove(4, 1, 0, -15 * 200, 0);
  EXPECT_EQ(menu.FirstScrolledField(), 2);
  menu.GetMenuProc_LABEL3_MouseUp(4, 1, 0, 0, 0);
  menu.GetMenuProc_LABEL3_MouseMove(4, 1, 0, 15 * 200, 0);
  EXPECT_EQ(menu.FirstScrolledField(), 2) << "no drag after the release";
}

// The return field of a "MENU" menu gives its text only while it is in
// view: eight fields of 100 in a 300-wide menu make headers for fields 0 to
// 3, so field 6 has none until the fields are scrolled to it.
TEST_F(MenuFixture, AReturnFieldOutOfViewGivesAnEmptyPrompt) {
  struct Case {
    const char* label;
    const char* returnField;
    int rights, lefts;  // arrow presses before Enter
    const char* prompt;
  } cases[] = {
      {"in view", "1", 0, 0, "r0f1"},
      {"header never made", "6", 0, 0, ""},
      {"scrolled into view", "6", 5, 0, "r0f6"},
      {"scrolled out and back", "1", 5, 5, "r0f1"},
  };
  // Each case defines and shows a fresh eight-field, one-record menu. Five Rights bring field 6
  // into view and make its header. Headers once made stay, so field 1 still answers after five
  // Rights and five Lefts.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> cells;
    for (int f = 0; f < 8; ++f) cells.push_back("r0f" + std::to_string(f));
    Define(8, 1, 100, cells, 0, "STRING", 3);
    MenuOptions options;
    options.returnField = c.returnField;
    Show(menu, options);
    for (int i = 0; i < c.rights; ++i) Key(339);
    for (int i = 0; i < c.lefts; ++i) Key(337);
    Key(13);
    EXPECT_EQ(menu.MenuLastKey, 13);
    EXPECT_EQ(menu.MenuLastPrompt, c.prompt);
  }
}

// Showing again on the same instance keeps the form object and makes no controls. The fresh
// definition restarts at record 0 with "R00" on top, not at record 12.
TEST_F(MenuFixture, GetMenuAgainReusesTheFormAndItsControls) {
  Define(1, 20, 280, RowNames(20));
  MenuOptions options;
  Show(menu, options);
  MenuFormPort* form = menu.moFrm.get();
  long made = Form().CreatedControls();
  menu.MoveMenuToRec(12);
  // The program defines a menu afresh before each GetMenu.
  Define(1, 20, 280, RowNames(20));
  Show(menu, options);
  EXPECT_EQ(menu.moFrm.get(), form);
  EXPECT_EQ(Form().CreatedControls(), made);
  EXPECT_EQ(menu.GetMenuLastCi(), 0);
  EXPECT_EQ(Caption("Label1", 1), "R00");
}

// Both instances use the same shared state. Showing the second at subMenuLevel 1 sets
// shared.curSubMenuLevel to 1. MenuNextRow on the first menu repaints its prompt and takes the
// level back to 0.
TEST_F(MenuFixture, PaintingThePromptTakesOverTheSharedSubMenuLevel) {
  MenuClass second(shared, host);
  Define(1, 3, 100, RowNames(3));
  MenuOptions top;
  Show(menu, top);
  EXPECT_EQ(shared.curSubMenuLevel, 0);
  long records = 2;
  second.SetMenuCommonData("MENU", 1, records, 0, 0, 0, 0, 0, 0, 0, "ARIAL", 10, "ARIAL", 8, "", "1", 2);
  second.SetMenuFldData(0, 100, "T", 0, "STRING", "", 0, 0, "ARIAL", 10, 0, 0, "");
  second.SetMenuFldRowData({"x", "y", ""});
  MenuOptions sub;
  sub.subMenuLevel = 1;
  Show(second, sub);
  EXPECT_EQ(shared.curSubMenuLevel, 1);
  menu.MenuNextRow();
  EXPECT_EQ(shared.curSubMenuLevel, 0);
}

// With one field of 500, Right leaves FirstScrolledField at 1, and column 1 still shows record 0.
TEST_F(MenuFixture, ASingleFieldMenuNeverScrolls) {
  Define(1, 3, 500, RowNames(3));
  MenuOptions options;
  Show(menu, options);
  Key(339);
  EXPECT_EQ(menu.FirstScrolledField(), 1);
  EXPECT_EQ(Caption("Label1", 1), "R00");
}

// In a "MENU" a DOUBLE of -2.5 shows as "2.50 " without its sign. Both 0 and the empty value show
// as one space.
TEST_F(MenuFixture, DoubleCellsOfAMenuShowWithoutSignAndZeroBlank) {
  Define(1, 3, 100, {"-2.5", "0", ""}, 1, "DOUBLE");
  MenuOptions options;
  options.height = 305;
  Show(menu, options);
  EXPECT_EQ(Caption("Label1", 1), "2.50 ");
  EXPECT_EQ(Caption("Label1", 2), " ");
  EXPECT_EQ(Caption("Label1", 3), " ");
}

// A two-field menu of three records with a title bar, for the accessors.
class MenuAccessorTest : public MenuFixture {
 protected:
  void SetUp() override {
    Define(2, 3, 100, {"a", "b", "c", "d", "e", "f"});
    MenuOptions options;
    options.titleBar = 1;
    Show(menu, options);
  }
};

// A cell written through the setter reads back through the getter with the same arguments. A field
// or record out of range gives an empty string, not a failure.
TEST_F(MenuAccessorTest, CellDataIsSetAndReadByFieldAndRecord) {
  menu.SetDataOfRowWithGivenRowAndFldNo(1, 2, "F2");
  EXPECT_EQ(menu.GetDataOfRowWithGivenFldNo(1, 2), "F2");
  EXPECT_EQ(menu.GetDataOfRowWithGivenFldNo(5, 0), "") << "no such field";
  EXPECT_EQ(menu.GetDataOfRowWithGivenFldNo(0, 99), "") << "no such record";
}

TEST_F(MenuAccessorTest, TheTitleBarTakesANewTitle) {
  menu.SetMenuClassTitle("New title");
  EXPECT_EQ(Form().FindButton(1, "BUTTON3")->caption, "New title");
}

// SetCaptionOfCurLabel1 changes only the prompt cell's shown caption, not the definition matrix.
// The getter's key picks the value: "CAPTION" the caption, "FLDNO" the field as text, "TOP" the
// cell's top as text, and anything else an empty string.
TEST_F(MenuAccessorTest, ThePromptCellsCaptionFieldAndTopAreReadBack) {
  menu.SetCaptionOfCurLabel1("shown");
  EXPECT_EQ(menu.GetCurLabel1TOPCaptionFldNo("CAPTION"), "shown");
  EXPECT_EQ(menu.Definition().cells[0][0], "a") << "the matrix is not changed";
  EXPECT_EQ(menu.GetCurLabel1TOPCaptionFldNo("FLDNO"), "0");
  EXPECT_EQ(menu.GetCurLabel1TOPCaptionFldNo("TOP"), "34");
  EXPECT_EQ(menu.GetCurLabel1TOPCaptionFldNo("OTHER"), "");
}

// The font and back colour go to every row cell, including the prompt cell. The prompt is then
// repainted, so cell 1 keeps the prompt back colour, not 10138823.
TEST_F(MenuAccessorTest, ARowFontForEveryCellKeepsThePromptPainted) {
  menu.SetMenuClassFldALLRowFont("SYMBOL", 18, 0, 10138823, "");
  EXPECT_EQ(Form().Get("Label1", 3)->fontName, "SYMBOL");
  EXPECT_EQ(Back(3), 10138823u);
  EXPECT_EQ(Back(1), kPromptBack) << "the prompt is painted again";
}

// ClearAllMenuLabel1 empties the captions. After UnLoadMenuClass, GetMenuLeft gives 0 and the
// caption key gives an empty string.
TEST_F(MenuAccessorTest, ClearingEmptiesTheCellsAndUnloadingTheAccessors) {
  menu.ClearAllMenuLabel1();
  EXPECT_EQ(Caption("Label1", 1), "");
  menu.UnLoadMenuClass();
  EXPECT_EQ(menu.GetMenuLeft(), 0);
  EXPECT_EQ(menu.GetCurLabel1TOPCaptionFldNo("CAPTION"), "");
}

// CharacterChooser hands out the same instance on each call. The two menus get separate forms and
// separate current records, so moving the chooser to record 3 leaves the key list on 0.
TEST_F(MenuFixture, FourInstancesKeepTheirOwnFormsAndPrompts) {
  MenuInstances instances(shared, host);
  MenuClass& chooser = instances.CharacterChooser();
  MenuClass& keys = instances.KeyList();
  EXPECT_EQ(&chooser, &instances.CharacterChooser());
  for (MenuClass* m : {&chooser, &keys}) {
    long records = 5;
    m->SetMenuCommonData("MENU", 1, records, 0, 0, 0, 0, 0, 0, 0, "ARIAL", 10, "ARIAL", 8, "", "1", 2);
    m->SetMenuFldData(0, 100, "T", 0, "STRING", "", 0, 0, "ARIAL", 10, 0, 0, "");
    std::vector<std::string> rows = RowNames(5);
    rows.emplace_back();
    m->SetMenuFldRowData(rows);
    MenuOptions options;
    Show(*m, options);
  }
  chooser.MoveMenuToRec(3);
  EXPECT_EQ(chooser.GetMenuLastCi(), 3);
  EXPECT_EQ(keys.GetMenuLastCi(), 0);
  EXPECT_NE(chooser.moFrm.get(), keys.moFrm.get());
}

}  // namespace
}  // namespace kestrova::menu::testing
