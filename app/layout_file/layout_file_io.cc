// Layout files on disk, and the file name offered for a layout.
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/layout_file/layout_file.h"
#include "app/layout_file/single_byte_text.h"

namespace kestrova::layout_file {

namespace {

constexpr char kUnreadable[] = "The File Could Not Be Read (It Is In Use, Gone Or Not Yours To Read).";

// Names Windows keeps for devices, whatever extension follows them.
bool IsDeviceName(std::string_view stem) {
  static constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL"};
  std::string upper(stem);
  for (char& c : upper) c = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
  for (std::string_view d : kDevices) {
    if (upper == d) return true;
  }
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
}

bool IsRefusedInFileName(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == '<' || cp == '>' || cp == ':' ||
         cp == '"' || cp == '/' || cp == '\\' || cp == '|' || cp == '?' || cp == '*';
}

}  // namespace

// Takes the name byte by byte through the code page, so the file name shows
// the letters the program shows.
std::string DefaultLayoutFileName(std::string_view layoutName) {
  std::string stem;
  for (char c : layoutName) {
    const char32_t cp = SingleByteToUnicode(static_cast<std::uint8_t>(c));
    AppendUtf8(stem, IsRefusedInFileName(cp) ? U'_' : cp);
  }
  while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.')) stem.pop_back();
  const std::size_t first = stem.find_first_not_of(' ');
  stem = first == std::string::npos ? "" : stem.substr(first);
  if (stem.empty()) stem = "Layout";
  if (IsDeviceName(stem)) stem += "_";
  return stem + std::string(kFileExtension);
}

// Reads at most one byte past the limit, so a huge file is refused without
// being read whole.
ReadResult ReadLayoutFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return ReadError{0, kUnreadable};
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return ReadError{0, kUnreadable};
  if (size > kMaxFileBytes) {
    return ReadError{0, "The File Is Larger Than 1 MB: It Is Not A Kestrova Layout File."};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return ReadError{0, kUnreadable};
  std::string text(static_cast<std::size_t>(kMaxFileBytes) + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) return ReadError{0, kUnreadable};
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxFileBytes) {
    return ReadError{0, "The File Is Larger Than 1 MB: It Is Not A Kestrova Layout File."};
  }
  return ReadLayoutText(text);
}

bool FileWriteSteps::WriteNew(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  const bool written = static_cast<bool>(out);
  out.close();
  return written && !out.fail();
}

// A rename over the target: one step on every file system the program
// writes to (on Windows MoveFileExW with MOVEFILE_REPLACE_EXISTING).
bool FileWriteSteps::Replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  std::filesystem::rename(from, to, error);
  return !error;
}

void FileWriteSteps::Remove(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::remove(path, error);
}

std::filesystem::path NewFileBeside(const std::filesystem::path& path) {
  std::filesystem::path beside = path;
  beside += ".new";
  return beside;
}

bool WriteLayoutFile(const std::filesystem::path& path, const LayoutRecord& record) {
  FileWriteSteps steps;
  return WriteLayoutFile(path, record, steps);
}

bool WriteLayoutFile(const std::filesystem::path& path, const LayoutRecord& record,
                     FileWriteSteps& steps) {
  const std::string text = WriteLayoutText(record);
  const std::filesystem::path beside = NewFileBeside(path);
  if (steps.WriteNew(beside, text) && steps.Replace(beside, path)) return true;
  steps.Remove(beside);
  return false;
}

}  // namespace kestrova::layout_file
