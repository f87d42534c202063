// The press and release of a drawn button's parts as a template form hands
// them on. The drawn buttons live a layer above the forms: they install what
// a press and a release do in the program context when they make a button,
// so the forms pass the events up without reaching up to them.
#pragma once

#include <cstdint>

namespace kestrova {

class Form;

// The part of a drawn button that raised a mouse event.
enum class ButtonPart { kBaseLabel, kTextLabel, kImage };

// What the press and the release of a part of the drawn button at `index`
// of set `setDigit` (1, 3 or 4) do; null until a drawn button was made.
using ButtonPartHandler = void (*)(Form& form, int setDigit, std::int16_t index, ButtonPart part,
                                 std::int16_t button, std::int16_t shift, float x, float y);
struct ButtonPartEvents {
  ButtonPartHandler press = nullptr;
  ButtonPartHandler release = nullptr;
};

}  // namespace kestrova
