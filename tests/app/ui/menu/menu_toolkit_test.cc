// The engine on the real forms toolkit over the headless platform: events
// raised by injected input, named and routed by tag to a handler that
// forwards them to the engine, as the program's screens do.
#include <gmock/gmock.h>

#include "app/ui/controls/control_factory.h"
#include "app/ui/forms/program_context.h"
#include "app/ui/menu/menu_class.h"
#include "app/ui/menu/toolkit_menu.h"
#include "menu_test_support.h"
#include "platform/headless/headless_platform.h"

namespace kestrova::menu::testing {
namespace {

// Members are built in declaration order: the headless platform at 640 by 480, the program context
// over it, the toolkit host over the context, and then the engine over the host.
class ToolkitMenuTest : public ::testing::Test {
 protected:
  platform::HeadlessPlatform headless{platform::PixelSize{640, 480}};
  ProgramContext ctx{headless.Get()};
  ToolkitMenuHost host{ctx};
  MenuShared shared;
  MenuClass menu{shared, host};
  std::vector<std::string> routed;

  // The screen is measured before each test so the context's scale values match the platform's
  // screen.
  void SetUp() override { MeasureScreen(ctx); }

  // A handler of the shape the program's screens use.
  void RouteTo(const std::string& tag) {
    // The handler is registered under a tag and receives each event's name. Index, key, shift and
    // the position come by reference, so the handler can change them.
    bool ok = ctx.router.Register(tag, [this](const std::string& name, std::int16_t& index, std::int16_t button,
                                              std::int16_t& key, std::int16_t& shift, float& x, float& y) {
      // The name of every routed event is recorded in routed.
      routed.push_back(name);
      // Escape in the search box unloads the menu here rather than going to the engine.
      if (name == "Text1KeyDown" && key == 27) {
        menu.UnLoadMenuClass();
      } else if (name == "Text1KeyDown" && (key >= 32 || key == 13)) {
        int code = key;
        menu.GetMenu_KeyDown(index, code, shift);
        // The engine may change the key, so its value is written back for the toolkit.
        key = static_cast<std::int16_t>(code);
      } else if (name == "Text1KeyChange") {
        menu.GetMenu_KeyChange(index);
      } else if (name == "Label1MouseDown") {
        menu.GetMenuProc_Label1_MouseDown(index, button, shift, x, y);
      } else if (name == "Label1MouseMove") {
        menu.GetMenuProc_Label1_MouseMove(index, button, shift, x, y);
      }
    });
    ASSERT_TRUE(ok);
  }

