// What the keyboard viewer shows: the title for each way it is opened, the
// 48 cells in order for every key type, the fonts of the cells, the grid and
// the buttons.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "app/ui/controls/drawn_buttons.h"

#include "tests/app/viewer/viewer_fixture.h"

namespace kestrova::viewer::testing {
namespace {

constexpr float kScale = 1.25f;  // 800 × 600 over the 640 × 480 reference screen

TEST_F(ViewerTest, MainMenuRowShowsTheDefaultLayoutsNormalKeys) {
  StartWithDemo();
  ClickViewerRow();
  HeadlessWindow* window = ViewerWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_NE(window->State(), platform::ShowState::kHidden);
  EXPECT_TRUE(window->HasFocus());
  EXPECT_EQ(Title(), "Layout Name : Symbol Demo, Font Name : Symbol, KeyType : Normal Keys");
  EXPECT_EQ(KeyCaptions(), BaseCharacters(kKeyTypeNormal));
  EXPECT_EQ(CharacterCaptions(), AssignedTexts(AsStored(LetterTables()), kKeyTypeNormal));
  // "a" is cell 23 of the unshifted keys: its character is code 192.
  EXPECT_EQ(View().Label1.Get(23)->caption, "a");
  EXPECT_EQ(View().Label2.Get(23)->caption, "\xC0");
}

// Each row opens the viewer one way and names the title and the character
// of the first letter key ("a", or "A" for shifted keys) it must show.
TEST_F(ViewerTest, TitleNamesLayoutFontAndKeyTypeForEachWayOfOpening) {
  struct Case {
    const char* label;
    int keyType;           // 0: from the main menu
    std::string name;      // the editor's layout name
    std::string defaultName;
    std::string title;
    std::string letterText;
  };
  const std::string quoted = "O'Brien's \"Keys\"";
  const std::string accented = "\xD1" "and\xFA \xE9";  // Ñandú é in the single-byte set
  const Case cases[] = {
      {"editor on a stored layout, Shift shown", 2, "Phonetic", "Symbol Demo",
       "Layout Name : Phonetic, Font Name : Arial, KeyType : Shift Keys", "\xE0"},
      {"each key type's caption: Ctrl", 3, "Phonetic", "Symbol Demo",
       "Layout Name : Phonetic, Font Name : Arial, KeyType : Ctrl Keys", " "},
      {"Alt", 4, "Phonetic", "", "Layout Name : Phonetic, Font Name : Arial, KeyType : Alt Keys",
       " "},
      {"F2", 5, "Phonetic", "", "Layout Name : Phonetic, Font Name : Arial, KeyType : F2 Keys", " "},
      {"Link", 6, "Phonetic", "", "Layout Name : Phonetic, Font Name : Arial, KeyType : Link Keys",
       ""},
      {"a key type out of range means normal keys", 9, "Phonetic", "",
       "Layout Name : Phonetic, Font Name : Arial, KeyType : Normal Keys", "\xC0"},
      {"a name with quotes is found as it is", 1, quoted, "",
       "Layout Name : " + quoted + ", Font Name : Symbol, KeyType : Normal Keys", "\xC1"},
      {"a name with letters beyond ASCII is found as it is", 1, accented, "",
       "Layout Name : " + accented + ", Font Name : Arial, KeyType : Normal Keys", "\xC2"},
      {"the stored spelling of a name asked in other letter case", 1, "PHONETIC", "",
       "Layout Name : Phonetic, Font Name : Arial, KeyType : Normal Keys", "\xC0"},
      {"a name that matches no layout: that name, empty cells", 1, "Nowhere", "Symbol Demo",
       "Layout Name : Nowhere, Font Name : Quillmarsh-K01, KeyType : Normal Keys", ""},
      {"the same name without its accents is another name", 1, "Nandu e", "",
       "Layout Name : Nandu e, Font Name : Quillmarsh-K01, KeyType : Normal Keys", ""},
      {"a layout whose font is not installed", 1, "Lost Font", "",
       "Layout Name : Lost Font, Font Name : Quillmarsh-K07 (Not Installed), KeyType : Normal Keys",
       "\xC0"},
      {"main menu, default layout", 0, "", "Symbol Demo",
       "Layout Name : Symbol Demo, Font Name : Symbol, KeyType : Normal Keys", "\xC0"},
      {"main menu, no default layout set", 0, "", "",
       "Layout Name : (No Default Layout Set), Font Name : Quillmarsh-K01, KeyType : Normal Keys",
       ""},
      {"editor on an unsaved layout with no name: the default", 2, "", "Symbol Demo",
       "Layout Name : Symbol Demo, Font Name : Symbol, KeyType : Shift Keys", "\xE0"},
  };
  StartWithDemo();
  store::KeyTables second = LetterTables();
  second[kKeyTypeNormal - 1]['a'] = 193;
  store::KeyTables third = LetterTables();
  third[kKeyTypeNormal - 1]['a'] = 194;
  AddLayout({"Phonetic", "Arial", LetterTables()});
  AddLayout({quoted, "Symbol", second});
  AddLayout({accented, "Arial", third});
  AddLayout({"Lost Font", "Quillmarsh-K07", LetterTables()});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh viewer each time, as after Esc.
    if (Screen().Viewer() != nullptr) View().CloseViewer();
    Shell().store.defaultLayoutName = c.defaultName;
    if (c.keyType == 0) {
      ClickViewerRow();
    } else {
      Screen().OpenFor(c.keyType, c.name);
    }
    ASSERT_TRUE(Screen().IsLoaded());
    EXPECT_EQ(Title(), c.title);
    const int shown = View().ViewerKeyType;
    const int letterCell = CellOf(shown, shown == kKeyTypeShift ? 'A' : 'a');
    EXPECT_EQ(View().Label2.Get(static_cast<std::int16_t>(letterCell))->caption, c.letterText);
  }
}

// The buttons switch the key type: the key cells list that type's base
// characters in ascending order, nine to a row, and the character cells the
// type's own table (Shift the shifted set, "Link Key" the Link table alone).
TEST_F(ViewerTest, EachKeyTypeButtonShowsItsKeysInOrderWithTheirCharacters) {
  Start();
  AddLayout({"Every Key", "Symbol", EveryKeyTables()});
  Screen().OpenFor(1, "Every Key");
  const char* captions[] = {"Normal Keys", "Shift Keys", "Ctrl Keys",
                            "Alt Keys",    "F2 Keys",    "Link Keys"};
  for (int type : {2, 3, 4, 5, 6, 1}) {
    SCOPED_TRACE(captions[type - 1]);
    ClickButton(type);
    EXPECT_EQ(View().ViewerKeyType, type);
    EXPECT_EQ(KeyCaptions(), BaseCharacters(type));
    EXPECT_EQ(CharacterCaptions(), AssignedTexts(EveryKeyTables(), type));
    EXPECT_EQ(Title(), std::string("Layout Name : Every Key, Font Name : Symbol, KeyType : ") +
                           captions[type - 1]);
  }
  ClickButton(2);
  const std::vector<std::string> keys = KeyCaptions();
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 3),
            (std::vector<std::string>{" ", "!", "\""}));
  // Code order on, cell by cell: "&" shows as itself, not as an access key.
  EXPECT_EQ(keys[6], "&");
  EXPECT_FALSE(View().Label1.Get(7)->useMnemonic);
}

