// Drawn buttons: a base label (area, colour and border), a text label (the
// caption), an optional image and four lines that draw a raised ("UP") or
// sunken ("DOWN") bevel. Styles "BUTTON1", "BUTTON3" and "BUTTON4" use the
// control sets 1, 3 and 4 of the template forms; any other style makes every
// operation here do nothing. Geometry arguments of the drawing operations
// are the form's pixels; those of CreateButton are reference units.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/ui/forms/button_parts.h"
#include "app/ui/forms/form.h"

namespace kestrova {

// The set digit of a button style (1, 3 or 4), 0 for any other string.
int ButtonSetOf(std::string_view style);
// The line element that draws edge `line` (1 left, 2 top, 3 right, 4 bottom)
// of button `index`: 4i − 3 .. 4i, and 1 .. 4 for index 0 and 1.
std::int16_t ButtonLineElement(std::int16_t index, int line);

void CreateButton(Form& form, std::int16_t index, std::string_view style, float left, float top,
                  float width, float height, std::string_view caption, Color foreColor,
                  Color backColor, std::string_view fontName, std::int16_t fontSize,
                  std::int16_t alignment, std::string_view bui, std::int16_t pictureNumber,
                  float pictureWidth, float pictureHeight);
// Draws state "UP" or "DOWN" (any other state looks "UP") through DrawButtonBorder.
void DrawButtonState(Form& form, std::int16_t index, std::string_view style,
                     std::string_view state, float left, float top, float width, float height);
// Places, colours, brings to the front and shows the four border lines.
void DrawButtonBorder(Form& form, std::int16_t index, std::string_view style,
                      std::string_view state, float left, float top, float width, float height);
// "LOAD" creates, "SETVISIBLE" shows or hides (by `visible`), "UNLOAD" removes
// the button's four lines; other actions do nothing.
void RunButtonLines(Form& form, std::string_view style, std::int16_t index,
                    std::string_view action, bool visible);
void SetButtonVisible(Form& form, std::int16_t index, std::string_view style, bool visible);
void SetButtonCaption(Form& form, std::int16_t index, std::string_view style,
                      std::string_view caption);
void SetButtonFont(Form& form, std::int16_t index, std::string_view style,
                   std::string_view fontName);
// Style "BUTTON1" only: moves base label, text label and image to `left`
// (pixels), shows the button and redraws it "UP".
void MoveButtonLeft(Form& form, std::int16_t index, std::string_view style, float left);
void UnloadButton(Form& form, std::int16_t index, std::string_view style);
// Text colour of the text labels of set 1 from `first` to `last`: the
// selected colour at `selected`, the normal colour elsewhere.
void HighlightButton(Form& form, std::string_view style, std::int16_t first, std::int16_t last,
                     std::int16_t selected, Color normalColor, Color selectedColor);

// A titled value field: value label, frame, bold title above the frame and a
// square "BUTTON1" at the frame's right end.
void RunTitledField(Form& form, std::int16_t index, float left, float top, float width,
                    float height, std::string_view text, std::string_view titleText,
                    Color foreColor, Color backColor, Color titleForeColor, Color frameColor,
                    std::string_view fontName, std::int16_t fontSize, std::int16_t alignment,
                    std::string_view bui, std::int16_t pictureNumber, float pictureWidth,
                    float pictureHeight);

// Press and release of a drawn button of set 1, 3 or 4 at `index`: redraw it
// "DOWN" / "UP" and route "ButtonNMouseDown", "ButtonNMouseClick" or
// "ButtonNMouseUp" through the form's router with the event's arguments.
void ButtonPress(Form& form, int setDigit, std::int16_t index, ButtonPart part,
                 std::int16_t button, std::int16_t shift, float x, float y);
void ButtonRelease(Form& form, int setDigit, std::int16_t index, ButtonPart part,
                   std::int16_t button, std::int16_t shift, float x, float y);

}  // namespace kestrova
