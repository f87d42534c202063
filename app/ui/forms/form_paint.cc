// Painting of a form: the background, then the drawing layer (labels,
// images, shapes, lines) and the windowed controls above it, each layer in
// z-order. Every backend paints through this code, so the look is the same.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/ui/forms/form.h"

namespace kestrova {

namespace {

using platform::Canvas;
using platform::PixelRect;
using platform::TextLayout;

// The three tones of the classic bevel: a sunken edge puts shadow and dark shadow on its top and
// left and highlight on its bottom and right, while a raised button edge turns them round.
constexpr Color kShadow = platform::kColorDarkGrey;
constexpr Color kHighlight = platform::kColorWhite;
constexpr Color kDarkShadow = platform::kColorBlack;
constexpr Color kDisabledText = platform::kColorDarkGrey;

// Rounds to the nearest pixel, halves away from zero: 10.5 gives 11 and -0.5 gives -1.
int Px(float v) { return static_cast<int>(std::lround(v)); }

PixelRect RectOf(const Control& c) {
  return {Px(c.left), Px(c.top), Px(c.width), Px(c.height)};
}

// Moves each side in by `by`; width and height stop at 0, so a 3-pixel-wide rect inset by 2 is 0
// wide but its left still moves by 2.
PixelRect Inset(const PixelRect& r, int by) {
  return {r.left + by, r.top + by, std::max(0, r.width - 2 * by), std::max(0, r.height - 2 * by)};
}

// Two-pixel sunken edge of classic text boxes and picture boxes.
void SunkenEdge(Canvas& canvas, const PixelRect& r) {
  if (r.width < 2 || r.height < 2) return;
  // The top and left lines stop one pixel short of the far corner, so the bottom and right lines
  // drawn after them own both far corners.
  const int right = r.Right() - 1;
  const int bottom = r.Bottom() - 1;
  canvas.DrawLine(r.left, r.top, right - 1, r.top, kShadow, 1);
  canvas.DrawLine(r.left, r.top, r.left, bottom - 1, kShadow, 1);
  canvas.DrawLine(r.left, bottom, right, bottom, kHighlight, 1);
  canvas.DrawLine(right, r.top, right, bottom, kHighlight, 1);
  // The inner ring of the edge needs at least 4 by 4; smaller rects keep only the outer ring.
  if (r.width < 4 || r.height < 4) return;
  canvas.DrawLine(r.left + 1, r.top + 1, right - 2, r.top + 1, kDarkShadow, 1);
  canvas.DrawLine(r.left + 1, r.top + 1, r.left + 1, bottom - 2, kDarkShadow, 1);
  canvas.DrawLine(r.left + 1, bottom - 1, right - 1, bottom - 1, platform::kColorLightGrey, 1);
  canvas.DrawLine(right - 1, r.top + 1, right - 1, bottom - 1, platform::kColorLightGrey, 1);
}

// Raised (or, pressed, sunken) edge of a classic push button.
void ButtonEdge(Canvas& canvas, const PixelRect& r, bool pressed, Color face) {
  if (r.width < 2 || r.height < 2) return;
  const int right = r.Right() - 1;
  const int bottom = r.Bottom() - 1;
  // Pressed, the button has no bevel: a black frame with a dark grey frame one pixel inside it.
  if (pressed) {
    canvas.DrawFrame(r, kDarkShadow, 1);
    canvas.DrawFrame(Inset(r, 1), kShadow, 1);
    return;
  }
  canvas.DrawLine(r.left, r.top, right - 1, r.top, kHighlight, 1);
  canvas.DrawLine(r.left, r.top, r.left, bottom - 1, kHighlight, 1);
  canvas.DrawLine(r.left, bottom, right, bottom, kDarkShadow, 1);
  canvas.DrawLine(right, r.top, right, bottom, kDarkShadow, 1);
  if (r.width < 4 || r.height < 4) return;
  // The inner top and left lines take the face colour, so a raised button shows one white line and
  // two lines of shadow.
  canvas.DrawLine(r.left + 1, r.top + 1, right - 2, r.top + 1, face, 1);
  canvas.DrawLine(r.left + 1, r.top + 1, r.left + 1, bottom - 2, face, 1);
  canvas.DrawLine(r.left + 1, bottom - 1, right - 1, bottom - 1, kShadow, 1);
  canvas.DrawLine(right - 1, r.top + 1, right - 1, bottom - 1, kShadow, 1);
}

void PaintLabel(Canvas& canvas, const Control& c) {
  PixelRect r = RectOf(c);
  // A label that is not opaque paints no background, so controls painted before it in z-order show
  // through.
  if (c.backOpaque) canvas.FillRect(r, c.backColor);
  PixelRect text = r;
  // Border style 1 with appearance 0 is a flat black frame with the text 1 pixel in; any other
  // appearance gets the 2-pixel sunken edge with the text 2 pixels in.
  if (c.borderStyle == 1) {
    if (c.appearance == 0) {
      canvas.DrawFrame(r, kDarkShadow, 1);
      text = Inset(r, 1);
    } else {
      SunkenEdge(canvas, r);
      text = Inset(r, 2);
    }
  }
  TextLayout layout;
  layout.alignment = c.alignment;
  layout.wordWrap = c.wordWrap;
  layout.mnemonic = c.useMnemonic;
  layout.verticalCentre = c.verticalCentre;
  layout.utf8 = c.utf8Text;
  // Disabled controls draw their text in dark grey instead of their fore colour.
  canvas.PaintText(text, c.caption, c.font, c.enabled ? c.foreColor : kDisabledText, layout);
}

void PaintTextBox(Canvas& canvas, const Control& c, bool focused, const platform::Fonts& fonts) {
  PixelRect r = RectOf(c);
  canvas.FillRect(r, c.backColor);
  // Text keeps a 1-pixel margin even with no border; with the sunken edge it sits 3 pixels in, the
  // 2-pixel edge plus that margin.
  PixelRect text = Inset(r, 1);
  if (c.borderStyle == 1) {
    if (c.appearance == 0) {
      canvas.DrawFrame(r, kDarkShadow, 1);
    } else {
      SunkenEdge(canvas, r);
      text = Inset(r, 3);
    }
  }
  TextLayout layout;
  layout.alignment = c.alignment;
  layout.wordWrap = c.type == ControlType::kRichTextBox;
  layout.singleLine = c.type == ControlType::kTextBox;
  layout.utf8 = c.utf8Text;
  canvas.PaintText(text, c.text, c.font, c.enabled ? c.foreColor : kDisabledText, layout);
  // Only a focused single-line text box draws a caret.
  if (focused && c.type == ControlType::kTextBox) {
    // The caret, after the characters before it.
    const int caret = std::clamp(c.selStart, 0, static_cast<int>(c.text.size()));
    auto before = fonts.MeasureText(c.font, std::string_view(c.text).substr(0, caret));
    auto line = fonts.MeasureText(c.font, " ");
    // A measurement that fails counts as zero width.
    int x = text.left + (before ? before->width : 0);
    // Alignment 1 moves the caret by all the free width and other non-zero values by half of it:
    // box 100 wide, text 40 wide gives +60 or +30.
    if (c.alignment != 0) {
      auto all = fonts.MeasureText(c.font, c.text);
      const int total = all ? all->width : 0;
      x += c.alignment == 1 ? text.width - total : (text.width - total) / 2;
    }
    // The caret is as tall as a space in the font, never taller than the box, and falls back to
    // the box height when measuring fails.
    const int h = std::min(text.height, line ? line->height : text.height);
    canvas.DrawLine(x, text.top, x, text.top + std::max(0, h - 1), c.foreColor, 1);
  }
}

void PaintCheckBox(Canvas& canvas, const Control& c, bool focused) {
  PixelRect r = RectOf(c);
  canvas.FillRect(r, c.backColor);
  // A 13-pixel box centred vertically: a control 17 high puts it 2 pixels down. A narrow control
  // cuts the box's width, never its height.
  const int box = 13;
  PixelRect b{r.left, r.top + std::max(0, (r.height - box) / 2), std::min(box, r.width), box};
  canvas.FillRect(b, c.enabled ? kHighlight : platform::kColorLightGrey);
  SunkenEdge(canvas, b);
  if (c.value != 0) {
    // A tick from the lower left up to the right.
    const int x = b.left + 3;
    const int y = b.top + 5;
    for (int i = 0; i < 3; ++i) {
      canvas.DrawLine(x, y + i, x + 2, y + 2 + i, kDarkShadow, 1);
      canvas.DrawLine(x + 2, y + 2 + i, x + 6, y - 2 + i, kDarkShadow, 1);
    }
  }
  // The caption starts 4 pixels after the box, so it needs a control more than 17 pixels wide.
  if (!c.caption.empty() && r.width > box + 4) {
    PixelRect t{r.left + box + 4, r.top, r.width - box - 4, r.height};
    TextLayout layout;
    layout.verticalCentre = true;
    layout.mnemonic = true;
    canvas.PaintText(t, c.caption, c.font, c.enabled ? c.foreColor : kDisabledText, layout);
    if (focused) canvas.DrawFocusRect(t);
  }
}

void PaintCommandButton(Canvas& canvas, const Control& c, bool focused, bool pressed,
                        const platform::Resources& resources) {
  PixelRect r = RectOf(c);
  canvas.FillRect(r, c.backColor);
  PixelRect face = r;
  // The focused button's bevel is drawn one pixel inside its black frame.
  if (focused) {
    // The default look of the focused button: a black outer frame.
    canvas.DrawFrame(r, kDarkShadow, 1);
    face = Inset(r, 1);
  }
  ButtonEdge(canvas, face, pressed, c.backColor);
  // While pressed, the picture and caption move one pixel right and down.
  const int shiftBy = pressed ? 1 : 0;
  PixelRect inner = Inset(face, 2);
  inner.left += shiftBy;
  inner.top += shiftBy;
  // Only picture numbers of 101 and above are drawn, and only when the resources report the icon's
  // size; an icon larger than the face spills past its left and top.
  if (c.pictureNumber >= 101) {
    auto size = resources.IconSize(c.pictureNumber);
    if (size) {
      PixelRect icon{inner.left + (inner.width - size->width) / 2,
                     inner.top + (inner.height - size->height) / 2, size->width, size->height};
      (void)canvas.DrawIcon(icon, c.pictureNumber);
    }
  }
  if (!c.caption.empty()) {
    TextLayout layout;
    layout.alignment = 2;
    layout.verticalCentre = true;
    layout.wordWrap = false;
    layout.mnemonic = true;
    canvas.PaintText(inner, c.caption, c.font, c.enabled ? c.foreColor : kDisabledText, layout);
  }
  // The focus rectangle lies 3 pixels inside the face, just within the bevel.
  if (focused) canvas.DrawFocusRect(Inset(face, 3));
}

void PaintImage(Canvas& canvas, const Control& c, const platform::Resources& resources) {
  PixelRect r = RectOf(c);
  if (c.pictureNumber >= 101) {
    // Stretched, the icon fills the whole control; otherwise it keeps its own size at the top left
    // corner.
    if (c.stretch) {
      (void)canvas.DrawIcon(r, c.pictureNumber);
    } else if (auto size = resources.IconSize(c.pictureNumber)) {
      (void)canvas.DrawIcon({r.left, r.top, size->width, size->height}, c.pictureNumber);
    }
  }
  // The border comes after the picture so the picture cannot cover it.
  if (c.borderStyle == 1) canvas.DrawFrame(r, kDarkShadow, 1);
}

void PaintPictureBox(Canvas& canvas, const Control& c, const platform::Resources& resources) {
  PixelRect r = RectOf(c);
  canvas.FillRect(r, c.backColor);
  PixelRect inner = r;
  if (c.borderStyle == 1) {
    SunkenEdge(canvas, r);
    inner = Inset(r, 2);
  }
  if (c.pictureNumber >= 101) {
    if (auto size = resources.IconSize(c.pictureNumber)) {
      (void)canvas.DrawIcon({inner.left, inner.top, size->width, size->height}, c.pictureNumber);
    }
  }
}

void PaintControl(Canvas& canvas, const Control& c, bool focused, bool pressed,
                  const platform::Platform& platform) {
  switch (c.type) {
    case ControlType::kLabel:
      PaintLabel(canvas, c);
      break;
    case ControlType::kTextBox:
    case ControlType::kRichTextBox:
      PaintTextBox(canvas, c, focused, platform.fonts);
      break;
    case ControlType::kCheckBox:
      PaintCheckBox(canvas, c, focused);
      break;
    case ControlType::kPictureBox:
      PaintPictureBox(canvas, c, platform.resources);
      break;
    case ControlType::kImage:
      PaintImage(canvas, c, platform.resources);
      break;
    case ControlType::kShape:
      // Border style 0 hides a shape or line; any other draws it at least 1 pixel wide.
      if (c.borderStyle != 0) canvas.DrawFrame(RectOf(c), c.borderColor, std::max(1, c.borderWidth));
      break;
    case ControlType::kLine:
      if (c.borderStyle != 0) {
        canvas.DrawLine(Px(c.x1), Px(c.y1), Px(c.x2), Px(c.y2), c.borderColor,
                        std::max(1, c.borderWidth));
      }
      break;
    case ControlType::kCommandButton:
      PaintCommandButton(canvas, c, focused, pressed, platform.resources);
      break;
    case ControlType::kTimer:
      break;
  }
}

}  // namespace

void Form::PaintTo(platform::Canvas& canvas) {
  const auto size = ClientSize();
  canvas.FillRect({0, 0, size.width, size.height}, backColor_);
  struct Item {
    bool windowed;
    int z;
    ControlArray* array;
    std::int16_t index;
  };
  std::vector<Item> items;
  for (ControlArray* a : arrayList_) {
    // Windowed controls paint above the whole drawing layer whatever their z-order.
    const bool windowed = !IsGraphicalControl(a->Type());
    for (std::int16_t i : a->Indices()) {
      const Control* c = a->Get(i);
      if (c->visible) items.push_back({windowed, c->zOrder, a, i});
    }
  }
  // Drawing layer first, then windowed controls, each by rising zOrder so higher values paint over
  // lower ones; std::sort keeps no order among equal zOrder.
  std::sort(items.begin(), items.end(), [](const Item& l, const Item& r) {
    return l.windowed != r.windowed ? !l.windowed : l.z < r.z;
  });
  for (const Item& item : items) {
    const Control& c = *item.array->Get(item.index);
    const bool focused = HasFocus(*item.array, item.index);
    // A button looks pressed only while the mouse is captured on it.
    const bool pressed = captureActive_ && pressedButton_ == item.array &&
                         pressedIndex_ == item.index;
    PaintControl(canvas, c, focused, pressed, ctx_.platform);
  }
  // The key stop's dotted rectangle comes last so nothing covers it.
  PaintKeyStop(canvas);
}

void Form::OnPaint(platform::Canvas& canvas) {
  if (!loaded_) return;
  PaintTo(canvas);
  // Painting is no change: the paint event must not ask for another repaint.
  EventArgs args;
  // While eventDepth is above zero, forms released by the paint handler are held and not deleted
  // under it.
  ++ctx_.eventDepth;
  HandleEvent(nullptr, 0, ControlEvent::kPaint, args);
  --ctx_.eventDepth;
  // Forms released during the handler are deleted here; if this paint itself runs inside another
  // event, eventDepth is still above zero and they wait.
  ctx_.CollectReleasedForms();
}

}  // namespace kestrova