TEST_F(ViewerTest, CellsLieNineToARowWithTheLastRowHoldingThree) {
  StartWithDemo();
  ClickViewerRow();
  struct Case {
    int cell;
    float keyLeft, top;
  };
  // Origin x0 = 1 + 70 × column, y0 = 21 + 30 × row; key label at x0 + 1,
  // character label at x0 + 36, both at y0 + 1.
  const Case cases[] = {{1, 2, 22}, {9, 562, 22}, {10, 2, 52}, {46, 2, 172}, {48, 142, 172}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const Control* key = View().Label1.Get(static_cast<std::int16_t>(c.cell));
    const Control* character = View().Label2.Get(static_cast<std::int16_t>(c.cell));
    ASSERT_NE(key, nullptr);
    ASSERT_NE(character, nullptr);
    EXPECT_FLOAT_EQ(key->left, c.keyLeft * kScale);
    EXPECT_FLOAT_EQ(key->top, c.top * kScale);
    EXPECT_FLOAT_EQ(character->left, (c.keyLeft + 35) * kScale);
    EXPECT_FLOAT_EQ(character->top, c.top * kScale);
    EXPECT_FLOAT_EQ(key->width, 35 * kScale);
    // As high as the cell between its grid lines (y0 + 1 to y0 + 29).
    EXPECT_FLOAT_EQ(character->height, 28 * kScale);
    EXPECT_TRUE(key->verticalCentre);
    EXPECT_TRUE(character->verticalCentre);
  }
  EXPECT_FALSE(View().Label1.Exists(49));
}

