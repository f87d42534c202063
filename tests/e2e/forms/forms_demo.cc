// A small Windows program built from the forms toolkit, driven from outside
// by the Wine suite: a main window holding a TForm screen with drawn buttons
// of the three styles and a titled field, a modal about box on TFormModal,
// the message box and the input box. Every routed event, every result and
// the pixel centre of every clickable part is written to a log file (one
// line each), which the test script reads.
#include <memory>
#include <string>

#include "app/ui/controls/control_factory.h"
#include "app/ui/controls/drawn_buttons.h"
#include "app/ui/dialogs/message_box.h"
#include "app/ui/forms/template_forms.h"
#include "tests/e2e/common/demo_support.h"

namespace kestrova {
namespace {

constexpr Color kBeige = 10138823;
constexpr Color kGrey = 12632256;

// Owns the program context and every form of the demo; the router calls OnScreen and OnAbout by
// the forms' tags, and the idle handler keeps painting and logs each new box's layout.
class Demo {
 public:
  Demo(platform::Platform& platform, e2e::DemoLog& log) : ctx_(platform), log_(log) {}

  // The order matters: handlers are registered before BuildScreen shows the screen, READY is
  // logged only once the screen's layout lines are written, and the message loop then runs until
  // Quit.
  int Run() {
    // The main window: black, standing in for the program's main window.
    mainWindow_ = e2e::OpenMainWindow(ctx_, "Kestrova Forms Demo", mainEvents_);

    // Repaint as the toolkit wants, and tell the script where the buttons
    // of each message box and input box are.
    ctx_.platform.windowing.SetIdleHandler([this] {
      // Runs on every idle turn; LogBoxLayout itself stops repeats for the same box.
      ctx_.RepaintAll();
      LogBoxLayout();
    });

    (void)ctx_.router.Register("GETMAINMENUPROC", [this](auto&&... args) { OnScreen(args...); });
    (void)ctx_.router.Register("ABOUTKESTRFORMPROC", [this](auto&&... args) { OnAbout(args...); });
    BuildScreen();
    log_.Line("READY");
    return ctx_.platform.windowing.RunMessageLoop();
  }

 private:
  // Logs the integer centre of a control, and nothing when it is null: left 40, width 120, top 90,
  // height 30 logs 100 105.
  void LogCentre(const std::string& what, const Form& form, const Control* c) {
    if (c == nullptr) return;
    // Client pixels of the form; the TForm screen lies at the main window's origin.
    const int x = static_cast<int>(c->left + c->width / 2);
    const int y = static_cast<int>(c->top + c->height / 2);
    log_.Line("LAYOUT " + what + " " + std::to_string(x) + " " + std::to_string(y));
  }

