// A Windows program that shows three menus of the menu engine at once on
// the forms toolkit, for the Wine suite to drive with real input: a
// one-field main menu with row icons, the 21 x 11 character chooser in
// single-field mode, and a layout pick list with a search box over a
// "POPU" recordset. Every selection and the pixel centre of the parts the
// script clicks are written to a log file, one line each.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/controls/control_factory.h"
#include "app/ui/forms/template_forms.h"
#include "app/ui/menu/testing/memory_menu.h"
#include "app/ui/menu/menu_class.h"
#include "app/ui/menu/toolkit_menu.h"
#include "tests/e2e/common/demo_support.h"

namespace kestrova {
namespace {

using menu::MenuClass;

// Fifteen rows of name and font, in the column order of the "NAME" and "FONTNAME" recordset built
// in the constructor. The five fonts repeat in turn, so row 6 ("Gurmukhi", i = 5) gets fonts[0],
// "Tahoma", again.
std::vector<std::vector<std::string>> LayoutRows() {
  const char* names[] = {"Assamese", "Bengali Inscript", "Devanagari Phonetic", "Devanagari Typewriter", "Gujarati",
                         "Gurmukhi", "Kannada Nudi", "Kannada Baraha", "Malayalam", "Marathi", "Oriya",
                         "Tamil Bamini", "Tamil Tab", "Telugu", "Urdu"};
  const char* fonts[] = {"Tahoma", "Courier New", "Times New Roman", "Tahoma", "Arial"};
  std::vector<std::vector<std::string>> rows;
  int i = 0;
  for (const char* name : names) rows.push_back({name, fonts[i++ % 5]});
  return rows;
}

// The members are declared in dependency order, so each is built after what it uses: host_ after
// ctx_, menus_ after shared_ and host_. The three menus share one MenuShared.
class Demo {
 public:
  Demo(platform::Platform& platform, e2e::DemoLog& log)
      : ctx_(platform),
        log_(log),
        mainEvents_(0, [&platform] { platform.windowing.Quit(0); }),
        layouts_({"NAME", "FONTNAME"}, LayoutRows()) {}

  // Each tag is registered before the Build call that passes the same tag to GetMenu. LogLayout
  // runs after all three builds, because LogCentre writes nothing for a form that does not exist
  // yet. READY is the last line before the loop, so a script that waits for it finds every
  // coordinate already logged.
  int Run() {
    // The main window: black; closing it ends the demo.
    mainWindow_ = e2e::OpenMainWindow(ctx_, "Kestrova Menu Demo", mainEvents_);
    // Every idle turn repaints all forms, so state the engine changed in a handler becomes visible
    // without an explicit invalidate.
    ctx_.platform.windowing.SetIdleHandler([this] { ctx_.RepaintAll(); });
    Register("GETMAINMENUPROC", menus_.MainMenu(), "MAIN");
    Register("KBLMENUCLASS1PROC", menus_.CharacterChooser(), "CHOOSER");
    Register("KBLKBLNAMESLOCALMENUCLASSPROC", menus_.PickList(), "LIST");
    BuildMainMenu();
    BuildChooser();
    BuildLayoutList();
    LogLayout();
    log_.Line("READY");
    return ctx_.platform.windowing.RunMessageLoop();
  }

 private:
  // Forwards the menu form's events to its engine as the program's screens
  // do, and logs each selection.
  void Register(const std::string& tag, MenuClass& m, const std::string& name) {
    (void)ctx_.router.Register(tag, [this, &m, name](const std::string& event, std::int16_t& index,
                                                     std::int16_t button, std::int16_t& key, std::int16_t& shift,
                                                     float& x, float& y) {
      // Escape (27) unloads the menu. Enter and codes from 32 up go to the engine; other codes
      // below 32, such as 8 or 9, are ignored here.
      if (event == "Text1KeyDown") {
        if (key == 27) {
          m.UnLoadMenuClass();
          log_.Line(name + " CLOSED");
        } else if (key >= 32 || key == 13) {
          // The int16 key is widened for the engine and written back, so a key the engine changes
          // or clears reaches the form.
          int code = key;
          m.GetMenu_KeyDown(index, code, shift);
          key = static_cast<std::int16_t>(code);
          // Only a plain Enter the engine leaves as 13 counts as a selection; Shift+Enter, or a
          // key the engine rewrites, logs nothing.
          if (code == 13 && shift == 0) LogSelection(name, m);
        }
      } else if (event == "Text1KeyChange") {
        // The engine acts on the change first, so the logged text is what the search box holds
        // afterwards.
        m.GetMenu_KeyChange(index);
        log_.Line(name + " TYPED " + SearchText(m));
      } else if (event == "Label1MouseDown" || event == "Image1MouseDown") {
        // A press on a row's label or icon both selects and logs, with no wait for the mouse-up.
        m.GetMenuProc_Label1_MouseDown(index, button, shift, x, y);
        LogSelection(name, m);
      } else if (event == "Label1MouseMove" || event == "Image1MouseMove") {
        m.GetMenuProc_Label1_MouseMove(index, button, shift, x, y);
      } else if (event == "Label2MouseDown" || event == "Image3MouseDown") {
        // Label2 and Image3 are the parts LogLayout names ChooserDown and ListUp; the engine's
        // last index is logged after each press.
        m.GetMenuProc_LABEL2_MouseDown(index, button, shift, x, y);
        log_.Line(name + " AT " + std::to_string(m.GetMenuLastCi()));
      } else if (event == "Label2MouseUp" || event == "Image3MouseUp") {
        m.GetMenuProc_LABEL2_MouseUp(index, button, shift, x, y);
      } else if (event == "Button1MouseClick" || event == "Button1MouseUp") {
        m.GetMenuProc_Button1_MouseUp(index, button, shift, x, y);
      } else if (event == "Label3MouseDown") {
        m.GetMenuProc_LABEL3_MouseDown(index, button, shift, x, y);
      } else if (event == "Label3MouseMove") {
        m.GetMenuProc_LABEL3_MouseMove(index, button, shift, x, y);
      } else if (event == "Label3MouseUp") {
        // Label3 element 2 is the list thumb (ListThumb); its release logs where the drag left the
        // engine.
        m.GetMenuProc_LABEL3_MouseUp(index, button, shift, x, y);
        log_.Line(name + " AT " + std::to_string(m.GetMenuLastCi()));
      }
      // The check compares addresses, so it runs only for the pick-list object. After each of its
      // events, the thumb and track end are logged again, because scrolling moves them.
      if (&m == &menus_.PickList()) LogListScrollBar();
    });
  }

