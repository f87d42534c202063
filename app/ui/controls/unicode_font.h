// The installed font Unicode text of the Indic scripts is drawn in: one
// that holds Latin letters too where there is one (Nirmala UI, Arial Unicode
// MS), else one of the script (Latha, Lohit Tamil, which the sample font is
// built from, Noto Sans Tamil), else Arial.
#pragma once

#include <string>

#include "platform/fonts.h"

namespace kestrova {

std::string UnicodeTextFont(const platform::Fonts& fonts);

}  // namespace kestrova
