// In-memory implementations of the engine's seams: a form that keeps its
// controls as plain data (scaled as the control factory scales them), a
// host with a virtual clock, and a recordset over rows held in memory. Tests
// and benchmarks drive the engine through them; they also count the
// controls the engine makes, which is how paging is shown to make none.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ui/menu/menu_ports.h"

namespace kestrova::menu {

// Text height of the in-memory forms: the headless platform's metric,
// ceil(size x 4/3 x 1.2) pixels for every face (ARIAL 10 -> 16, 16 -> 26).
double MemoryTextHeight(int fontSize);

class MemoryMenuForm final : public MenuFormPort {
 public:
  struct Element {
    MenuControlProps props;
    MenuLineEnds line;
    int picture = 0;
    bool mnemonic = false;
    bool wordWrap = true;
    bool singleBorder = false;
    bool handPointer = false;
    int maxLength = 0;
    int selStart = 0;
    int zOrder = 0;
  };
  struct Button {
    MenuRect rect;
    std::string caption;
    bool visible = true;
    int picture = 0;
  };

  MemoryMenuForm(std::function<MenuScreen()> screen, std::function<double(int)> textHeight);

  // Inspection for tests.
  const Element* Find(std::string_view array, int index) const;
  const Button* FindButton(int index, const std::string& style) const;
  long CreatedControls() const { return created_; }
  const std::string& Tag() const { return tag_; }
  bool Loaded() const { return loaded_; }
  bool Shown() const { return shown_; }
  std::uint32_t BackColor() const { return backColor_; }
  std::string FocusedArray() const { return focusArray_; }
  int FocusedIndex() const { return focusIndex_; }

  // MenuFormPort
  void SetTag(const std::string& tag) override { tag_ = tag; }
  void SetBackColor(std::uint32_t color) override { backColor_ = color; }
  void MoveTwips(double left, double top, double width, double height) override;
  std::optional<MenuRect> FormTwips() const override;
  void Show() override { shown_ = true; }
  void Unload() override;
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  void SetFocus() override {}
  double MeasureTextHeight(const std::string& text, const std::string& fontName, int fontSize,
                           const std::string& bui) override;
  void RunControl(int index, const std::string& kind, double left, double top, double width, double height,
                  const std::string& text, std::uint32_t foreColor, std::uint32_t backColor,
                  const std::string& fontName, int fontSize, int alignment, const std::string& bui) override;
  bool Exists(std::string_view array, int index) const override;
  int UpperBound(std::string_view array) const override;
  std::optional<MenuControlProps> Get(std::string_view array, int index) const override;
  bool Put(std::string_view array, int index, const MenuControlProps& props) override;
  std::optional<MenuLineEnds> GetLine(std::string_view array, int index) const override;
  bool PutLine(std::string_view array, int index, const MenuLineEnds& ends) override;
  void BringToFront(std::string_view array, int index) override;
  void SetPicture(std::string_view array, int index, int iconNumber) override;
  void SetMnemonic(std::string_view array, int index, bool useMnemonic) override;
  void SetWordWrap(std::string_view array, int index, bool wordWrap) override;
  void SetSingleBorder(std::string_view array, int index) override;
  void SetHandPointer(std::string_view array, int index) override;
  void UnloadControl(std::string_view array, int index) override;
  void FocusControl(std::string_view array, int index) override;
  void SetMaxLength(std::string_view array, int index, int maxLength) override;
  void SetSelStart(std::string_view array, int index, int caret) override;
  std::optional<int> SelStart(std::string_view array, int index) const override;
  void CreateButton(int index, const std::string& style, double left, double top, double width, double height,
                    const std::string& caption, std::uint32_t foreColor, std::uint32_t backColor,
                    const std::string& fontName, int fontSize, int alignment, const std::string& bui,
                    int pictureNumber, int pictureWidth, int pictureHeight) override;
  bool ButtonExists(int index, const std::string& style) const override;
  std::optional<MenuRect> ButtonRect(int index, const std::string& style) const override;
  bool ButtonVisible(int index, const std::string& style) const override;
  void SetButtonVisible(int index, const std::string& style, bool visible) override;
  void MoveButtonLeft(int index, const std::string& style, double leftPixels) override;
  void UnloadButton(int index, const std::string& style) override;
  void SetButtonCaption(int index, const std::string& style, const std::string& caption) override;

 private:
  Element* Mutable(std::string_view array, int index);

  std::function<MenuScreen()> screen_;
  std::function<double(int)> textHeight_;
  std::map<std::string, std::map<int, Element>, std::less<>> arrays_;
  std::map<std::pair<std::string, int>, Button> buttons_;
  std::string tag_;
  std::uint32_t backColor_ = 12632256;
  MenuRect twips_{10000, 75000, 0, 0};
  bool loaded_ = true;
  bool shown_ = false;
  bool enabled_ = true;
  long created_ = 0;
  int zCounter_ = 0;
  std::string focusArray_;
  int focusIndex_ = 0;
};

// A host with a virtual clock: SleepMs advances it, DoEvents runs the
// test's hook (for example the mouse-up that ends an auto-repeat).
class MemoryMenuHost final : public MenuHost {
 public:
  MemoryMenuHost() = default;

  MenuScreen screen;
  std::string glCurProcName;
  long elapsedMs = 0;
  int entersSent = 0;
  std::function<void()> onDoEvents;
  std::function<double(int)> textHeight = MemoryTextHeight;
  std::vector<MemoryMenuForm*> forms;  // every form made, newest last (not owned)

  MenuScreen Screen() const override { return screen; }
  void SetCurProcName(const std::string& tag) override { glCurProcName = tag; }
  std::unique_ptr<MenuFormPort> NewForm() override;
  void SleepMs(int milliseconds) override { elapsedMs += milliseconds; }
  void DoEvents() override {
    if (onDoEvents) onDoEvents();
  }
  void SendEnter() override { ++entersSent; }
};

// A recordset over rows held in memory, with the DAO position model (BOF
// before the first row, EOF after the last). Counts every move so searches
// can be shown to narrow rather than scan.
class MemoryRecordset final : public MenuRecordset {
 public:
  MemoryRecordset(std::vector<std::string> fieldNames, std::vector<std::vector<std::string>> rows);

  long moves = 0;
  // Positions whose fields were read, in order (when logging is on).
  bool logReads = false;
  mutable std::vector<long> reads;

  bool MoveFirst() override;
  bool MoveLast() override;
  bool MoveNext() override;
  bool MovePrevious() override;
  bool Move(long rows) override;
  bool BOF() const override { return rows_.empty() || index_ < 0; }
  bool IsEOF() const override { return rows_.empty() || index_ >= static_cast<long>(rows_.size()); }
  long RecordCount() const override { return static_cast<long>(rows_.size()); }
  long AbsolutePosition() const override;
  std::optional<std::string> FieldText(const std::string& name) const override;

 private:
  std::vector<std::string> fieldNames_;
  std::vector<std::vector<std::string>> rows_;
  long index_ = 0;
};

}  // namespace kestrova::menu
