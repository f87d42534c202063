// The menu engine on the program's forms toolkit: a menu form port over a
// TForm, and the host services over the program context and its platform.
#pragma once

#include <memory>
#include <string>

#include "app/ui/forms/program_context.h"
#include "app/ui/forms/template_forms.h"
#include "app/ui/menu/menu_ports.h"

namespace kestrova::menu {

// Every public method except Template and LoadedElements overrides MenuFormPort, so menu code
// reaches the form only through the port. With a reference member, a unique_ptr member and a
// declared destructor, the class cannot be copied, assigned or implicitly moved.
class ToolkitMenuForm final : public MenuFormPort {
 public:
  explicit ToolkitMenuForm(ProgramContext& ctx);
  ~ToolkitMenuForm() override;

  // The template form the menu is drawn on.
  TForm& Template() { return *form_; }
  // Loaded control elements of every array (design elements excluded).
  long LoadedElements() const;

  void SetTag(const std::string& tag) override;
  void SetBackColor(std::uint32_t color) override;
  // MoveTwips and FormTwips work in twips, while MoveButtonLeft takes pixels, so a value read from
  // one cannot be passed to the other unconverted.
  void MoveTwips(double left, double top, double width, double height) override;
  std::optional<MenuRect> FormTwips() const override;
  void Show() override;
  void Unload() override;
  void SetEnabled(bool enabled) override;
  void SetFocus() override;
  double MeasureTextHeight(const std::string& text, const std::string& fontName, int fontSize,
                           const std::string& bui) override;
  void RunControl(int index, const std::string& kind, double left, double top, double width, double height,
                  const std::string& text, std::uint32_t foreColor, std::uint32_t backColor,
                  const std::string& fontName, int fontSize, int alignment, const std::string& bui) override;
  // Element controls are named by an array name and an index, the same pair Element takes; buttons
  // further down are named by index and style instead.
  bool Exists(std::string_view array, int index) const override;
  int UpperBound(std::string_view array) const override;
  std::optional<MenuControlProps> Get(std::string_view array, int index) const override;
  // Element controls are written as MenuControlProps and line controls as MenuLineEnds; each has a
  // matching reader above.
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
  // A button is named by the pair of index and style; ButtonExists, ButtonRect and the button
  // setters below take the same pair to find it.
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
  void SetAccessibleView(std::function<MenuAccessibleView()> view) override;

 private:
  Control* Element(std::string_view array, int index) const;

  // Held by reference, so the ProgramContext must outlive this form.
  ProgramContext& ctx_;
  // Template() dereferences this, so it must hold a form whenever Template is called.
  std::unique_ptr<TForm> form_;
};

// The only state is the referenced ProgramContext, so hosts made over one context share everything
// they change.
class ToolkitMenuHost final : public MenuHost {
 public:
  explicit ToolkitMenuHost(ProgramContext& ctx) : ctx_(ctx) {}

  MenuScreen Screen() const override;
  // Writes into the shared context, so any code that reads glCurProcName sees the tag; it is not
  // kept per host.
  void SetCurProcName(const std::string& tag) override { ctx_.glCurProcName = tag; }
  // The caller owns the returned form, and dropping the pointer destroys it.
  std::unique_ptr<MenuFormPort> NewForm() override;
  void SleepMs(int milliseconds) override;
  void DoEvents() override;
  void SendEnter() override;

 private:
  ProgramContext& ctx_;
};

}  // namespace kestrova::menu