// The character cells take the font of the layout shown, the key cells keep
// "TIMES NEW ROMAN"; both at 20 points scaled, or smaller where the font's
// line would not fit the cell (the headless fonts' lines are tall: 1.2 em).
TEST_F(ViewerTest, CharacterCellsAreDrawnInTheLayoutsFont) {
  StartWithDemo();
  AddLayout({"Phonetic", "Arial", LetterTables()});
  Screen().OpenFor(1, "Symbol Demo");
  const platform::Fonts& fonts = headless.Get().fonts;
  for (const char* font : {"Symbol", "Arial"}) {
    SCOPED_TRACE(font);
    const double size = CellFontSize(fonts, font, kScale, kScale);
    EXPECT_LT(size, 20 * kScale);
    for (std::int16_t i : {1, 23, 48}) {
      const Control* character = View().Label2.Get(i);
      const Control* key = View().Label1.Get(i);
      EXPECT_EQ(character->font.name, font);
      EXPECT_DOUBLE_EQ(character->font.size, size);
      EXPECT_LE(fonts.MeasureText(character->font, "Wg")->height, 25 * kScale);
      EXPECT_EQ(character->foreColor, kViewerYellow);
      EXPECT_EQ(character->backColor, kViewerBackColor);
      EXPECT_EQ(character->alignment, 2);
      EXPECT_EQ(key->font.name, "TIMES NEW ROMAN");
      EXPECT_DOUBLE_EQ(key->font.size, CellFontSize(fonts, "TIMES NEW ROMAN", kScale, kScale));
      EXPECT_EQ(key->foreColor, kViewerDarkBlue);
    }
    Screen().OpenFor(1, "Phonetic");
  }
}

// Fonts whose line is `lineFactor` em high; "MISSING" cannot be measured.
class LineHeightFonts final : public platform::Fonts {
 public:
  explicit LineHeightFonts(double lineFactor) : factor_(lineFactor) {}
  std::optional<platform::PixelSize> MeasureText(const TextFont& font,
                                                 std::string_view) const override {
    if (font.name == "MISSING") return std::nullopt;
    return platform::PixelSize{10, static_cast<int>(std::ceil(font.size * 4 / 3 * factor_))};
  }
  std::vector<platform::FontFamily> EnumerateFontFamilies() const override { return {}; }

 private:
  double factor_;
};