  // glCurProcName takes the screen's tag before any control is made, and LogEvent prints whatever
  // it holds when an event arrives.
  void BuildScreen() {
    screen_ = std::make_unique<TForm>(ctx_);
    TForm& f = *screen_;
    f.Tag = "GETMAINMENUPROC";
    ctx_.glCurProcName = f.Tag;
    RunControl(f, 1, "LABEL1", 0, 10, 640, 24, "Kestrova forms and drawn buttons", 16777215,
               9181192, "TIMES NEW ROMAN", 16, 2, "1");
    RunControl(f, 1, "RECT", 20, 50, 600, 300, "", 0, 0, "", 1, 0, "");
    RunControl(f, 1, "LINE1", 20, 190, 620, 190, "", 0, 8421504, "", 1, 0, "");
    RunControl(f, 2, "LABEL1", 40, 60, 400, 18, "Drawn buttons of the three styles:", 0, kGrey,
               "ARIAL", 10, 0, "1");
    CreateButton(f, 1, "BUTTON1", 40, 90, 120, 30, "Message", 0, kGrey, "ARIAL", 10, 2, "1", 0, 0,
                 0);
    CreateButton(f, 1, "BUTTON3", 180, 90, 120, 30, "Input", 0, kGrey, "ARIAL", 10, 0, "1", 0, 0,
                 0);
    CreateButton(f, 2, "BUTTON4", 320, 90, 120, 30, "About", 128, kGrey, "ARIAL", 10, 1, "1", 0,
                 0, 0);
    CreateButton(f, 2, "BUTTON1", 460, 90, 140, 30, "System message", 0, kGrey, "ARIAL", 10, 2,
                 "1", 0, 0, 0);
    CreateButton(f, 3, "BUTTON1", 460, 300, 140, 30, "Quit", 0, kGrey, "ARIAL", 10, 2, "1", 0, 0,
                 0);
    CreateButton(f, 4, "BUTTON1", 420, 300, 30, 30, "", 0, kGrey, "ARIAL", 10, 2, "", 102, 16,
                 16);
    RunControl(f, 3, "LABEL1", 40, 150, 560, 18, "A titled field with its list button:", 0,
               kGrey, "ARIAL", 10, 0, "1");
    RunTitledField(f, 5, 40, 230, 300, 24, "Quillmarsh Layout 1", "Default layout", 0, 16777215,
                   9181192, 0, "ARIAL", 10, 0, "", 104, 16, 16);
    // Six images at indices 10 to 15, 40 apart from x 360 to 560, showing pictures 107 to 112.
    for (int i = 0; i < 6; ++i) {
      RunControl(f, static_cast<std::int16_t>(10 + i), "IMAGE1", 360 + 40 * i, 230, 32, 32, "", 0,
                 0, "", 0, 0, "");
      f.Image1[static_cast<std::int16_t>(10 + i)]->pictureNumber = 107 + i;
    }
    // After the back colour, the screen is moved to the origin and sized 640 by 480 pixels in
    // twips (pixels times scale times twips per pixel; scale 1 and 15 twips per pixel give 9600 by
    // 7200), then shown.
    f.SetBackColor(kGrey);
    (void)f.Move(0, 0, 640 * ctx_.glScaleX * ctx_.glTwipsPerPixelX,
                 480 * ctx_.glScaleY * ctx_.glTwipsPerPixelY);
    (void)f.Show();
    // Each ButLabel index follows the index its part was made with; LogCentre writes nothing for a
    // part that was not made.
    LogCentre("Message", f, f.ButLabel1[1]);
    LogCentre("Input", f, f.ButLabel3[1]);
    // The caption of a "BUTTON4" raises no events: its base label is clicked
    // in the strip above the caption.
    if (const Control* b = f.ButLabel4[2]) {
      log_.Line("LAYOUT About " + std::to_string(static_cast<int>(b->left + b->width / 2)) + " " +
                std::to_string(static_cast<int>(b->top + 4)));
    }
    LogCentre("System", f, f.ButLabel1[2]);
    LogCentre("Quit", f, f.ButLabel1[3]);
    LogCentre("Field", f, f.ButLabel1[5]);
  }

  void LogEvent(const std::string& name, std::int16_t index, std::int16_t key) {
    log_.Line("ROUTED " + ctx_.glCurProcName + " " + name + " " + std::to_string(index) + " " +
              std::to_string(key));
  }

  // Mouse moves are dropped so the log holds only the clicks and keys the script acts on; each
  // branch below opens its box and logs only after the call returns.
  void OnScreen(const std::string& name, std::int16_t& index, std::int16_t, std::int16_t& key,
                std::int16_t&, float&, float&) {
    if (name.find("MouseMove") != std::string::npos) return;
    LogEvent(name, index, key);
    // A new box may take the place (and the address) of the last one.
    loggedBox_ = nullptr;
    if (name == "Button1MouseClick" && index == 1) {
      std::uint8_t r = ShowMessageBox(ctx_, "Question", 200, 250, "Save the changed layout?", 2,
                                      0, 0, kGrey, "ARIAL", 10, "1");
      // The proc name is read after the box returns, so the line shows which tag is current then.
      log_.Line("RESULT MB " + std::to_string(r) + " " + ctx_.glCurProcName);
    } else if (name == "Button3MouseClick" && index == 1) {
      std::string s = ShowInputBox(ctx_, "New Layout", 150, 150, 300, 100, 200,
                                   "Name of the new layout:", "Layout1", 20, 0, kGrey, 0,
                                   16777215, "ARIAL", 10, "");
      // The text and glIBKey as they stand after the box returns.
      log_.Line("RESULT IB " + s + " " + std::to_string(ctx_.glIBKey));
    } else if (name == "Button4MouseClick" && index == 2) {
      ShowAbout();
      // Logged only once ShowAbout returns, which is after ShowModal has returned.
      log_.Line("ABOUT CLOSED");
    } else if (name == "Button1MouseClick" && index == 2) {
      ShowSystemMessage(ctx_,
                        "This system message is long enough to be broken into lines of seventy-"
                        "five characters by the message box itself, as every long message is.");
      // ShowSystemMessage's result is read from glMBResult.
      log_.Line("RESULT MB " + std::to_string(ctx_.glMBResult));
    } else if (name == "Button1MouseClick" && index == 3) {
      log_.Line("QUIT");
      // Ends RunMessageLoop with 0, which Run then returns.
      ctx_.platform.windowing.Quit(0);
    }
  }

