// OnScreenKeyboardForm: the on-screen keyboard's window. It shows the
// default layout as the keyboard viewer does (each key's base character and,
// in the layout's font, the character the layout gives it under the key type
// shown) on a keyboard of five rows, and a click on a key types it into the
// program the user is working in, through the system's input, as the real
// key would. The window never takes the activation or the keyboard focus,
// stays in front of other windows, remembers its place per user and stays
// inside the work area.
//
// Files: onscreen_keyboard_form.cc (the form, its events, clicks and
// typing), osk_drawing.cc (keys, captions, colours, title, the window's
// place), osk_layout_data.cc (the default layout read from the database),
// osk_accessible.cc (every key a button for screen readers).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/osk/osk_geometry.h"
#include "app/osk/osk_keys.h"
#include "app/osk/osk_modifiers.h"
#include "app/shell/shell_context.h"
#include "app/store/layout_codec.h"
#include "app/ui/controls/accessible_names.h"
#include "app/ui/forms/form.h"

namespace kestrova::osk {

// The caption does not start with the program's name, as the main window's
// does: tools that look for the main window by its caption keep finding it.
inline constexpr char kOskCaption[] = "On-Screen Keyboard - Quillmarsh Kestrova";
// How often the keyboard looks at the real modifier keys, in milliseconds.
inline constexpr int kHeldKeysPollMs = 100;

// The shown layout: the user's default as the database holds it.
struct ShownLayout {
  std::string name;
  std::string font = "Quillmarsh-K01";
  store::KeyTables tables{};
  int linkKey = 0;
  bool found = false;
};

class OnScreenKeyboardForm final : public Form {
 public:
  explicit OnScreenKeyboardForm(shell::ShellContext& shell);
  ~OnScreenKeyboardForm() override;

  ControlArray& Label1;  // base characters, small, at a key's top-left
  ControlArray& Label2;  // key faces: the layout's character, or the key's name
  ControlArray& Label3;  // the title strip
  ControlArray& Shape1;  // key frames

  // Reads the default layout again and shows it (a new default was set).
  void FollowDefaultLayout();
  // Looks at the real modifier keys and the typing engine; redraws when the
  // key type shown or the title changes.
  void FollowHeldKeys();
  // A press on key `keyIndex` (0-based, KeyboardKeys() order): a modifier
  // latches or unlatches, any other key is typed. `second` is the second
  // press of a double click.
  void PressKey(std::size_t keyIndex, bool second);

  const ShownLayout& Layout() const { return layout_; }
  const OskModifiers& Modifiers() const { return modifiers_; }
  int ShownKeyType() const { return shownType_; }
  // The character the layout gives key `keyIndex` under the shown key type
  // (code 0 when unassigned); the key's name for other keys.
  std::string FaceText(std::size_t keyIndex) const;
  // The name a screen reader gives key `keyIndex`.
  std::string AccessibleKeyTitle(std::size_t keyIndex);

 protected:
  void OnLoad() override;
  void OnUnload() override;
  void HandleEvent(ControlArray* array, std::int16_t index, ControlEvent event,
                   EventArgs& args) override;
  bool WantsDoubleClick(const ControlArray& array) const override;

 public:
  // platform::WindowEvents beyond the form's own.
  void OnResize(platform::ShowState state, int clientWidth, int clientHeight) override;
  void OnScreenChanged() override;
  void OnMovedByUser() override;

 private:
  // osk_layout_data.cc
  void ReadDefaultLayout();
  // osk_drawing.cc
  void CreateKeys();
  void PlaceKeys();
  void DrawKeys();
  void DrawKey(std::size_t keyIndex);
  std::string TitleText() const;
  // The window's frame on the work area: `wanted` (or the default place)
  // brought inside it.
  void PlaceWindow(const std::optional<platform::PixelRect>& wanted);
  platform::PixelRect WorkArea() const;
  // Where the frame is now, in screen pixels; none while unloaded.
  std::optional<platform::PixelRect> CurrentPlace() const;
  // The place the user's setting remembers, if any.
  std::optional<platform::PixelRect> RememberedPlace() const;
  // onscreen_keyboard_form.cc
  void TypeKey(const OskKey& key);
  unsigned HeldNow() const;
  bool TypingOn() const;
  void SavePlace(const platform::PixelRect& place);
  // osk_accessible.cc
  void DescribeForReaders(platform::AccessibleNode& root);

  shell::ShellContext& shell_;
  ShownLayout layout_;
  OskModifiers modifiers_;
  unsigned held_ = 0;
  int shownType_ = 1;
  bool typingOn_ = false;
  int timer_ = 0;
  TextFontMemo fontMemo_;
};

}  // namespace kestrova::osk
