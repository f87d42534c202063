// Reading a layout file's text. The reader goes line by line and stops at the
// first fault with its line and a message; nothing is returned but a whole,
// checked record.
#include <cstdio>
#include <optional>

#include "app/layout_file/layout_file.h"
#include "app/layout_file/single_byte_text.h"

namespace kestrova::layout_file {

namespace {

using MaybeError = std::optional<ReadError>;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The first blank-separated word of a text, and what follows it.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view s) {
  s = TrimBlanks(s);
  std::size_t end = 0;
  while (end < s.size() && !IsBlank(s[end])) ++end;
  return {s.substr(0, end), TrimBlanks(s.substr(end))};
}

// True when nothing but a comment follows.
bool OnlyComment(std::string_view rest) {
  rest = TrimBlanks(rest);
  return rest.empty() || rest.front() == '#';
}

std::string HexByte(unsigned char byte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", byte);
  return hex;
}

// A decimal number at the start of a word (up to a '#'); none for anything
// else. Digits beyond six are refused, so no value can overflow.
std::optional<int> ParseDecimal(std::string_view word) {
  const std::size_t hash = word.find('#');
  if (hash != std::string_view::npos) word = word.substr(0, hash);
  if (word.empty() || word.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The value and the text after it of a quoted field ("..." with \" \\ and
// \xHH), or the error of the line.
struct QuotedText {
  std::string bytes;
  std::string_view rest;
};
std::variant<QuotedText, std::string> ParseQuoted(std::string_view s, std::string_view what);

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  ReadResult Run();

 private:
  MaybeError CheckCharacters(std::string_view line, int number) const;
  MaybeError ReadFormatLine(std::string_view line);
  MaybeError ReadChartHeading(int number);
  MaybeError ReadLine(std::string_view line, int number);
  MaybeError ReadHeading(std::string_view line, int number);
  MaybeError ReadTextField(std::string_view rest, int number, bool isName);
  MaybeError ReadLinkKey(std::string_view rest, int number);
  MaybeError ReadKeyLine(std::string_view key, std::string_view rest, int number);
  MaybeError CheckComplete() const;

  std::string_view text_;
  LayoutRecord record_;
  int nameLine_ = 0;
  int fontLine_ = 0;
  int linkKeyLine_ = 0;
  int version_ = 0;
  int chartLine_ = 0;                              // of the [Font Chart] heading
  bool inChart_ = false;                           // the last heading was [Font Chart]
  int keyType_ = 0;                                // of the last heading, 0 before any
  std::array<int, kKeyTypeCount + 1> headingLine_{};
  std::array<int, kAssignmentCount> entryLine_{};  // where each key was given
};

ReadError Fault(int line, std::string message) { return ReadError{line, std::move(message)}; }

// Splits the text into lines (CR LF, LF or CR), checks each one's bytes,
// reads the first as the format line and the rest as the layout.
ReadResult Reader::Run() {
  std::string_view text = text_;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 byte-order mark
  int number = 0;
  std::size_t start = 0;
  while (start < text.size() || number == 0) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    ++number;
    if (MaybeError e = CheckCharacters(line, number)) return *e;
    if (MaybeError e = number == 1 ? ReadFormatLine(line) : ReadLine(line, number)) return *e;
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
  if (MaybeError e = CheckComplete()) return *e;
  return record_;
}

// A layout file is UTF-8 text: no byte sequence outside UTF-8 and no
// control character but the tab.
MaybeError Reader::CheckCharacters(std::string_view line, int number) const {
  if (const auto bad = FirstInvalidUtf8(line)) {
    return Fault(number, "The Text Is Not UTF-8 (Byte " +
                             HexByte(static_cast<unsigned char>(line[*bad])) +
                             "). Please Save The File As UTF-8 Text.");
  }
  for (char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
      return Fault(number, "Not A Text File: The Line Holds The Control Byte " + HexByte(byte) + ".");
    }
  }
  return std::nullopt;
}

// "Kestrova Layout <version>": an older or equal version is read, a newer one
// is refused by name, anything else is not a layout file.
MaybeError Reader::ReadFormatLine(std::string_view line) {
  const std::string expected =
      std::string(kFormatWords) + " " + std::to_string(kFormatVersionWithoutChart);
  const std::string_view trimmed = TrimBlanks(line);
  const auto [first, afterFirst] = SplitWord(trimmed);
  const auto [second, afterSecond] = SplitWord(afterFirst);
  const auto [versionWord, tail] = SplitWord(afterSecond);
  const std::optional<int> version = ParseDecimal(versionWord);
  if (!EqualsIgnoringCase(first, "Kestrova") || !EqualsIgnoringCase(second, "Layout") || !version ||
      *version < 1 || versionWord.find('#') != std::string_view::npos || !OnlyComment(tail)) {
    return Fault(1, "Not A Kestrova Layout File: The First Line Must Be \"" + expected + "\".");
  }
  if (*version > kFormatVersion) {
    return Fault(1, "The File Is Kestrova Layout Version " + std::to_string(*version) +
                        "; This Program Reads Version " + std::to_string(kFormatVersion) +
                        ". Please Use A Newer Kestrova.");
  }
  version_ = *version;
  return std::nullopt;
}

// One line after the first: blank, comment, heading, name, font, link key or key.
MaybeError Reader::ReadLine(std::string_view line, int number) {
  const std::string_view trimmed = TrimBlanks(line);
  if (trimmed.empty() || trimmed.front() == '#') return std::nullopt;
  const auto [word, rest] = SplitWord(trimmed);
  // "[" followed by a code is the key of that name; otherwise a bracket
  // opens a key type heading.
  const bool bracketKey = word == "[" && !rest.empty() && rest.front() >= '0' && rest.front() <= '9';
  if (trimmed.front() == '[' && !bracketKey) return ReadHeading(trimmed, number);
  if (inChart_ && !word.empty() && word.front() >= '0' && word.front() <= '9') {
    if (auto fault = convert::ReadChartLine(trimmed, *record_.chart)) return Fault(number, *fault);
    return std::nullopt;
  }
  if (EqualsIgnoringCase(word, "Name")) return ReadTextField(rest, number, true);
  if (EqualsIgnoringCase(word, "Font")) return ReadTextField(rest, number, false);
  if (EqualsIgnoringCase(word, "Link")) {
    const auto [keyWord, value] = SplitWord(rest);
    if (EqualsIgnoringCase(keyWord, "key")) return ReadLinkKey(value, number);
  }
  return ReadKeyLine(word, rest, number);
}

MaybeError Reader::ReadHeading(std::string_view line, int number) {
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos || !OnlyComment(line.substr(close + 1))) {
    return Fault(number, "A Key Type Heading Is Written In Square Brackets, Such As [Normal Keys].");
  }
  const std::string_view inside = TrimBlanks(line.substr(1, close - 1));
  if (version_ >= 2 && EqualsIgnoringCase(inside, kChartHeading)) return ReadChartHeading(number);
  inChart_ = false;
  for (int type = kFirstKeyType; type <= kLastKeyType; ++type) {
    if (!EqualsIgnoringCase(inside, KeyTypeHeading(type))) continue;
    if (headingLine_[type] != 0) {
      return Fault(number, "The Heading [" + std::string(KeyTypeHeading(type)) +
                               "] Is Given Twice (First On Line " +
                               std::to_string(headingLine_[type]) + ").");
    }
    headingLine_[type] = number;
    keyType_ = type;
    return std::nullopt;
  }
  return Fault(number, "Unknown Key Type Heading [" + std::string(inside) +
                           "]. The Headings Are [Normal Keys], [Shift Keys], [Ctrl Keys], "
                           "[Alt Keys], [F2 Keys] And [Link Keys].");
}

// [Font Chart] (version 2 on): the lines after it are the font's chart.
MaybeError Reader::ReadChartHeading(int number) {
  if (chartLine_ != 0) {
    return Fault(number, "The Heading [" + std::string(kChartHeading) +
                             "] Is Given Twice (First On Line " + std::to_string(chartLine_) + ").");
  }
  chartLine_ = number;
  inChart_ = true;
  keyType_ = 0;
  record_.chart.emplace();
  return std::nullopt;
}

// Name "..." or Font "...": given once, not blank, within its length.
MaybeError Reader::ReadTextField(std::string_view rest, int number, bool isName) {
  const std::string what = isName ? "Name" : "Font Name";
  int& seenOn = isName ? nameLine_ : fontLine_;
  if (seenOn != 0) {
    return Fault(number, "The " + what + " Is Given Twice (First On Line " +
                             std::to_string(seenOn) + ").");
  }
  auto parsed = ParseQuoted(rest, what);
  if (auto* error = std::get_if<std::string>(&parsed)) return Fault(number, *error);
  QuotedText& quoted = std::get<QuotedText>(parsed);
  if (!OnlyComment(quoted.rest)) {
    return Fault(number, "Unexpected Text After The " + what + ": Put Comments After #.");
  }
  const std::size_t limit = isName ? kMaxNameLength : kMaxFontNameLength;
  if (quoted.bytes.find_first_not_of(' ') == std::string::npos) {
    return Fault(number, "The " + what + " Is Empty.");
  }
  if (quoted.bytes.size() > limit) {
    return Fault(number, "The " + what + " Is Longer Than " + std::to_string(limit) +
                             " Characters.");
  }
  (isName ? record_.name : record_.fontName) = std::move(quoted.bytes);
  seenOn = number;
  return std::nullopt;
}

MaybeError Reader::ReadLinkKey(std::string_view rest, int number) {
  if (linkKeyLine_ != 0) {
    return Fault(number, "The Link Key Is Given Twice (First On Line " +
                             std::to_string(linkKeyLine_) + ").");
  }
  const auto [word, tail] = SplitWord(rest);
  const std::optional<int> code = ParseDecimal(word);
  const bool commentFollows = word.find('#') != std::string_view::npos || OnlyComment(tail);
  if (!code || *code > 255 || !commentFollows) {
    return Fault(number, "The Link Key Must Be A Code From 0 To 255 (0 For None).");
  }
  record_.linkKey = static_cast<std::uint8_t>(*code);
  linkKeyLine_ = number;
  return std::nullopt;
}

// "<key> <code>": a key of the current heading's key type, given once, with
// a code a key table can store.
MaybeError Reader::ReadKeyLine(std::string_view key, std::string_view rest, int number) {
  const std::optional<int> base = KeyCodeOfName(key);
  const std::string quotedKey = "\"" + std::string(key) + "\"";
  if (!base) {
    return Fault(number, "Unknown Key Name " + quotedKey +
                             ". A Key Is Its Character On A US Keyboard, Space Or Hash.");
  }
  if (keyType_ == 0) {
    return Fault(number, "The Key " + quotedKey +
                             " Comes Before Any Key Type Heading Such As [Normal Keys].");
  }
  const std::string heading = "[" + std::string(KeyTypeHeading(keyType_)) + "]";
  const int index = AssignmentIndex(keyType_, *base);
  if (index < 0) return Fault(number, "The Key " + quotedKey + " Is Not One Of The " + heading + ".");
  const auto [codeWord, tail] = SplitWord(rest);
  const std::optional<int> code = ParseDecimal(codeWord);
  const bool commentFollows = codeWord.find('#') != std::string_view::npos || OnlyComment(tail);
  if (codeWord.empty() || codeWord.front() == '#') {
    return Fault(number, "The Key " + quotedKey + " Has No Code.");
  }
  if (!code || !commentFollows) {
    return Fault(number, "The Code Of Key " + quotedKey + " Must Be A Decimal Number From " +
                             std::to_string(kLowestCode) + " To " + std::to_string(kHighestCode) + ".");
  }
  if (*code < kLowestCode || *code > kHighestCode) {
    return Fault(number, "The Code " + std::to_string(*code) + " Of Key " + quotedKey +
                             " Is Outside " + std::to_string(kLowestCode) + " To " +
                             std::to_string(kHighestCode) + ".");
  }
  if (entryLine_[index] != 0) {
    return Fault(number, "The Key " + quotedKey + " Is Given Twice In " + heading +
                             " (First On Line " + std::to_string(entryLine_[index]) + ").");
  }
  entryLine_[index] = number;
  record_.assignments[index] = static_cast<std::uint8_t>(*code);
  return std::nullopt;
}

MaybeError Reader::CheckComplete() const {
  if (nameLine_ == 0) {
    return Fault(0, "The File Gives No Layout Name (A Line Such As Name \"My Layout\").");
  }
  if (fontLine_ == 0) return Fault(0, "The File Gives No Font (A Line Such As Font \"Arial\").");
  return std::nullopt;
}

// One escape after a backslash: \" \\ or \xHH; returns the byte and the
// length taken, or none.
std::optional<std::pair<std::uint8_t, std::size_t>> ParseEscape(std::string_view s) {
  if (s.empty()) return std::nullopt;
  if (s[0] == '"' || s[0] == '\\') return std::pair{static_cast<std::uint8_t>(s[0]), std::size_t{1}};
  const auto hexDigit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if ((s[0] == 'x' || s[0] == 'X') && s.size() >= 3 && hexDigit(s[1]) >= 0 && hexDigit(s[2]) >= 0) {
    return std::pair{static_cast<std::uint8_t>(hexDigit(s[1]) * 16 + hexDigit(s[2])), std::size_t{3}};
  }
  return std::nullopt;
}

// Reads "..." into single-byte text: escapes give their byte, every other
// character the byte the code page has for it.
std::variant<QuotedText, std::string> ParseQuoted(std::string_view s, std::string_view what) {
  const std::string whatText(what);
  if (s.empty() || s.front() != '"') {
    return "The " + whatText + " Must Be In Double Quotes, Such As " +
           (what == "Name" ? "Name \"My Layout\"." : "Font \"Arial\".");
  }
  QuotedText out;
  std::size_t i = 1;
  while (i < s.size() && s[i] != '"') {
    if (s[i] == '\\') {
      const auto escape = ParseEscape(s.substr(i + 1));
      if (!escape) {
        return "Unknown Escape In The " + whatText + ": Use \\\" For \", \\\\ For \\ Or \\xHH For A Byte.";
      }
      out.bytes.push_back(static_cast<char>(escape->first));
      i += 1 + escape->second;
      continue;
    }
    const Utf8Char c = DecodeUtf8At(s, i);
    const std::optional<std::uint8_t> byte = UnicodeToSingleByte(c.codePoint);
    if (!byte) {
      std::string letter;
      AppendUtf8(letter, c.codePoint);
      return "The Letter \"" + letter + "\" Of The " + whatText +
             " Has No Place In The Program's Western (Windows-1252) Text.";
    }
    out.bytes.push_back(static_cast<char>(*byte));
    i += c.length;
  }
  if (i >= s.size()) return "The Closing Double Quote Of The " + whatText + " Is Missing.";
  out.rest = s.substr(i + 1);
  return out;
}

}  // namespace

std::string ReadError::Describe() const {
  return line > 0 ? "Line " + std::to_string(line) + ": " + message : message;
}

std::optional<int> KeyCodeOfName(std::string_view name) {
  if (EqualsIgnoringCase(name, "Space")) return ' ';
  if (EqualsIgnoringCase(name, "Hash")) return '#';
  if (name.size() != 1) return std::nullopt;
  const int code = static_cast<unsigned char>(name[0]);
  if (code < 33 || code > 126 || code == '#') return std::nullopt;
  return code;
}

ReadResult ReadLayoutText(std::string_view text) { return Reader(text).Run(); }

}  // namespace kestrova::layout_file
