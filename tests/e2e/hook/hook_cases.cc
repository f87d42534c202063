#include "hook_cases.h"

#include "shared/compiled_layout_format.h"

namespace kestrova::e2e {
namespace {

// Keys giving every unshifted and shifted base character but the space.
struct KeyForCharacter {
  int keyType;
  int character;
  Key key;
};

std::vector<KeyForCharacter> AllCharacterKeys() {
  struct Punct {
    WORD vk;
    char plain, shifted;
  };
  const Punct punct[] = {{VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'},
                         {VK_OEM_MINUS, '-', '_'},  {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
                         {VK_OEM_3, '`', '~'},      {VK_OEM_4, '[', '{'},    {VK_OEM_5, '\\', '|'},
                         {VK_OEM_6, ']', '}'},      {VK_OEM_7, '\'', '"'}};
  const char shiftedDigits[] = ")!@#$%^&*(";
  std::vector<KeyForCharacter> keys;
  for (char c = 'a'; c <= 'z'; ++c) keys.push_back({kKeyTypeNormal, c, Tap(static_cast<WORD>(c - 32))});
  for (char c = '0'; c <= '9'; ++c) keys.push_back({kKeyTypeNormal, c, Tap(static_cast<WORD>(c))});
  for (const Punct& p : punct) keys.push_back({kKeyTypeNormal, p.plain, Tap(p.vk)});
  for (char c = 'A'; c <= 'Z'; ++c) keys.push_back({kKeyTypeShift, c, Chord({VK_SHIFT}, static_cast<WORD>(c))});
  for (int d = 0; d < 10; ++d) {
    keys.push_back({kKeyTypeShift, shiftedDigits[d], Chord({VK_SHIFT}, static_cast<WORD>('0' + d))});
  }
  for (const Punct& p : punct) keys.push_back({kKeyTypeShift, p.shifted, Chord({VK_SHIFT}, p.vk)});
  return keys;
}

}  // namespace

Layout MainLayout() {
  return Layout()
      .LinkKey('Q')
      .Assign(kKeyTypeNormal, 'k', 170)
      .Assign(kKeyTypeNormal, 'a', 150)
      .Assign(kKeyTypeShift, 'K', 171)
      .Assign(kKeyTypeCtrl, 'v', 180)
      .Assign(kKeyTypeAlt, '1', 190)
      .Assign(kKeyTypeF2, 'k', 210)
      .Assign(kKeyTypeLink, 'k', 200);
}

std::string L(const char* name, unsigned code) { return std::string(name) + " " + std::to_string(code); }

std::vector<std::string> Typed(unsigned vk, unsigned ch) { return {L("KEYDOWN", vk), L("CHAR", ch), L("KEYUP", vk)}; }

std::vector<std::string> LinkSequence() {
  std::vector<std::string> link = Typed('K', 170);
  for (const auto& line : {L("KEYDOWN", 8), L("CHAR", 8), L("CHAR", 200)}) link.push_back(line);
  return link;
}

std::vector<std::string> TypeInto(Target& t, const std::vector<Key>& keys) {
  std::vector<std::string> lines;
  if (!TypeAndCollect(t, keys, lines)) lines.push_back("<no sentinel: typing failed>");
  return lines;
}

std::vector<std::string> CharLines(const std::vector<std::string>& lines) {
  std::vector<std::string> chars;
  for (const std::string& line : lines) {
    if (line.rfind("CHAR ", 0) == 0) chars.push_back(line);
  }
  return chars;
}

void CheckTranslation(Report& report, Target& t, const std::string& where) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::vector<std::string> expected;
  };
  std::vector<std::string> twice = LinkSequence();
  for (const auto& line : Typed('Q', 'q')) twice.push_back(line);
  const Case cases[] = {
      {"plain translation", {Tap('K')}, Typed('K', 170)},
      {"Shift table", {Chord({VK_SHIFT}, 'K')}, Typed('K', 171)},
      {"unassigned key passes", {Tap('J')}, Typed('J', 'j')},
      {"space passes", {Tap(VK_SPACE)}, Typed(VK_SPACE, ' ')},
      {"Ctrl+C without a Ctrl assignment stays the application's", {Chord({VK_CONTROL}, 'C')}, Typed('C', 3)},
      {"Ctrl+V with a Ctrl assignment", {Chord({VK_CONTROL}, 'V')}, {L("CHAR", 180), L("KEYUP", 'V')}},
      {"Alt+1 with an Alt assignment", {Chord({VK_MENU}, '1')}, {L("CHAR", 190), L("SYSKEYUP", '1')}},
      {"Alt+2 without one", {Chord({VK_MENU}, '2')}, {L("CHAR", '2'), L("SYSKEYUP", '2')}},
      {"F2 reaches the application as 0", {Tap(VK_F2)}, {L("KEYDOWN", 0), L("KEYUP", VK_F2)}},
      {"F11 and F12 reach it as 0",
       {Tap(VK_F11), Tap(VK_F12)},
       {L("KEYDOWN", 0), L("KEYUP", VK_F11), L("KEYDOWN", 0), L("KEYUP", VK_F12)}},
      {"F2 held selects the F2 table",
       {Chord({VK_F2}, 'K')},
       {L("KEYDOWN", 0), L("KEYDOWN", 'K'), L("CHAR", 210), L("KEYUP", 'K'), L("KEYUP", VK_F2)}},
      {"link key sequence", {Tap('K'), Tap('Q')}, LinkSequence()},
      {"link key pressed twice", {Tap('K'), Tap('Q'), Tap('Q')}, twice},
  };
  for (const Case& c : cases) report.Expect(where + c.name, TypeInto(t, c.keys), c.expected);
}

std::vector<FontCodeChunk> FontCodeChunks() {
  const std::vector<KeyForCharacter> keys = AllCharacterKeys();
  std::vector<FontCodeChunk> chunks;
  int next = 33;
  while (next <= 255) {
    FontCodeChunk chunk;
    for (const KeyForCharacter& k : keys) {
      if (next > 255) break;
      chunk.layout.Assign(k.keyType, k.character, next);
      chunk.keys.push_back(k.key);
      chunk.codes.push_back(next++);
    }
    chunks.push_back(chunk);
  }
  return chunks;
}

std::vector<std::string> ExpectedFontCharacters(const std::vector<int>& codes, bool unicode) {
  std::vector<std::string> expected;
  for (int code : codes) {
    unsigned value = static_cast<unsigned>(code);
    if (unicode) {
      char byte = static_cast<char>(code);
      wchar_t wide = 0;
      MultiByteToWideChar(CP_ACP, 0, &byte, 1, &wide, 1);
      value = wide;
    }
    expected.push_back(L("CHAR", value));
  }
  return expected;
}

std::string FontCodeCaseName(const FontCodeChunk& chunk, bool unicode) {
  return "font codes " + std::to_string(chunk.codes.front()) + "-" + std::to_string(chunk.codes.back()) +
         (unicode ? " in a Unicode window" : " in an ANSI window");
}

}  // namespace kestrova::e2e