  // Gives an empty string when the menu has no search form or the form has no Text1 element 1.
  static std::string SearchText(MenuClass& m) {
    auto* form = static_cast<menu::ToolkitMenuForm*>(m.SearchForm());
    if (form == nullptr) return {};
    const Control* box = form->Template().Text1.Get(1);
    return box == nullptr ? std::string() : box->text;
  }

  // Line format: "<name> SELECT <MenuLastKey> <GetMenuLastCi> <MenuLastFldNo> [<MenuLastPrompt>]".
  void LogSelection(const std::string& name, MenuClass& m) {
    log_.Line(name + " SELECT " + std::to_string(m.MenuLastKey) + " " + std::to_string(m.GetMenuLastCi()) + " " +
              std::to_string(m.MenuLastFldNo) + " [" + m.MenuLastPrompt + "]");
  }

  void BuildMainMenu() {
    MenuClass& m = menus_.MainMenu();
    // Six records match the six non-empty row strings and the six icon values; the list ends with
    // an empty string.
    long records = 6;
    m.SetMenuCommonData("MENU", 1, records, 0, 0, 11124683, 65535, 9181192, 16777215, 140, "TIMES NEW ROMAN", 16,
                        "ARIAL", 10, "", "1", 7);
    m.SetMenuFldData(0, 200, "Quillmarsh Kestrova Menu", 0, "STRING", "NAME", 0, 0, "TIMES NEW ROMAN", 16, 0,
                     11124683, "");
    m.SetMenuFldRowData({"       &Keyboard Layout", "       Keyboard &Viewer", "       &Help", "       &About",
                         "       &Load", "       &UnLoad", ""});
    m.SetPromptIconDataArrayValues(170, 25, {107, 114, 108, 113, 101, 102});
    std::uint8_t searchBox = 0;
    std::uint8_t scrollBar = 20;
    m.GetMenu("GETMAINMENUPROC", 2, 2, 200, 250, searchBox, 0, 0, 0, 0, 1, 1, 0, 12695720, 9181192, scrollBar, 0, 1,
              0, 0, 0, 1, "", 0, "0", "ICON", 0, "", 0, 0);
  }

  void BuildChooser() {
    MenuClass& m = menus_.CharacterChooser();
    // 224 cells (codes 32 to 255) over 21 fields need 11 rows: 21 × 10 = 210 is too few, and 21 ×
    // 11 = 231 is enough.
    long records = 11;
    m.SetMenuCommonData("MENU", 21, records, 0, 0, 10138823, 16777215, 6655145, 16777215, 140, "TAHOMA", 14, "ARIAL",
                        8, "", "1", 2);
    for (int f = 0; f < 21; ++f) {
      m.SetMenuFldData(f, 23, "Keyboard Layout For TAHOMA", 2, "STRING", "", 0, 0, "TAHOMA", 14, 0, 10138823, "");
    }
    std::vector<std::string> cells;
    // Each cell is one byte, so codes above 127 stay single characters of the form's code page.
    for (int code = 32; code <= 255; ++code) cells.emplace_back(1, static_cast<char>(code));
    cells.emplace_back();
    m.SetMenuFldRowData(cells);
    std::uint8_t searchBox = 0;
    std::uint8_t scrollBar = 20;
    m.GetMenu("KBLMENUCLASS1PROC", 50, 250, 540, 200, searchBox, 0, 0, 0, 0, 1, 1, 9181192, 12695720, 9181192,
              scrollBar, 1, 0, 0, 1, 1, 1, "", 0, "0", "NONE", 0, "", 0, 0);
  }