  // Makes a fresh about box each time, sets the current proc name to its tag and places it 130,
  // 100 pixels in, 390 by 230, in twips as for the screen.
  void ShowAbout() {
    about_ = std::make_unique<TFormModal>(ctx_);
    TFormModal& f = *about_;
    f.Tag = "ABOUTKESTRFORMPROC";
    ctx_.glCurProcName = f.Tag;
    f.SetCaption("About Kestrova Demo");
    RunControl(f, 1, "RECT", 1, 1, 380, 198, "", 0, 0, "", 0, 0, "");
    RunControl(f, 2, "LABEL1", 10, 20, 360, 24, "Kestrova", 9181192, kBeige, "TIMES NEW ROMAN",
               18, 2, "1");
    RunControl(f, 3, "LABEL1", 10, 60, 360, 40, "A typing aid for regional-language fonts & their layouts.",
               0, kBeige, "ARIAL", 10, 2, "");
    CreateButton(f, 1, "BUTTON1", 250, 150, 60, 25, "Close", 0, kBeige, "ARIAL", 10, 2, "1", 0,
                 0, 0);
    CreateButton(f, 2, "BUTTON1", 180, 150, 60, 25, "Restore", 0, kBeige, "ARIAL", 10, 2, "1", 0,
                 0, 0);
    CreateButton(f, 3, "BUTTON1", 110, 150, 60, 25, "BackUp", 0, kBeige, "ARIAL", 10, 2, "1", 0,
                 0, 0);
    CreateButton(f, 4, "BUTTON1", 20, 150, 25, 25, "", 0, kBeige, "ARIAL", 10, 2, "", 114, 16,
                 16);
    f.SetBackColor(kBeige);
    const float sx = ctx_.glScaleX * ctx_.glTwipsPerPixelX;
    const float sy = ctx_.glScaleY * ctx_.glTwipsPerPixelY;
    (void)f.Move(130 * sx, 100 * sy, 390 * sx, 230 * sy);
    // Centres are logged before ShowModal, so the script has them while the box is up.
    LogCentre("AboutClose", f, f.ButLabel1[1]);
    LogCentre("AboutBackUp", f, f.ButLabel1[3]);
    f.ShowModal();
    // The box passes to the context, which leaves about_ empty until the next ShowAbout.
    ctx_.ReleaseForm(std::move(about_));
  }

  void OnAbout(const std::string& name, std::int16_t& index, std::int16_t, std::int16_t& key,
               std::int16_t&, float&, float&) {
    if (name.find("MouseMove") != std::string::npos || name == "FormPaint") return;
    LogEvent(name, index, key);
    // Close (button 1), or key 27 (Escape) in its text field, unloads the box; Restore and BackUp
    // clicks are only logged.
    if ((name == "Button1MouseClick" && index == 1) || (name == "Text1KeyDown" && key == 27)) {
      // about_ is checked because it is empty whenever no about box is being shown.
      if (about_) about_->Unload();
    }
  }

  // Logs each box once: a box not yet visible is skipped and retried on a later idle turn, and
  // buttons 0 and 1 are logged as Box0-caption and Box1-caption.
  void LogBoxLayout() {
    MBIBFormModal* box = ctx_.mbibForm;
    if (box == nullptr || box == loggedBox_ || !box->Visible()) return;
    loggedBox_ = box;
    for (std::int16_t i = 0; i <= 1; ++i) {
      if (const Control* b = box->Button1[i]) {
        LogCentre("Box" + std::to_string(i) + "-" + b->caption, *box, b);
      }
    }
    // A box whose field is missing or hidden gets no BoxField line.
    if (const Control* field = box->Text1[0]; field && field->visible) {
      LogCentre("BoxField", *box, field);
    }
  }

  // Declared first, so it is built before the other members.
  ProgramContext ctx_;
  e2e::DemoLog& log_;
  e2e::PlainWindowEvents mainEvents_;
  std::unique_ptr<platform::Window> mainWindow_;
  std::unique_ptr<TForm> screen_;
  std::unique_ptr<TFormModal> about_;
  // Only compared with ctx_.mbibForm, never read through.
  const MBIBFormModal* loggedBox_ = nullptr;
};

}  // namespace
}  // namespace kestrova

int main(int argc, char** argv) {
  return kestrova::e2e::RunDemo<kestrova::Demo>(argc, argv, "forms_demo.log");
}
