// Drawn buttons: assembled from a base label, a text label, an image and
// four bevel lines of one of the template forms' button sets.
#include "app/ui/controls/drawn_buttons.h"

#include <cmath>
#include <string>

#include "app/ui/controls/control_factory.h"

namespace kestrova {

namespace {

// Set 0 means no drawn set and gives no array. Otherwise the part name and set number form the
// array name, so "ButLabel" with 3 gives "ButLabel3"; a form without that array also gives null.
ControlArray* SetArray(Form& form, std::string_view part, int set) {
  if (set == 0) return nullptr;
  return form.Array(std::string(part) + std::to_string(set));
}

struct ButtonParts {
  ControlArray* base = nullptr;
  ControlArray* text = nullptr;
  ControlArray* image = nullptr;
  ControlArray* lines = nullptr;
};

// Each part may be null on its own, and every user below checks before touching it.
ButtonParts PartsOf(Form& form, int set) {
  return {SetArray(form, "ButLabel", set), SetArray(form, "ButTextLabel", set),
          SetArray(form, "ButImage", set), SetArray(form, "ButLine", set)};
}

Control* ElementOf(ControlArray* array, std::int16_t index) {
  return array == nullptr ? nullptr : array->Get(index);
}

// The inverse of ButtonSetOf for the drawn sets: 3 gives "BUTTON3".
std::string StyleName(int set) { return "BUTTON" + std::to_string(set); }

// Routes a drawn button's event name with the event's own arguments.
void RouteButtonEvent(Form& form, int set, std::string_view word, std::int16_t index,
                      std::int16_t button, std::int16_t shift, float x, float y) {
  // The form procedure is found by name: set 1 with "MouseDown" gives "Button1MouseDown".
  std::string name = "Button" + std::to_string(set) + std::string(word);
  // Mouse events carry no key, so key is 0 and passed by reference.
  std::int16_t key = 0;
  RunFormProc(form, name, index, button, key, shift, x, y);
}

}  // namespace

// Only sets 1, 3 and 4 are drawn. "BUTTON2" and any other style give 0, which every caller here
// treats as nothing to do.
int ButtonSetOf(std::string_view style) {
  if (style == "BUTTON1") return 1;
  if (style == "BUTTON3") return 3;
  if (style == "BUTTON4") return 4;
  return 0;
}

std::int16_t ButtonLineElement(std::int16_t index, int line) {
  // Each button owns four consecutive line elements: index 3 uses 9 to 12. Indices 0 and 1 both
  // map to 1 to 4.
  const int i = index <= 1 ? 1 : index;
  return static_cast<std::int16_t>(4 * i - 4 + line);
}

void CreateButton(Form& form, std::int16_t index, std::string_view style, float left, float top,
                  float width, float height, std::string_view caption, Color foreColor,
                  Color backColor, std::string_view fontName, std::int16_t fontSize,
                  std::int16_t alignment, std::string_view bui, std::int16_t pictureNumber,
                  float pictureWidth, float pictureHeight) {
  const int set = ButtonSetOf(style);
  if (set == 0) return;
  ProgramContext& ctx = form.Context();
  // The forms hand the presses and releases of the parts on to these.
  ctx.buttonParts = ButtonPartEvents{&ButtonPress, &ButtonRelease};
  const float sx = ctx.glScaleX;
  const float sy = ctx.glScaleY;
  ButtonParts parts = PartsOf(form, set);

  // 1. At least three units high.
  if (height <= 3) height = 3;
  // 2. Create the parts; 3. stack them base, text, image.
  for (ControlArray* a : {parts.base, parts.text, parts.image}) {
    // Load results are ignored; only the Get calls below decide which parts are set.
    if (a != nullptr) (void)a->Load(index);
  }
  // Bringing base, text and image to the front in that order leaves the image on top and the base
  // at the bottom.
  for (ControlArray* a : {parts.base, parts.text, parts.image}) {
    if (a != nullptr) (void)a->BringToFront(index);
  }

  // 4. The base label: area, flat single border, colours.
  Control* base = ElementOf(parts.base, index);
  if (base != nullptr) {
    base->left = left * sx;
    base->top = top * sy;
    // The width, like the height above, is at least 3 reference units before scaling.
    base->width = (width <= 3 ? 3 : width) * sx;
    base->height = height * sy;
    // Border style 1 with appearance 0 gives a flat single border. The base shows no caption of
    // its own.
    base->borderStyle = 1;
    base->appearance = 0;
    base->foreColor = foreColor;
    base->backColor = backColor;
    base->caption.clear();
    base->visible = true;
  }

  // 5. to 7. The text label, centred vertically on the base label.
  Control* text = ElementOf(parts.text, index);
  if (text != nullptr) {
    // The text label is inset 2 units from the base's left, and its width is the base's pixel
    // width less 4.
    text->left = (left + 2) * sx;
    // One space pads the side away from the alignment: alignment 0 gets a trailing space, 1 a
    // leading one, and any other value none.
    if (alignment == 0) {
      text->caption = std::string(caption) + " ";
    } else if (alignment == 1) {
      text->caption = " " + std::string(caption);
    } else {
      text->caption = std::string(caption);
    }
    if (base != nullptr) text->width = base->width - 4;
    // The label's font size is scaled by glScaleX, while the measurement below uses the unscaled
    // size.
    text->font = FontFromBUI(fontName, fontSize * sx, bui);
    // Both in pixels: the text's height, at most the button's.
    const float measured = MeasureTextHeight(form, text->caption, fontName, fontSize, bui) * sx;
    const float buttonHeight = height * sy;
    // The smaller height wins, so a tall font is cut down to the button's height.
    text->height = buttonHeight > measured ? measured : buttonHeight;
    if (base != nullptr) {
      // Example: a base top of 100, base height 40 and text height 16 give a text top of 112. The
      // text is never placed above the base's top.
      float t = base->top + base->height / 2 - text->height / 2;
      text->top = t < base->top ? base->top : t;
    }
    text->alignment = alignment;
    text->backColor = backColor;
    text->foreColor = foreColor;
    text->visible = true;
  }

  // 8. The picture, centred across and a quarter of its height above the middle.
  Control* image = ElementOf(parts.image, index);
  if (image != nullptr) {
    // Picture numbers below 101 mean no picture, so the image element is hidden.
    if (pictureNumber < 101) {
      image->visible = false;
    } else {
      if (base != nullptr) {
        // Example: a base left of 100, base width 80 and a picture 32 wide give a left of 124,
        // rounded to a whole unit.
        image->left = static_cast<float>(
            std::nearbyint(base->left + base->width / 2 - pictureWidth / 2));
        // The image sits a quarter of its height above the centre line: a base top of 100, base
        // height 40 and picture height 32 give 112.
        image->top = static_cast<float>(
            std::nearbyint(base->top + base->height / 2 - pictureHeight / 4));
      }
      image->width = pictureWidth;
      image->height = pictureHeight;
      // An icon number for which IconSize gives nothing becomes picture 0.
      image->pictureNumber =
          form.Context().platform.resources.IconSize(pictureNumber) ? pictureNumber : 0;
      image->visible = true;
    }
  }

  // 9. The bevel lines; 10. drawn "UP".
  RunButtonLines(form, style, index, "LOAD", true);
  if (base != nullptr) {
    // The bevel follows the base's scaled pixel geometry, so it is drawn only when the base
    // exists.
    DrawButtonState(form, index, style, "UP", base->left, base->top, base->width, base->height);
  }
  form.Refresh();
}

void DrawButtonState(Form& form, std::int16_t index, std::string_view style,
                     std::string_view state, float left, float top, float width, float height) {
  // Drawing a state means redrawing the four bevel lines in that state's colours.
  DrawButtonBorder(form, index, style, state, left, top, width, height);
}

void DrawButtonBorder(Form& form, std::int16_t index, std::string_view style,
                      std::string_view state, float left, float top, float width, float height) {
  const int set = ButtonSetOf(style);
  if (set == 0) return;
  ControlArray* lines = SetArray(form, "ButLine", set);
  if (lines == nullptr) return;
  // Any state other than "DOWN" draws the button raised.
  const bool down = state == "DOWN";
  // Up uses white left and top edges with black right and bottom edges, which looks raised; down
  // swaps the colours to look sunken.
  const Color leftTop = down ? platform::kColorBlack : platform::kColorWhite;
  const Color rightBottom = down ? platform::kColorWhite : platform::kColorBlack;
  const float l = left;
  const float t = top;
  const float w = width;
  const float h = height;
  struct Edge {
    float x1, y1, x2, y2;
    Color color;
    bool widthOne;
  };
  // Edges go in line order 1 to 4: left, top, right, bottom. With left 10, top 20, width 50 and
  // height 30, the right edge runs at x 59 and the bottom edge at y 49.
  const Edge edges[4] = {
      {l + 1, t + 1, l + 1, t + h, leftTop, false},
      {l + 1, t + 1, l + w, t + 1, leftTop, false},
      {l + w - 1, t, l + w - 1, t + h, rightBottom, true},
      {l + 1, t + h - 1, l + w, t + h - 1, rightBottom, true},
  };
  for (int n = 0; n < 4; ++n) {
    const std::int16_t element = ButtonLineElement(index, n + 1);
    Control* line = lines->Get(element);
    // Lines that are not loaded are skipped, so a partial set draws only the lines that exist.
    if (line == nullptr) continue;
    line->x1 = edges[n].x1;
    line->y1 = edges[n].y1;
    line->x2 = edges[n].x2;
    line->y2 = edges[n].y2;
    line->borderColor = edges[n].color;
    // Only the right and bottom lines are forced to width 1; the left and top lines keep their
    // width. Each line is then brought above the button's parts.
    if (edges[n].widthOne) line->borderWidth = 1;
    (void)lines->BringToFront(element);
    line->visible = true;
  }
  form.Refresh();
}

void RunButtonLines(Form& form, std::string_view style, std::int16_t index,
                    std::string_view action, bool visible) {
  ControlArray* lines = SetArray(form, "ButLine", ButtonSetOf(style));
  if (lines == nullptr) return;
  for (int n = 1; n <= 4; ++n) {
    const std::int16_t element = ButtonLineElement(index, n);
    // LOAD, SETVISIBLE and UNLOAD each act on the button's four line elements; Load and Unload
    // results are ignored.
    if (action == "LOAD") {
      (void)lines->Load(element);
    } else if (action == "SETVISIBLE") {
      if (Control* c = lines->Get(element)) c->visible = visible;
    } else if (action == "UNLOAD") {
      (void)lines->Unload(element);
    } else {
      // An unknown action returns on the first pass, before any line is touched and without a
      // refresh.
      return;
    }
  }
  form.Refresh();
}

void SetButtonVisible(Form& form, std::int16_t index, std::string_view style, bool visible) {
  const int set = ButtonSetOf(style);
  if (set == 0) return;
  // The lines are set first, then base, text and image; missing parts are skipped.
  RunButtonLines(form, style, index, "SETVISIBLE", visible);
  ButtonParts parts = PartsOf(form, set);
  for (ControlArray* a : {parts.base, parts.text, parts.image}) {
    if (Control* c = ElementOf(a, index)) c->visible = visible;
  }
  form.Refresh();
}

void SetButtonCaption(Form& form, std::int16_t index, std::string_view style,
                      std::string_view caption) {
  ControlArray* text = SetArray(form, "ButTextLabel", ButtonSetOf(style));
  if (text == nullptr) return;
  (void)text->BringToFront(index);
  // The label is brought to the front, and the caption goes in exactly as given, without the
  // padding space CreateButton adds.
  if (Control* c = text->Get(index)) c->caption = std::string(caption);
  form.Refresh();
}

void SetButtonFont(Form& form, std::int16_t index, std::string_view style,
                   std::string_view fontName) {
  // Only the font name changes; size and styles stay. There is no refresh when the element is
  // missing.
  if (Control* c = ElementOf(SetArray(form, "ButTextLabel", ButtonSetOf(style)), index)) {
    c->font.name = std::string(fontName);
    form.Refresh();
  }
}

void MoveButtonLeft(Form& form, std::int16_t index, std::string_view style, float left) {
  // Only set 1 can be moved; any other style returns at once.
  if (style != "BUTTON1") return;
  ButtonParts parts = PartsOf(form, 1);
  for (ControlArray* a : {parts.base, parts.text, parts.image}) {
    // All three parts get the same left, used as given without glScaleX. They are then shown, and
    // the lines are redrawn at the base's new place.
    if (Control* c = ElementOf(a, index)) c->left = left;
  }
  SetButtonVisible(form, index, style, true);
  if (Control* base = ElementOf(parts.base, index)) {
    DrawButtonState(form, index, style, "UP", base->left, base->top, base->width, base->height);
  }
}

void UnloadButton(Form& form, std::int16_t index, std::string_view style) {
  const int set = ButtonSetOf(style);
  if (set == 0) return;
  RunButtonLines(form, style, index, "UNLOAD", false);
  // Lines are unloaded for every drawn set. Base, text and image are unloaded only for set 1, and
  // only when its base element exists.
  if (style != "BUTTON1") return;
  ButtonParts parts = PartsOf(form, 1);
  if (parts.base == nullptr || !ControlExists(*parts.base, index)) return;
  for (ControlArray* a : {parts.base, parts.text, parts.image}) {
    if (a != nullptr) (void)a->Unload(index);
  }
  form.Refresh();
}

void HighlightButton(Form& form, std::string_view style, std::int16_t first, std::int16_t last,
                     std::int16_t selected, Color normalColor, Color selectedColor) {
  if (ButtonSetOf(style) == 0) return;
  // The text labels of set 1 are recoloured whatever drawn style is passed; the style only has to
  // name a drawn set.
  ControlArray* text = SetArray(form, "ButTextLabel", 1);
  if (text == nullptr) return;
  for (int i = first; i <= last; ++i) {
    if (Control* c = text->Get(static_cast<std::int16_t>(i))) {
      // Example: first 1, last 4, selected 3 gives element 3 selectedColor and elements 1, 2 and 4
      // normalColor. Missing elements are skipped, and a selected index outside the range colours
      // none of them.
      c->foreColor = i == selected ? selectedColor : normalColor;
    }
  }
  form.Refresh();
}

void RunTitledField(Form& form, std::int16_t index, float left, float top, float width,
                    float height, std::string_view text, std::string_view titleText,
                    Color foreColor, Color backColor, Color titleForeColor, Color frameColor,
                    std::string_view fontName, std::int16_t fontSize, std::int16_t alignment,
                    std::string_view bui, std::int16_t pictureNumber, float pictureWidth,
                    float pictureHeight) {
  // The value label is inset 2 units from the left and 1 from the top, and is 3 units narrower and
  // 2 lower than the frame drawn next over the full area.
  RunControl(form, index, "LABEL1", left + 2, top + 1, width - 3, height - 2, text, foreColor,
             backColor, fontName, fontSize, alignment, bui);
  // A RECT's border takes backColor, so frameColor goes in both colour arguments; the frame gets
  // no text.
  RunControl(form, index, "RECT", left, top, width, height, std::string_view(), frameColor,
             frameColor, fontName, fontSize, alignment, bui);
  // The title is the next Label1 element: 15 units high, directly above the frame, at 8 points and
  // bold ("1"). DescribeTitledField relies on it being index + 1.
  RunControl(form, static_cast<std::int16_t>(index + 1), "LABEL1", left, top - 15, width, 15,
             titleText, titleForeColor, backColor, fontName, 8, alignment, "1");
  // A square set-1 button, as wide as the field is high, sits at the right end. It is one unit
  // shorter, has no caption and shares the value label's index.
  CreateButton(form, index, "BUTTON1", left + width - height, top, height, height - 1, "",
               foreColor, backColor, fontName, fontSize, alignment, bui, pictureNumber,
               pictureWidth, pictureHeight);
}

void ButtonPress(Form& form, int setDigit, std::int16_t index, ButtonPart part,
                 std::int16_t button, std::int16_t shift, float x, float y) {
  if (setDigit != 1 && setDigit != 3 && setDigit != 4) return;
  Control* base = ElementOf(SetArray(form, "ButLabel", setDigit), index);
  // On a TForm, a press on the text label of a disabled button is dropped: nothing is drawn and no
  // event is routed.
  if (form.Kind() == FormKind::kTForm && part == ButtonPart::kTextLabel && base != nullptr &&
      !base->enabled) {
    return;
  }
  if (base != nullptr) {
    // The button is drawn down before the form procedure runs, so it looks sunken while the event
    // is handled.
    DrawButtonState(form, index, StyleName(setDigit), "DOWN", base->left, base->top, base->width,
                    base->height);
  }
  RouteButtonEvent(form, setDigit, "MouseDown", index, button, shift, x, y);
}

void ButtonRelease(Form& form, int setDigit, std::int16_t index, ButtonPart part,
                   std::int16_t button, std::int16_t shift, float x, float y) {
  if (setDigit != 1 && setDigit != 3 && setDigit != 4) return;
  Control* base = ElementOf(SetArray(form, "ButLabel", setDigit), index);
  // Releases on the text label of a disabled button on a TForm are dropped in the same way.
  if (form.Kind() == FormKind::kTForm && part == ButtonPart::kTextLabel && base != nullptr &&
      !base->enabled) {
    return;
  }
  // Without a base, a release is always reported as MouseUp.
  bool onButton = false;
  if (base != nullptr) {
    DrawButtonState(form, index, StyleName(setDigit), "UP", base->left, base->top, base->width,
                    base->height);
    // A fixed 15 twips to the pixel; bounds included.
    const float px = x / 15;
    const float py = y / 15;
    // Example: x 300 and y 150 become 20 and 10, which lie inside a base 60 by 20, so the release
    // routes MouseClick.
    onButton = px >= 0 && px <= base->width && py >= 0 && py <= base->height;
  }
  RouteButtonEvent(form, setDigit, onButton ? "MouseClick" : "MouseUp", index, button, shift, x,
                   y);
}

}  // namespace kestrova