  TForm& MenuForm() { return static_cast<ToolkitMenuForm*>(menu.moFrm.get())->Template(); }
  TForm& SearchBoxForm() { return static_cast<ToolkitMenuForm*>(menu.SearchForm())->Template(); }
  platform::HeadlessWindow& WindowOf(Form& form) { return *static_cast<platform::HeadlessWindow*>(form.Window()); }
  // Pixel centre of a cell, relative to the menu form.
  std::pair<int, int> CellCentre(int cell) {
    // Control geometry is in pixels relative to the form, and the centre is truncated to whole
    // pixels.
    Control* c = MenuForm().Label1.Get(static_cast<std::int16_t>(cell));
    return {static_cast<int>(c->left + c->width / 2), static_cast<int>(c->top + c->height / 2)};
  }
};

// This is the main menu of MenuMainMouseTest, here with real controls and injected input. The
// prompt background 140 and the field background 11124683 tell the prompted row from the others.
TEST_F(ToolkitMenuTest, TheMainMenuIsWorkedWithTheMouse) {
  RouteTo("GETMAINMENUPROC");
  long records = 6;
  menu.SetMenuCommonData("MENU", 1, records, 0, 0, 11124683, 65535, 9181192, 16777215, 140, "TIMES NEW ROMAN", 16,
                         "ARIAL", 10, "", "1", 7);
  menu.SetMenuFldData(0, 300, "Quillmarsh Kestrova Menu", 0, "STRING", "NAME", 0, 0, "TIMES NEW ROMAN", 16, 0,
                      11124683, "");
  // Six captions are followed by one trailing empty element that is not used.
  menu.SetMenuFldRowData({"       &Keyboard Layout", "       Keyboard &Viewer", "       &Help", "       &About",
                          "       &Load", "       &UnLoad", ""});
  menu.SetPromptIconDataArrayValues(270, 25, {107, 114, 108, 113, 101, 102});
  MenuOptions o;
  o.procName = "GETMAINMENUPROC";
  o.left = 312;
  o.top = 125;
  o.height = 305;
  o.mnemonic = 1;
  o.titleBar = 1;
  o.iconType = "ICON";
  Show(menu, o);
  EXPECT_EQ(ctx.glCurProcName, "GETMAINMENUPROC");
  EXPECT_EQ(MenuForm().Tag, "GETMAINMENUPROC");
  EXPECT_TRUE(MenuForm().Visible());
  EXPECT_EQ(MenuForm().Label1.Get(3)->caption, "       &Help");
  EXPECT_TRUE(MenuForm().Label1.Get(3)->useMnemonic);
  EXPECT_EQ(MenuForm().Image1.Get(3)->pictureNumber, 108);
  // Before any input, the prompt is on row 1.
  EXPECT_EQ(MenuForm().Label1.Get(1)->backColor, 140u);

  auto [x, y] = CellCentre(3);
  // Two real moves are needed. The first only arms hovering; the second, one pixel over, moves the
  // prompt to row 3, which takes colour 140 while row 1 goes back to 11124683.
  WindowOf(MenuForm()).InjectMouseMove(x, y);
  EXPECT_EQ(menu.PromptRow(), 1) << "the first move only arms hovering";
  WindowOf(MenuForm()).InjectMouseMove(x + 1, y);
  EXPECT_EQ(menu.PromptRow(), 3);
  EXPECT_EQ(MenuForm().Label1.Get(3)->backColor, 140u);
  EXPECT_EQ(MenuForm().Label1.Get(1)->backColor, 11124683u);
  // The click on the prompted cell picks "&Help", record 2, with key 13.
  WindowOf(MenuForm()).InjectClick(x, y);
  EXPECT_EQ(menu.MenuLastPrompt, "&Help");
  EXPECT_EQ(menu.MenuLastKey, 13);
  EXPECT_EQ(menu.GetMenuLastCi(), 2);
}

// A one-field font list with a search box. defSearch "Times New Roman" fills the box and puts the
// prompt on that record, 4 counting from 0.
TEST_F(ToolkitMenuTest, TheFontListSearchBoxTypesCompletesAndCloses) {
  RouteTo("KBLFONTNAMESLOCALMENUCLASSPROC");
  std::vector<std::string> fonts = {"Arial", "Courier New", "Tahoma", "Times", "Times New Roman", "Verdana"};
  long records = static_cast<long>(fonts.size());
  menu.SetMenuCommonData("MENU", 1, records, 0, 9181192, 9819565, 9181192, 12632256, 16777215, 140, "ARIAL", 10,
                         "ARIAL", 8, "", "1", 3);
  menu.SetMenuFldData(0, 180, "Select Font", 0, "STRING", "", 0, 0, "ARIAL", 10, 9181192, 9819565, "");
  fonts.emplace_back();
  menu.SetMenuFldRowData(fonts);
  MenuOptions o;
  o.procName = "KBLFONTNAMESLOCALMENUCLASSPROC";
  o.left = 432;
  o.top = 53;
  o.width = 200;
  o.height = 381;
  o.wantInput = 1;
  o.giLeft = 442;
  o.giTop = 36;
  o.titleBar = 1;
  o.defSearch = "Times New Roman";
  Show(menu, o);
  ASSERT_NE(menu.SearchForm(), nullptr);
  Control* box = SearchBoxForm().Text1.Get(1);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text, "Times New Roman");
  EXPECT_EQ(menu.GetMenuLastCi(), 4);
  EXPECT_EQ(SearchBoxForm().Tag, "KBLFONTNAMESLOCALMENUCLASSPROC");

