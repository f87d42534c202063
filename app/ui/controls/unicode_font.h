// The installed font Unicode text of the Indic scripts is drawn in: the
// system's own where it has one (Nirmala UI, Latha), else a free font that
// holds them (Lohit Tamil, which the sample font is built from, Noto Sans
// Tamil), else Arial Unicode MS, else Arial.
#pragma once

#include <string>

#include "platform/fonts.h"

namespace kestrova {

std::string UnicodeTextFont(const platform::Fonts& fonts);

}  // namespace kestrova