// The cells' type: 20 points scaled while the line fits 25 units, else the
// largest quarter point whose line fits.
TEST(CellFontSize, KeepsTwentyPointsOrTheLargestSizeWhoseLineFits) {
  struct Case {
    const char* label;
    double lineFactor;
    const char* font;
    float scale;
    bool keepsTwenty;
  };
  const Case cases[] = {
      {"a short line keeps 20 points", 0.9, "Symbol", 1.6f, true},
      {"a tall line is brought down", 1.15, "Symbol", 1.6f, false},
      {"a very tall line at 640 x 480", 2.0, "Symbol", 1.0f, false},
      {"a font that cannot be measured keeps 20 points", 1.15, "MISSING", 1.6f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const LineHeightFonts fonts(c.lineFactor);
    const double size = CellFontSize(fonts, c.font, c.scale, c.scale);
    if (c.keepsTwenty) {
      EXPECT_DOUBLE_EQ(size, 20.0 * c.scale);
      continue;
    }
    TextFont font;
    font.name = c.font;
    font.size = size;
    EXPECT_LE(fonts.MeasureText(font, "Wg")->height, 25 * c.scale);
    font.size = size + 0.25;
    EXPECT_GT(fonts.MeasureText(font, "Wg")->height, 25 * c.scale);
  }
}

// Keys saved unassigned are stored as spaces and show a space; entries the
// record does not hold at all (here the blank Link field) show nothing.
TEST_F(ViewerTest, UnassignedKeysShowSpacesAndMissingEntriesShowNothing) {
  StartWithDemo();
  Screen().OpenFor(1, "Symbol Demo");
  EXPECT_EQ(View().Label2.Get(1)->caption, " ");   // the space key, saved unassigned
  EXPECT_EQ(View().Label2.Get(CellOf(kKeyTypeNormal, 'b'))->caption, "\xC1");
  ClickButton(6);
  EXPECT_EQ(CharacterCaptions(), std::vector<std::string>(kViewerCells, ""));
  EXPECT_EQ(View().ViewerKeyText(' '), std::string(1, '\0'));
  EXPECT_EQ(View().ViewerKeyText(200), "");
  EXPECT_EQ(View().ViewerKeyText(-1), "");
}

TEST_F(ViewerTest, NoStoredLayoutsShowTheKeysWithEmptyCells) {
  Start();
  ClickViewerRow();
  EXPECT_EQ(Title(), "Layout Name : Symbol Demo, Font Name : Quillmarsh-K01, KeyType : Normal Keys");
  EXPECT_EQ(KeyCaptions(), BaseCharacters(kKeyTypeNormal));
  EXPECT_EQ(CharacterCaptions(), std::vector<std::string>(kViewerCells, ""));
  // With the database closed (as around a backup) the viewer still opens.
  store::CloseLayoutDatabase(Shell().store);
  Screen().OpenFor(2, "Symbol Demo");
  EXPECT_EQ(Title(), "Layout Name : Symbol Demo, Font Name : Quillmarsh-K01, KeyType : Shift Keys");
}

TEST_F(ViewerTest, GridLinesAreTabledAndPaintedInFrontOfTheCells) {
  StartWithDemo();
  ClickViewerRow();
  KBViewForm& v = View();
  for (int k = 0; k <= 9; ++k) {
    SCOPED_TRACE(k);
    const Control* black = v.Line1.Get(static_cast<std::int16_t>(2 * k + 1));
    const Control* light = v.Line1.Get(static_cast<std::int16_t>(2 * k + 2));
    ASSERT_NE(black, nullptr);
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(black->x1, (1 + 70 * k) * kScale);
    EXPECT_FLOAT_EQ(light->x1, (2 + 70 * k) * kScale);
    EXPECT_FLOAT_EQ(black->y1, 21 * kScale);
    EXPECT_FLOAT_EQ(black->y2, 200 * kScale);
    EXPECT_EQ(black->borderColor, 0);
    EXPECT_EQ(light->borderColor, kGridShadeColor);
  }
  for (int r = 0; r <= 6; ++r) {
    SCOPED_TRACE(r);
    const Control* black = v.Line2.Get(static_cast<std::int16_t>(2 * r + 1));
    const Control* light = v.Line2.Get(static_cast<std::int16_t>(2 * r + 2));
    ASSERT_NE(black, nullptr);
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(black->y1, (20 + 30 * r) * kScale);
    EXPECT_FLOAT_EQ(light->y1, (21 + 30 * r) * kScale);
    EXPECT_FLOAT_EQ(black->x2, 632 * kScale);
    EXPECT_EQ(black->borderColor, 0);
    EXPECT_EQ(light->borderColor, kGridShadeColor);
  }
  EXPECT_FALSE(v.Line1.Exists(21));
  EXPECT_FALSE(v.Line2.Exists(15));

  // Each cell's labels reach over the next cell's lines; the lines must be
  // painted after the labels' backgrounds or the grid shows gaps.
  const auto calls = ViewerWindow()->Paint().calls;
  const Control* firstButton = v.ButLabel1.Get(1);
  ASSERT_NE(firstButton, nullptr);
  // The cells' backgrounds (the buttons' faces below the grid aside).
  auto lastCellFill = std::find_if(calls.rbegin(), calls.rend(), [&](const platform::DrawCall& c) {
    return c.kind == platform::DrawCall::Kind::kFill && c.color == kViewerBackColor &&
           c.rect.top < static_cast<int>(firstButton->top) - 1;
  });
  const auto firstGridLine =
      std::find_if(calls.begin(), calls.end(), [](const platform::DrawCall& c) {
        return c.kind == platform::DrawCall::Kind::kLine && c.color == kGridShadeColor;
      });
  ASSERT_NE(lastCellFill, calls.rend());
  ASSERT_NE(firstGridLine, calls.end());
  EXPECT_LT(calls.rend() - lastCellFill - 1, firstGridLine - calls.begin());
}

TEST_F(ViewerTest, WindowTitleAndButtonsLookAsTabled) {
  StartWithDemo();
  ClickViewerRow();
  HeadlessWindow* window = ViewerWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Caption(), "Quillmarsh Kestrova Keyboard Viewer");
  EXPECT_FALSE(window->Options().maxButton);
  EXPECT_TRUE(window->Options().minButton);
  EXPECT_EQ(window->Parent(), nullptr);
  const platform::TwipsRect at = window->Position();
  EXPECT_DOUBLE_EQ(at.left, 0);
  EXPECT_DOUBLE_EQ(at.top, 2200 * kScale);
  EXPECT_DOUBLE_EQ(at.width, 9600 * kScale);
  EXPECT_DOUBLE_EQ(at.height, 3900 * kScale);
  EXPECT_EQ(View().BackColor(), kViewerBackColor);

  const Control* title = View().Label3.Get(1);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->font.name, "ARIAL");
  EXPECT_FLOAT_EQ(title->font.size, 8 * kScale);
  EXPECT_TRUE(title->font.bold);
  EXPECT_TRUE(title->font.underline);
  EXPECT_EQ(title->foreColor, kViewerYellow);
  EXPECT_EQ(title->backColor, kViewerDarkBlue);
  EXPECT_FLOAT_EQ(title->width, 637 * kScale);

  const char* captions[] = {"Normal", "Shift", "Ctrl", "Alt", "F2", "Link Key", "Minimise"};
  for (std::int16_t i = 1; i <= 7; ++i) {
    SCOPED_TRACE(captions[i - 1]);
    const Control* base = View().ButLabel1.Get(i);
    const Control* text = View().ButTextLabel1.Get(i);
    ASSERT_NE(base, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->caption, captions[i - 1]);
    EXPECT_FLOAT_EQ(base->left, (70 + 71 * (i - 1)) * kScale);
    EXPECT_FLOAT_EQ(base->top, 209 * kScale);
    EXPECT_FLOAT_EQ(base->width, 71 * kScale);
    EXPECT_EQ(text->font.bold, i == 7);
    EXPECT_EQ(text->font.name, "ARIAL");
  }
  EXPECT_FALSE(View().ButLabel1.Exists(8));
}

