// Controls and control arrays of the template forms. A control is plain data
// (geometry in the form's pixels, caption or text, colours, font, alignment,
// visibility, ...); the form paints it and turns input over it into events.
// Text boxes, check boxes and command buttons are modelled here too, so they
// behave the same on every platform.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform_types.h"

namespace kestrova {

using platform::Color;
using platform::TextFont;

class Form;

enum class ControlType {
  kLabel,
  kTextBox,
  kCheckBox,
  kPictureBox,
  kImage,
  kShape,
  kLine,
  kCommandButton,
  kTimer,
  kRichTextBox,
};

// True for the controls that live in the form's own drawing layer (labels,
// images, shapes, lines); they always lie below the windowed controls.
bool IsGraphicalControl(ControlType type);

struct Control {
  ControlType type = ControlType::kLabel;
  // Position and size in the form's pixels (not used by lines).
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
  // End points of a line, in the form's pixels.
  float x1 = 0;
  float y1 = 0;
  float x2 = 0;
  float y2 = 0;
  bool visible = false;
  bool enabled = true;
  std::string caption;  // labels, check boxes, command buttons
  std::string text;     // text boxes and rich text boxes
  Color foreColor = 0;
  Color backColor = platform::kColorLightGrey;
  bool backOpaque = true;       // labels: background painted
  TextFont font;
  int alignment = 0;            // 0 left, 1 right, 2 centre
  bool verticalCentre = false;  // labels: text centred in the height (else from the top)
  int borderStyle = 0;          // 0 none, 1 single line (shapes and lines: 1 solid)
  int appearance = 1;           // 0 flat, 1 three-dimensional
  Color borderColor = 0;        // shapes and lines
  int borderWidth = 1;          // shapes and lines, pixels
  bool useMnemonic = true;      // labels: "&" marks an access key
  bool wordWrap = true;         // labels: long lines broken at spaces (else one line per line, cut at the edge)
  bool utf8Text = false;        // labels and text boxes: caption or text is UTF-8 Unicode, not font codes
  int pictureNumber = 0;        // icon resource shown (images, picture boxes, buttons); 0 none
  bool stretch = false;         // images: picture stretched to the control
  int cursorNumber = 0;         // pointer over the control: 0 the form's arrow, else a cursor resource
  int maxLength = 0;            // text boxes: 0 unlimited
  int selStart = 0;             // text boxes: caret position
  int value = 0;                // check boxes: 0 unchecked, 1 checked
  bool timerEnabled = false;    // timers
  int interval = 0;             // timers, milliseconds
  bool cancel = false;          // command buttons: Escape clicks it
  int zOrder = 0;               // within its layer: higher is in front
  int tabIndex = 0;             // focus order of focusable controls
};

// A control array: a name, a control type, a design element at index 0 and
// the elements created at run time as copies of it.
class ControlArray {
 public:
  ControlArray(Form& owner, std::string name, ControlType type, Control design);
  ControlArray(const ControlArray&) = delete;
  ControlArray& operator=(const ControlArray&) = delete;

  const std::string& Name() const { return name_; }
  ControlType Type() const { return type_; }
  Form& Owner() const { return owner_; }

  // Creates element `index` as a hidden copy of element 0, placed in front of
  // its layer. False (and nothing changes) when it exists already.
  [[nodiscard]] bool Load(std::int16_t index);
  // How many elements every array of the process has created so far (for
  // benchmarks that show a screen reuses its controls).
  static long CreatedSoFar() noexcept;
  // Removes a run-time element. False for element 0 and for missing elements.
  [[nodiscard]] bool Unload(std::int16_t index);
  // The element, or null when it is not loaded (the platform's error 340).
  Control* Get(std::int16_t index);
  const Control* Get(std::int16_t index) const;
  Control* operator[](std::int16_t index) { return Get(index); }
  bool Exists(std::int16_t index) const { return Get(index) != nullptr; }
  // Loaded indices in ascending order, element 0 included.
  std::vector<std::int16_t> Indices() const;
  // Brings an element to the front of its layer.
  [[nodiscard]] bool BringToFront(std::int16_t index);
  // Removes every run-time element and restores element 0's design settings.
  void Reset();

 private:
  Form& owner_;
  std::string name_;
  ControlType type_;
  Control design_;
  std::map<std::int16_t, Control> elements_;
};

}  // namespace kestrova