  void BuildLayoutList() {
    MenuClass& m = menus_.PickList();
    m.glMenuRecset = &layouts_;
    // The record count stays 0 here; the rows come from layouts_, attached just above, and the two
    // fields bind to its NAME and FONTNAME columns.
    long records = 0;
    m.SetMenuCommonData("POPU", 2, records, 0, 0, 12567690, 9181192, 12632256, 16777215, 140, "ARIAL", 10, "ARIAL",
                        10, "", "1", 3);
    m.SetMenuFldData(0, 190, "Keyboard Layout Name", 0, "STRING", "NAME", 0, 0, "ARIAL", 10, 0, 12567690, "");
    m.SetMenuFldData(1, 190, "Font Name", 1, "STRING", "FONTNAME", 0, 0, "ARIAL", 10, 0, 12567690, "");
    // A non-zero searchBox gives the list a search form, which LogLayout reads through
    // m.SearchForm().
    std::uint8_t searchBox = 1;
    std::uint8_t scrollBar = 20;
    m.GetMenu("KBLKBLNAMESLOCALMENUCLASSPROC", 215, 2, 400, 200, searchBox, 215, 212, 175, 20, 1, 1, 9181192,
              12695720, 9181192, scrollBar, 0, 0, 1, 0, 0, 0, "", 0, "NAME", "NONE", 0, "", 0, 0);
  }

  // Centre of a control of a menu form, in the main window's client pixels.
  void LogCentre(const std::string& what, MenuClass& m, const char* array, int index, bool searchForm = false) {
    // With no such form, nothing is logged, so the script finds no line for that part.
    auto* port = static_cast<menu::ToolkitMenuForm*>(searchForm ? m.SearchForm() : m.moFrm.get());
    if (port == nullptr) return;
    TForm& form = port->Template();
    ControlArray* controls = form.Array(array);
    const Control* c = controls == nullptr ? nullptr : controls->Get(static_cast<std::int16_t>(index));
    if (c == nullptr) return;
    platform::TwipsRect at = form.Position();
    // The form's twip position is turned into pixels and the control's own offset and half size
    // are added as pixels. For example, left 1500 twips at 15 twips per pixel, plus left 20 and
    // width 30, gives 100 + 20 + 15 = 135.
    int x = static_cast<int>(at.left / ctx_.glTwipsPerPixelX + c->left + c->width / 2);
    int y = static_cast<int>(at.top / ctx_.glTwipsPerPixelY + c->top + c->height / 2);
    log_.Line("LAYOUT " + what + " " + std::to_string(x) + " " + std::to_string(y));
  }

  // Where the layout list's thumb and the bottom end of its track are now.
  void LogListScrollBar() {
    MenuClass& list = menus_.PickList();
    LogCentre("ListThumb", list, "Label3", 2);
    auto* port = static_cast<menu::ToolkitMenuForm*>(list.moFrm.get());
    if (port == nullptr) return;
    TForm& form = port->Template();
    const Control* end = form.Line3.Get(2);
    if (end == nullptr) return;
    platform::TwipsRect at = form.Position();
    // The x coordinate is the midpoint of Line3 element 2; the y coordinate is 8 pixels below its
    // y1.
    int x = static_cast<int>(at.left / ctx_.glTwipsPerPixelX + (end->x1 + end->x2) / 2);
    int y = static_cast<int>(at.top / ctx_.glTwipsPerPixelY + end->y1 + 8);
    log_.Line("LAYOUT ListTrackEnd " + std::to_string(x) + " " + std::to_string(y));
  }

  void LogLayout() {
    MenuClass& main = menus_.MainMenu();
    // Label1 elements 1 to 6 are the main menu's six rows, one field each.
    for (int row = 1; row <= 6; ++row) LogCentre("Main" + std::to_string(row), main, "Label1", row);
    MenuClass& chooser = menus_.CharacterChooser();
    // 'A' (65) is the 34th character: page row 2, column 13.
    LogCentre("ChooserA", chooser, "Label1", 21 + 13);
    LogCentre("ChooserDown", chooser, "Label2", 2);
    MenuClass& list = menus_.PickList();
    // With two fields per row, row 3's first field is element (3 − 1) × 2 + 1 = 5.
    LogCentre("ListRow3", list, "Label1", 2 * 2 + 1);
    LogCentre("SearchBox", list, "Text1", 1, true);
    LogCentre("ListUp", list, "Label2", 1);
    LogListScrollBar();
  }

  // ctx_ must stay first: host_ is initialized from it, and so are the twips-per-pixel values
  // LogCentre divides by.
  ProgramContext ctx_;
  e2e::DemoLog& log_;
  e2e::PlainWindowEvents mainEvents_;
  std::unique_ptr<platform::Window> mainWindow_;
  menu::ToolkitMenuHost host_{ctx_};
  menu::MenuShared shared_;
  menu::MenuInstances menus_{shared_, host_};
  menu::MemoryRecordset layouts_;
};

}  // namespace
}  // namespace kestrova

int main(int argc, char** argv) {
  // RunDemo builds the Demo and runs it; "menu_demo.log" is passed as the log's file name.
  return kestrova::e2e::RunDemo<kestrova::Demo>(argc, argv, "menu_demo.log");
}
