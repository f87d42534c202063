// The three seams of the menu engine: the form it draws on, the recordset a
// "POPU" menu walks, and the program services it needs (pause, let events
// run, send a keystroke). The engine only talks to these interfaces, so it
// runs the same on the toolkit's forms, on the headless platform and in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova::menu {

// Geometry of a control in the form's pixels.
struct MenuRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

// End points of a line control in the form's pixels.
struct MenuLineEnds {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
};

// The properties of one control element that the engine reads and changes
// after it has been made. Geometry is in the form's pixels.
struct MenuControlProps {
  MenuRect rect;
  std::string caption;  // caption of a label, text of a text box
  std::uint32_t foreColor = 0;
  std::uint32_t backColor = 0;
  std::string fontName;
  double fontSize = 0;
  bool bold = false;
  bool underline = false;
  bool italic = false;
  int alignment = 0;
  bool visible = false;
  bool checked = false;
};

// What a menu shows to a screen reader: its rows (or cells) with their text
// and which one is highlighted. The form port turns it into the form's
// accessible tree (the cells' places come from the controls).
enum class MenuAccessibleKind {
  kMenu,       // a menu of commands with access letters (the main menu)
  kList,       // one item per row
  kTable,      // one cell per field of each row, a single cell highlighted
  kSearchBox,  // the search box of a pick list: its one text box
};

struct MenuAccessibleItem {
  std::vector<int> cells;  // Label1 elements the item covers (the first names it)
  long record = 0;         // the record of its row, from 0
  int field = 0;           // its field (tables), else 0
  std::string name;
  std::string value;
  std::string shortcut;
  // The highlight is where the keys act (focused); the item is selected
  // while it is the list's current choice. The engine makes the highlighted
  // item both; a screen may tell them apart (a key list whose highlight is
  // not the selected key).
  bool focused = false;
  bool selected = false;
};

struct MenuAccessibleView {
  MenuAccessibleKind kind = MenuAccessibleKind::kList;
  std::string screenName;  // names the form's client element
  std::string title;       // names the list, table or menu
  std::vector<int> headers;  // "BUTTON1" elements that title the fields
  int titleBar = 0;          // the "BUTTON3" element of the title bar, 0 for none
  std::vector<MenuAccessibleItem> items;
};

// One template form as the engine sees it: control arrays by name and
// element index, the drawn buttons by style and index, and the form itself.
// Every operation reports failure instead of throwing; the engine skips a
// failed step and goes on, as every screen of the program does.
class MenuFormPort {
 public:
  virtual ~MenuFormPort() = default;

  // The form.
  virtual void SetTag(const std::string& tag) = 0;
  virtual void SetBackColor(std::uint32_t color) = 0;
  virtual void MoveTwips(double left, double top, double width, double height) = 0;
  [[nodiscard]] virtual std::optional<MenuRect> FormTwips() const = 0;
  virtual void Show() = 0;
  virtual void Unload() = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void SetFocus() = 0;
  [[nodiscard]] virtual double MeasureTextHeight(const std::string& text, const std::string& fontName,
                                                 int fontSize, const std::string& bui) = 0;

  // Control factory: makes or re-places element `index` of the array that
  // `kind` names ("LABEL1", "LINE2", "CHECK1", "IMAGE3", "RECT", "TEXT"),
  // geometry in reference units, and shows it.
  virtual void RunControl(int index, const std::string& kind, double left, double top, double width,
                          double height, const std::string& text, std::uint32_t foreColor,
                          std::uint32_t backColor, const std::string& fontName, int fontSize,
                          int alignment, const std::string& bui) = 0;

