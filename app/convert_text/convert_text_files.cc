// The "Convert Text" window's ways in and out: a text file opened, the
// clipboard pasted, the result copied and saved.
#include <fstream>
#include <iterator>

#include "app/convert_text/convert_text_form.h"
#include "app/ui/dialogs/message_box.h"

namespace kestrova::convert_text {

namespace {

// kBlack is passed as the message box's text colour in AskUnmarkedEncoding.
constexpr Color kBlack = 0;
constexpr Color kLightGrey = platform::kColorLightGrey;

// The whole file, or none when it cannot be read or is too large.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error) {
  // file_size reports through ec instead of throwing, so a missing path, or one that is not a
  // regular file, ends here with the read message.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "The File Could Not Be Read.";
    return std::nullopt;
  }
  // The size is checked before any byte is read, so an oversized file is never loaded.
  // kMostOpenedBytes is 4 × 1024 × 1024 = 4,194,304: a file of that size opens, and one of
  // 4,194,305 bytes is refused.
  if (size > kMostOpenedBytes) {
    error = "The File Is Too Large For This Screen (Over 4 MB). kestrova-convert Converts Files Of Any Size.";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  // Binary mode keeps every byte, line ends and any mark included, for the encoding checks that
  // follow.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reading to the end sets eofbit and failbit as a matter of course, so only badbit or a stream
  // that never opened counts as failure.
  if (in.bad() || !in.is_open()) {
    error = "The File Could Not Be Read.";
    return std::nullopt;
  }
  return bytes;
}

// Writes beside the place and moves over it in one step: the file is whole
// or the earlier one stays.
bool WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
  // The bytes go to a path in the same directory first: "result.txt" becomes "result.txt.partial".
  std::filesystem::path partial = path;
  partial += ".partial";
  {
    // The inner scope closes the stream before the rename, so everything written is flushed and
    // the file is no longer held open.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // A failed write deletes the partial file and leaves the file at path untouched.
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      return false;
    }
  }
  std::error_code ec;
  // std::filesystem::rename replaces a file already at path.
  std::filesystem::rename(partial, path, ec);
  if (ec) std::filesystem::remove(partial, ec);
  return !ec;
}

}  // namespace

// A file without a mark of its encoding, whose bytes are not plain ASCII:
// the user says whether it is UTF-8 or the code page's text.
FileEncoding ConvertTextForm::AskUnmarkedEncoding() {
  const std::uint8_t yes = ShowMessageBox(
      Context(), "Convert Text", 240, 300,
      "The File Does Not Say How Its Text Is Written.\r\rIs It Unicode Text (UTF-8)?\r"
      "Yes: UTF-8.  No: The Computer's Code Page (A Legacy Font's Codes).",
      2, 0, kBlack, kLightGrey, "ARIAL", 10, "B");
  // Only a return of 1 picks UTF-8; any other value the box returns reads as the code page.
  return yes == 1 ? FileEncoding::kUtf8 : FileEncoding::kCodePage;
}

void ConvertTextForm::OpenFile() {
  platform::FileDialogRequest request;
  request.title = "Open A Text File To Convert";
  request.fileTypeName = "Text file";
  request.extension = "txt";
  request.owner = Window();
  const auto path = shell_.Platform().fileDialogs.AskOpenPath(request);
  if (!path) return;
  std::string error;
  const std::optional<std::string> bytes = ReadWholeFile(*path, error);
  if (!bytes) return Tell(error);
  // A marked file is read by its mark, and plain ASCII needs no choice, so the user is asked only
  // about unmarked files with a byte of 0x80 or more. In the other cases kCodePage is passed; it
  // has no effect for a marked file.
  const FileEncoding unmarked = MarkedEncoding(*bytes) || IsPlainAscii(*bytes) ? FileEncoding::kCodePage
                                                                                 : AskUnmarkedEncoding();
  // The same table serves both decoding a code-page file and mapping Unicode to the side's codes.
  const CodePageTable page = shell_.Platform().clipboard.CodePageCharacters();
  std::optional<SideText> text = ReadTextFile(from_, *bytes, unmarked, page, error);
  // On failure source_ and the file name are left as they were.
  if (!text) return Tell(error + " Nothing Was Opened.");
  // Only the name without its extension is kept, as the base of the name SaveResult suggests.
  const std::u8string stem = path->stem().u8string();
  sourceFileName_.assign(stem.begin(), stem.end());
  SetSource(std::move(*text));
}

void ConvertTextForm::PasteText() {
  const std::optional<std::string> text = shell_.Platform().clipboard.ReadText();
  if (!text || text->empty()) return Tell("The Clipboard Holds No Text.");
  const CodePageTable page = shell_.Platform().clipboard.CodePageCharacters();
  // Pasted text is added after the current text, not in place of it. On a font's side, U+F041 with
  // no code-page byte becomes code 0x41.
  SideText added = SideTextOfUnicode(from_, CodePointsOfUtf8(*text), page);
  SetSource(source_ + added);
}

void ConvertTextForm::CopyResult() {
  const CodePageTable page = shell_.Platform().clipboard.CodePageCharacters();
  // For a Unicode target codePageBytes is empty, so only the UTF-8 form is handed over.
  const ClipboardText out = ClipboardTextOf(to_, result_.text, page);
  if (!shell_.Platform().clipboard.WriteText(out.utf8, out.codePageBytes)) {
    Tell("The Clipboard Could Not Be Written; It Holds What It Held.");
  }
}

void ConvertTextForm::SaveResult() {
  platform::FileDialogRequest request;
  request.title = "Save The Result";
  request.fileTypeName = to_.IsUnicode() ? "Unicode text file" : "Text file (" + to_.font + ")";
  request.extension = "txt";
  // If "notes.txt" was opened and the target is Unicode, the suggestion is "notes.unicode.txt". If
  // nothing was opened and the target is a font, it is "Converted.legacy.txt".
  request.suggestedName = (sourceFileName_.empty() ? std::string("Converted") : sourceFileName_) +
                          (to_.IsUnicode() ? ".unicode.txt" : ".legacy.txt");
  request.owner = Window();
  const auto path = shell_.Platform().fileDialogs.AskSavePath(request);
  if (!path) return;
  const CodePageTable page = shell_.Platform().clipboard.CodePageCharacters();
  // The whole of result_.text is written, not only the characters the box shows; a Unicode target
  // gets a UTF-8 mark in front.
  if (!WriteWholeFile(*path, FileBytesOf(to_, result_.text, page))) {
    Tell("The File Could Not Be Saved; Nothing Was Changed.");
  }
}

}  // namespace kestrova::convert_text
