// The hook's typing cases and the messages they must give, shared by the
// check of KESTR.DLL (hook_e2e) and of KESTR32.DLL in 32-bit programs
// (wow32_driver): both libraries are held to one model.
#pragma once

#include <string>
#include <vector>

#include "e2e_support.h"
#include "tests/hooklib/layout_fixture.h"

namespace kestrova::e2e {

// Compiled layouts are written byte by byte, as in the native tests.
using Layout = kestrova::testing::CompiledLayoutBuilder;

// The layout the translation cases type: k 170, a 150, Shift+K 171, Ctrl+V
// 180, Alt+1 190, F2 then k 210, link key Q turning a k into 200.
Layout MainLayout();

// "NAME code", as the typing target logs it.
std::string L(const char* name, unsigned code);
// A key typed alone: its key-down, the character, its key-up.
std::vector<std::string> Typed(unsigned vk, unsigned ch);
// K then the link key Q under MainLayout: 170, a Backspace, then 200.
std::vector<std::string> LinkSequence();

// Types keys and returns what arrived (a marker line when typing failed).
std::vector<std::string> TypeInto(Target& t, const std::vector<Key>& keys);
// Only the CHAR lines of what arrived.
std::vector<std::string> CharLines(const std::vector<std::string>& lines);

// Every case of MainLayout typed into `t`; `where` prefixes each check's name.
void CheckTranslation(Report& report, Target& t, const std::string& where = "");

// Layouts that together give every font code 33-255 from the unshifted and
// shifted base characters but the space, with the keys that type them.
struct FontCodeChunk {
  Layout layout;
  std::vector<Key> keys;
  std::vector<int> codes;
};
std::vector<FontCodeChunk> FontCodeChunks();
// The CHAR lines a window must receive for `codes`: the bytes in an ANSI
// window, the ANSI code page's characters for them in a Unicode one.
std::vector<std::string> ExpectedFontCharacters(const std::vector<int>& codes, bool unicode);
// "font codes FIRST-LAST in an ANSI window" (or a Unicode one).
std::string FontCodeCaseName(const FontCodeChunk& chunk, bool unicode);

}  // namespace kestrova::e2e