  // Control arrays by name ("Label1", "Line3", "Check1", "Image2", "Text1").
  [[nodiscard]] virtual bool Exists(std::string_view array, int index) const = 0;
  [[nodiscard]] virtual int UpperBound(std::string_view array) const = 0;
  [[nodiscard]] virtual std::optional<MenuControlProps> Get(std::string_view array, int index) const = 0;
  virtual bool Put(std::string_view array, int index, const MenuControlProps& props) = 0;
  [[nodiscard]] virtual std::optional<MenuLineEnds> GetLine(std::string_view array, int index) const = 0;
  virtual bool PutLine(std::string_view array, int index, const MenuLineEnds& ends) = 0;
  virtual void BringToFront(std::string_view array, int index) = 0;
  virtual void SetPicture(std::string_view array, int index, int iconNumber) = 0;
  virtual void SetMnemonic(std::string_view array, int index, bool useMnemonic) = 0;
  // Whether a label breaks a text wider than itself onto further lines.
  virtual void SetWordWrap(std::string_view array, int index, bool wordWrap) = 0;
  virtual void SetSingleBorder(std::string_view array, int index) = 0;
  virtual void SetHandPointer(std::string_view array, int index) = 0;
  virtual void UnloadControl(std::string_view array, int index) = 0;
  virtual void FocusControl(std::string_view array, int index) = 0;
  virtual void SetMaxLength(std::string_view array, int index, int maxLength) = 0;
  virtual void SetSelStart(std::string_view array, int index, int caret) = 0;
  [[nodiscard]] virtual std::optional<int> SelStart(std::string_view array, int index) const = 0;

  // Drawn buttons by style ("BUTTON1", "BUTTON3", "BUTTON4") and index.
  virtual void CreateButton(int index, const std::string& style, double left, double top, double width,
                            double height, const std::string& caption, std::uint32_t foreColor,
                            std::uint32_t backColor, const std::string& fontName, int fontSize,
                            int alignment, const std::string& bui, int pictureNumber, int pictureWidth,
                            int pictureHeight) = 0;
  [[nodiscard]] virtual bool ButtonExists(int index, const std::string& style) const = 0;
  [[nodiscard]] virtual std::optional<MenuRect> ButtonRect(int index, const std::string& style) const = 0;
  [[nodiscard]] virtual bool ButtonVisible(int index, const std::string& style) const = 0;
  virtual void SetButtonVisible(int index, const std::string& style, bool visible) = 0;
  virtual void MoveButtonLeft(int index, const std::string& style, double leftPixels) = 0;
  virtual void UnloadButton(int index, const std::string& style) = 0;
  virtual void SetButtonCaption(int index, const std::string& style, const std::string& caption) = 0;

  // Where the form's accessible tree learns what the menu shows; ports
  // without an accessible tree ignore it.
  virtual void SetAccessibleView(std::function<MenuAccessibleView()> view) {}
};

// The recordset a "POPU" menu walks (the program's DAO-like recordset
// satisfies it through a small adapter).
class MenuRecordset {
 public:
  virtual ~MenuRecordset() = default;
  virtual bool MoveFirst() = 0;
  virtual bool MoveLast() = 0;
  virtual bool MoveNext() = 0;
  virtual bool MovePrevious() = 0;
  virtual bool Move(long rows) = 0;
  [[nodiscard]] virtual bool BOF() const = 0;
  [[nodiscard]] virtual bool IsEOF() const = 0;
  [[nodiscard]] virtual long RecordCount() const = 0;
  // Position of the current record from 0; -1 when there is none.
  [[nodiscard]] virtual long AbsolutePosition() const = 0;
  // The named field of the current record as text, "" for a null value;
  // nothing when there is no current record or no such field.
  [[nodiscard]] virtual std::optional<std::string> FieldText(const std::string& name) const = 0;
};

// The screen scale of the program (set once by MeasureScreen).
struct MenuScreen {
  double glScaleX = 1;
  double glScaleY = 1;
  double glTwipsPerPixelX = 15;
  double glTwipsPerPixelY = 15;
};

// Program services the engine needs beyond its forms.
class MenuHost {
 public:
  virtual ~MenuHost() = default;
  [[nodiscard]] virtual MenuScreen Screen() const = 0;
  // Sets the program's current procedure-name tag (glCurProcName).
  virtual void SetCurProcName(const std::string& tag) = 0;
  // A new, unloaded template form (TForm) for a menu or its search box.
  [[nodiscard]] virtual std::unique_ptr<MenuFormPort> NewForm() = 0;
  virtual void SleepMs(int milliseconds) = 0;
  // Lets pending events run (the mouse-up that ends an auto-repeat).
  virtual void DoEvents() = 0;
  // Sends the Enter keystroke to the active window.
  virtual void SendEnter() = 0;
};

}  // namespace kestrova::menu