// A press draws the button sunken; a release away from it switches nothing.
TEST_F(ViewerTest, ReleaseAwayFromAButtonSwitchesNothing) {
  StartWithDemo();
  ClickViewerRow();
  const Control* base = View().ButLabel1.Get(2);
  const int x = static_cast<int>(base->left + 5);
  const int y = static_cast<int>(base->top + 5);
  ViewerWindow()->InjectMouseDown(x, y);
  EXPECT_EQ(View().ButLine1.Get(ButtonLineElement(2, 1))->borderColor, 0);  // left edge dark
  ViewerWindow()->InjectMouseUp(x, y - 60);
  EXPECT_EQ(View().ButLine1.Get(ButtonLineElement(2, 1))->borderColor, 16777215);
  EXPECT_EQ(View().ViewerKeyType, 1);
}

// The button of the key type shown redraws nothing; "Minimise" minimises.
TEST_F(ViewerTest, ShownTypesButtonDoesNothingAndMinimiseMinimises) {
  StartWithDemo();
  ClickViewerRow();
  View().Label2.Get(1)->caption = "marker";
  ClickButton(1);
  EXPECT_EQ(View().Label2.Get(1)->caption, "marker");
  ClickButton(7);
  EXPECT_EQ(ViewerWindow()->State(), platform::ShowState::kMinimised);
  EXPECT_TRUE(Screen().IsLoaded());
  EXPECT_EQ(View().ViewerKeyType, 1);
}

// A minimised viewer shows nothing: a reader learns that every element is
// invisible and off the screen (Windows keeps the window far outside it),
// and sees them again once it is restored.
TEST_F(ViewerTest, AMinimisedViewersElementsAreInvisibleAndOffTheScreen) {
  StartWithDemo();
  ClickViewerRow();
  ClickButton(7);
  ASSERT_EQ(ViewerWindow()->State(), platform::ShowState::kMinimised);
  const platform::AccessibleNode tree = ViewerWindow()->AccessibleTree();
  int elements = 0;
  std::function<void(const platform::AccessibleNode&)> check = [&](const platform::AccessibleNode& n) {
    ++elements;
    EXPECT_TRUE(n.Has(platform::kStateInvisible) && n.Has(platform::kStateOffscreen)) << n.name;
    for (const auto& child : n.children) check(child);
  };
  check(tree);
  EXPECT_GT(elements, 50);
  ASSERT_TRUE(ViewerWindow()->Restore());
  EXPECT_FALSE(ViewerWindow()->AccessibleTree().Has(platform::kStateInvisible));
}

}  // namespace
}  // namespace kestrova::viewer::testing
