#include "app/ui/menu/menu_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kestrova::menu {

// Each of the three positions switches its style on only with the digit 1.
MenuBui ParseBui(std::string_view bui) {
  MenuBui result;
  result.bold = bui.size() >= 1 && bui[0] == '1';
  result.underline = bui.size() >= 2 && bui[1] == '1';
  result.italic = bui.size() >= 3 && bui[2] == '1';
  return result;
}

// Banker's rounding, as the engine's arithmetic expects.
long RoundEven(double x) {
  double lower = std::floor(x);
  double diff = x - lower;
  if (diff < 0.5) return static_cast<long>(lower);
  if (diff > 0.5) return static_cast<long>(lower) + 1;
  long l = static_cast<long>(lower);
  return (l % 2 == 0) ? l : l + 1;
}

// Nearest whole number, raised by one when x lies above it.
long RoundUpWhole(double x) {
  long nearest = RoundEven(x);
  return (x > static_cast<double>(nearest)) ? nearest + 1 : nearest;
}

std::string UpperAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

std::string TrimSpaces(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// Two decimals and thousands grouping, the system's default number style.
std::string FormatRegionalNumber(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", std::fabs(value));
  std::string digits(buffer);
  std::size_t dot = digits.find('.');
  std::string whole = digits.substr(0, dot);
  std::string grouped;
  int count = 0;
  for (std::size_t i = whole.size(); i > 0; --i) {
    grouped.insert(grouped.begin(), whole[i - 1]);
    if (++count % 3 == 0 && i > 1) grouped.insert(grouped.begin(), ',');
  }
  std::string result = grouped + digits.substr(dot);
  bool isZero = result.find_first_not_of("0.,") == std::string::npos;
  if (value < 0 && !isZero) result.insert(result.begin(), '-');
  return result;
}

double CellTextAsNumber(std::string_view text) {
  std::string trimmed = TrimSpaces(text);
  if (trimmed.empty()) return 0;
  // Thousands separators are accepted as the regional format writes them.
  std::string plain;
  for (char c : trimmed) {
    if (c != ',') plain.push_back(c);
  }
  char* end = nullptr;
  double value = std::strtod(plain.c_str(), &end);
  if (end == plain.c_str() || *end != '\0' || !std::isfinite(value)) return 0;
  return value;
}

std::string FormatDoubleCell(std::string_view raw, bool absolute) {
  double value = CellTextAsNumber(raw);
  if (absolute) value = std::fabs(value);
  std::string text = FormatRegionalNumber(value);
  if (CellTextAsNumber(text) == 0) return {};
  return text;
}

std::string TwoDigitRow(long row) {
  if (row >= 0 && row < 10) {
    std::string text(1, '0');
    text += std::to_string(row);
    return text;
  }
  return std::to_string(row);
}

bool IsSubMenuRow(std::string_view rowList, long row) {
  return rowList.find(TwoDigitRow(row)) != std::string_view::npos;
}

// n is the position (from 1) of the first space at or after the pattern's
// length, or the text's length when there is none; the box then shows the
// row text up to and including that space.
std::optional<std::string> CompleteWord(std::string_view rowText, std::size_t patternLength,
                                        std::size_t minimumN) {
  std::size_t n = rowText.size();
  if (patternLength >= 1) {
    std::size_t found = rowText.find(' ', patternLength - 1);
    if (found != std::string_view::npos) n = found + 1;
  }
  if (n < minimumN) return std::nullopt;
  if (n < rowText.size()) return std::string(rowText.substr(0, n));
  return std::string(rowText.substr(0, n)) + " ";
}

bool PrefixMatches(std::string_view text, std::string_view pattern, bool trimFirst) {
  std::string subject = trimFirst ? TrimSpaces(text) : std::string(text);
  return UpperAscii(subject.substr(0, pattern.size())) == pattern;
}

// Letters compare as small letters, the order the layout database keeps
// names in (letter case ignored): the characters [ \ ] ^ _ ` then sort
// before the letters, not after them as upper case would put them, so the
// narrowing never walks past a name holding one of them.
bool PrefixLess(std::string_view text, std::string_view pattern) {
  auto folded = [](char c) {
    auto code = static_cast<unsigned char>(c);
    return (code >= 'A' && code <= 'Z') ? code + ('a' - 'A') : code;
  };
  std::string_view head = text.substr(0, pattern.size());
  for (std::size_t i = 0; i < head.size() && i < pattern.size(); ++i) {
    auto a = folded(head[i]);
    auto b = folded(pattern[i]);
    if (a != b) return a < b;
  }
  return head.size() < pattern.size();
}

}  // namespace kestrova::menu