  auto& window = WindowOf(SearchBoxForm());
  // Typing 'v' first replaces the default text and finds Verdana, record 5. A following 't' would
  // make "vt", which matches nothing, so it is dropped and the box keeps "v". Home empties the box
  // and goes to record 0. "tim" then finds Times, record 3, and 'q' is dropped the same way. A
  // space after "times" gives "Times ", in the case of the record's text. After "Times n", another
  // space completes the box to "Times New ", on record 4.
  struct Step {
    int key;  // character code, or a virtual key above 255 less 300
    const char* box;
    long record;
  } steps[] = {
      {'v', "v", 5},        {'t', "v", 5},         {300 + platform::kVkHome, "", 0},
      {'t', "t", 2},        {'i', "ti", 3},        {'m', "tim", 3},
      {'q', "tim", 3},      {'e', "time", 3},      {'s', "times", 3},
      {' ', "Times ", 3},   {'n', "Times n", 4},   {' ', "Times New ", 4},
  };
  for (const auto& s : steps) {
    // Step codes above 255 are virtual keys plus 300 and are injected as key events. The rest are
    // injected as character presses.
    if (s.key > 255) {
      window.InjectKey(s.key - 300);
    } else {
      window.InjectKeyPress(s.key);
    }
    EXPECT_EQ(box->text, s.box) << "after " << s.key;
    EXPECT_EQ(menu.GetMenuLastCi(), s.record) << "after " << s.key;
  }
  window.InjectKey(platform::kVkNext);  // Page Down: box emptied, prompt moves
  EXPECT_EQ(box->text, "");
  // Record 5, Verdana, is the last of the six fonts.
  EXPECT_EQ(menu.GetMenuLastCi(), 5);
  window.InjectKey(platform::kVkReturn);
  // Enter picks the prompted font.
  EXPECT_EQ(menu.MenuLastPrompt, "Verdana");
  window.InjectKeyDown(platform::kVkEscape);  // the key-down closes the window
  EXPECT_EQ(menu.MenuLastKey, 27);
  // After Escape, the engine reports key 27, is no longer loaded and has released its form.
  EXPECT_EQ(menu.MenuIsLoadedYN, 0);
  EXPECT_EQ(menu.moFrm, nullptr);
}

// Scale and twips come from the measured screen: 1024 / 640 and 768 / 480 are both 1.6, with 15
// twips per pixel.
TEST_F(ToolkitMenuTest, HostServicesReachTheProgramAndItsPlatform) {
  headless.SetScreen({1024, 768});
  MeasureScreen(ctx);
  MenuScreen screen = host.Screen();
  EXPECT_FLOAT_EQ(static_cast<float>(screen.glScaleX), 1.6f);
  EXPECT_FLOAT_EQ(static_cast<float>(screen.glScaleY), 1.6f);
  EXPECT_DOUBLE_EQ(screen.glTwipsPerPixelX, 15);
  // The host forwards the current procedure name to the context. It sends Enter as two events for
  // key 13, flagged false and then true, and passes the sleep to the platform's pause.
  host.SetCurProcName("KBLMENUCLASS2PROC");
  EXPECT_EQ(ctx.glCurProcName, "KBLMENUCLASS2PROC");
  host.SendEnter();
  EXPECT_THAT(headless.sentKeys,
              ::testing::ElementsAre(std::pair<int, bool>{13, false}, std::pair<int, bool>{13, true}));
  host.SleepMs(40);
  EXPECT_EQ(headless.pauseMilliseconds, 40);
}

// Four fields over 12 records give 48 one-character cells from '!' up, so cell 48 is '!' + 47 =
// 'P'. All 12 rows fit on the page, and the form loads more elements than the 48 cell labels.
TEST_F(ToolkitMenuTest, UnloadingRemovesTheFormsControlsAndTheNextGetMenuMakesThemAgain) {
  RouteTo("KBLMENUCLASS2PROC");
  long records = 12;
  menu.SetMenuCommonData("MENU", 4, records, 0, 0, 10138823, 16777215, 6655145, 16777215, 140, "TIMES NEW ROMAN", 14,
                         "TIMES NEW ROMAN", 8, "", "1", 2);
  for (int f = 0; f < 4; ++f) {
    menu.SetMenuFldData(f, 24, "", 2, "STRING", "", 0, 0, "TIMES NEW ROMAN", 14, 0, 10138823, "");
  }
  std::vector<std::string> keys;
  for (int i = 0; i < 48; ++i) keys.emplace_back(1, static_cast<char>('!' + i));
  keys.emplace_back();
  menu.SetMenuFldRowData(keys);
  MenuOptions o;
  o.procName = "KBLMENUCLASS2PROC";
  o.top = 57;
  o.width = 100;
  o.height = 350;
  o.verticalLines = 1;
  o.horizontalLines = 1;
  o.singleField = 1;
  o.titleBar = 1;
  o.scrollBarSize = 0;  // the key list has no scroll bars
  Show(menu, o);
  ASSERT_EQ(menu.RowsPerPage(), 12);
  EXPECT_GT(static_cast<ToolkitMenuForm*>(menu.moFrm.get())->LoadedElements(), 48);
  // Unloading releases the form. The context collects released forms before the second Show, which
  // builds the controls again with the same captions.
  menu.UnLoadMenuClass();
  EXPECT_EQ(menu.moFrm, nullptr);
  ctx.CollectReleasedForms();
  Show(menu, o);
  EXPECT_EQ(MenuForm().Label1.Get(48)->caption, "P");
  EXPECT_TRUE(MenuForm().Visible());
}

}  // namespace
}  // namespace kestrova::menu::testing
