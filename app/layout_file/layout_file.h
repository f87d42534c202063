// Layout files: one keyboard layout as a readable UTF-8 text file with the
// extension ".kestrova", for mailing, versioning and moving layouts between
// machines (docs/layout-files.md is the user's description of the format).
//
//   Kestrova Layout 1
//   Name "Symbol Demo"
//   Font "Symbol"
//   Link key 0
//   [Normal Keys]
//   a 192   # À
//
// The first line names the format and its version; then the name and font
// (quoted, with \" \\ and \xHH escapes), the link key (decimal code, 0 =
// none) and, under a heading per key type that has assignments, one line per
// assigned key: the key (its US-keyboard character, "Space" or "Hash") and
// the code (decimal). Comments start with #; blank lines and either line
// ending are allowed. Writing a layout and reading it back gives the same
// record: every one of the 288 entries, the name, the font and the link key.
//
// Version 2 adds the font's chart (app/convert/font_chart.h) under the
// heading [Font Chart], one chart line per known code. A layout without a
// chart is still written as version 1, which every Kestrova reads; one with
// a chart is version 2, which a version-1 program refuses by its version.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/convert/font_chart.h"
#include "shared/key_types.h"

namespace kestrova::layout_file {

// The newest version of the format this program reads (and writes for a
// layout with a chart), and the version of a layout file without a chart.
inline constexpr int kFormatVersion = 2;
inline constexpr int kFormatVersionWithoutChart = 1;
inline constexpr std::string_view kChartHeading = "Font Chart";
// The words of the first line, before the version.
inline constexpr std::string_view kFormatWords = "Kestrova Layout";
inline constexpr std::string_view kFileExtension = ".kestrova";
// Largest file read: far above any layout (a full one is about 6 KB).
inline constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
// A name as the editor takes it, and a font name as the database keeps it.
inline constexpr std::size_t kMaxNameLength = 30;
inline constexpr std::size_t kMaxFontNameLength = 50;
// Codes a key table stores: 32 and below read back as "unassigned".
inline constexpr int kLowestCode = 33;
inline constexpr int kHighestCode = 255;

// One layout as the database holds it. Texts are single-byte.
struct LayoutRecord {
  std::string name;
  std::string fontName;
  std::uint8_t linkKey = 0;
  // Key types 1 to 6, each over its 48 base characters in ascending order
  // (AssignmentIndex); 32 or less means unassigned.
  std::array<std::uint8_t, kAssignmentCount> assignments{};
  // The font's chart, when the file carries one.
  std::optional<convert::FontChart> chart;

  bool operator==(const LayoutRecord&) const = default;
};

// Why a file was refused: the line it was found on (1-based; 0 for the file
// as a whole) and what is wrong, in the program's words.
struct ReadError {
  int line = 0;
  std::string message;

  // "Line 12: ..." or the message alone for the whole file.
  std::string Describe() const;
};

using ReadResult = std::variant<LayoutRecord, ReadError>;

// The text of a layout file (CR LF line ends). Codes of 32 or less are left
// out: they are unassigned.
std::string WriteLayoutText(const LayoutRecord& record);

// Reads a layout file's text; any fault refuses the whole text.
ReadResult ReadLayoutText(std::string_view text);

// Reads a layout file: refuses one that cannot be read or is over
// kMaxFileBytes, then reads its text.
ReadResult ReadLayoutFile(const std::filesystem::path& path);

// The file steps of a layout file's write, behind an interface so tests can
// make each one fail and show that the earlier file stays whole.
class FileWriteSteps {
 public:
  virtual ~FileWriteSteps() = default;
  // Creates (or empties) `path` and writes `bytes` into it, flushed. False
  // on any failure; what it made is left for the caller to remove.
  [[nodiscard]] virtual bool WriteNew(const std::filesystem::path& path, std::string_view bytes);
  // Moves `from` over `to` in one step, replacing a file that is there.
  [[nodiscard]] virtual bool Replace(const std::filesystem::path& from,
                                     const std::filesystem::path& to);
  // Removes a file; a missing one is fine.
  virtual void Remove(const std::filesystem::path& path);
};

// The new file a write builds beside `path` before moving it in.
std::filesystem::path NewFileBeside(const std::filesystem::path& path);

// Writes a layout file whole or not at all: the text goes into a new file
// beside `path`, which then replaces `path` in one step. A failure at any
// step removes the new file and leaves a file that was at `path` as it was.
// False when the file could not be written.
[[nodiscard]] bool WriteLayoutFile(const std::filesystem::path& path, const LayoutRecord& record);
[[nodiscard]] bool WriteLayoutFile(const std::filesystem::path& path, const LayoutRecord& record,
                                   FileWriteSteps& steps);

// The file name offered for a layout: its name in UTF-8 with the characters
// Windows refuses in file names (< > : " / \ | ? * and control characters)
// replaced by '_', trailing dots and spaces dropped, a device name (CON,
// NUL, COM1, ...) made safe, and ".kestrova" added; "Layout.kestrova" for a
// name with nothing left. The name's bytes go through the code page, so the
// file shows the letters the program shows.
std::string DefaultLayoutFileName(std::string_view layoutName);

// The US-keyboard name of a base character as the file writes it: the
// character itself, "Space" for 32 and "Hash" for '#'.
std::string KeyName(int code);
// The base character a key name stands for, or none.
std::optional<int> KeyCodeOfName(std::string_view name);
// The heading of a key type in a file ("Normal Keys" ... "Link Keys").
std::string_view KeyTypeHeading(int keyType);

}  // namespace kestrova::layout_file
