// Small pure rules of the menu engine: style strings, rounding, cell text
// formatting, sub-menu row numbers, search patterns and word completion.
// They hold no state, so tests can pin each rule down by itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova::menu {

// Bold, underline and italic read from a BUI string: "1" at position 1, 2
// or 3 turns that style on; "0", any other character or absence turns it off.
struct MenuBui {
  bool bold = false;
  bool underline = false;
  bool italic = false;
};
[[nodiscard]] MenuBui ParseBui(std::string_view bui);

// Nearest whole number, ties to even (the rounding the engine uses
// throughout: 2.5 -> 2, 3.5 -> 4, 12.5 -> 12).
[[nodiscard]] long RoundEven(double x);

// The smallest whole number not below x (cell index to row number).
[[nodiscard]] long RoundUpWhole(double x);

// Upper-cased copy (single-byte, plain ASCII letters).
[[nodiscard]] std::string UpperAscii(std::string_view text);
// Copy without leading and trailing spaces.
[[nodiscard]] std::string TrimSpaces(std::string_view text);

// A number written in the regional format of the system: digit grouping by
// thousands and two decimals ("1,234.50", "-2.50").
[[nodiscard]] std::string FormatRegionalNumber(double value);

// Reads a cell's text as a number; blank or non-numeric text reads as 0.
[[nodiscard]] double CellTextAsNumber(std::string_view text);

// Display text of a "DOUBLE" cell: the value formatted regionally, blank
// when it reads as 0. `absolute` drops the sign ("MENU" cells do).
[[nodiscard]] std::string FormatDoubleCell(std::string_view raw, bool absolute);

// Two-digit row number of a page row counted from 0 ("00", "05", "12").
[[nodiscard]] std::string TwoDigitRow(long row);

// Whether page row `row` (from 0) shows a sub-menu arrow: its two-digit
// number occurs anywhere in the row list (so "0102" also names row 10).
[[nodiscard]] bool IsSubMenuRow(std::string_view rowList, long row);

// Word completion on a space: for a pattern of length `patternLength` that
// ends with a space and a row text `rowText`, the text the search box is to
// show, or nothing when the completion does not apply (n below `minimumN`).
[[nodiscard]] std::optional<std::string> CompleteWord(std::string_view rowText, std::size_t patternLength,
                                                      std::size_t minimumN);

// Prefix rule: the first `pattern.size()` characters of `text`, trimmed when
// asked and upper-cased, equal `pattern` (already upper case).
[[nodiscard]] bool PrefixMatches(std::string_view text, std::string_view pattern, bool trimFirst);

// Order of the binary narrowing: compares the first `pattern.size()`
// characters of `text` with `pattern` code by code, letter case ignored
// (letters compared as small letters, the database's order of names); true
// when the record's text is smaller.
[[nodiscard]] bool PrefixLess(std::string_view text, std::string_view pattern);

}  // namespace kestrova::menu
