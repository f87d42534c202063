// The real file operations of the store.
#include "app/store/store_files.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "app/store/store_context.h"

namespace kestrova::store {

bool StoreFiles::FileExists(const std::filesystem::path& path) {
  if (path.empty()) return false;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// Succeeds only when the directory can be listed and yields at least one entry, so an existing but
// empty directory reads as false, as does a plain file or any listing error.
bool StoreFiles::DirectoryExists(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::directory_iterator it(path, ec);
  return !ec && it != std::filesystem::directory_iterator();
}

// The error_code overload turns every failure into none instead of an exception, including a path
// that names a directory.
std::optional<std::uintmax_t> StoreFiles::FileSize(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  return size;
}

bool StoreFiles::WriteAt(const std::filesystem::path& path, std::uintmax_t offset,
                         std::string_view bytes) {
  if (!FileExists(path)) return false;
  // in|out opens an existing file without truncating it and never creates one.
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  if (!file) return false;
  // A failed seek leaves the stream failed, so the write below does nothing and ok comes out
  // false.
  file.seekp(static_cast<std::streamoff>(offset));
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.flush();
  // The state is read after the flush, so write errors that were still buffered also count; a
  // failure while closing is checked on its own.
  const bool ok = static_cast<bool>(file);
  file.close();
  return ok && !file.fail();
}

std::optional<std::string> StoreFiles::ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Reading to the end sets eofbit, so only badbit counts as a failed read.
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool StoreFiles::WriteNew(const std::filesystem::path& path, std::string_view bytes) {
  // The trunc flag empties an existing file. If the write fails, the file stays on disk for the
  // caller to remove.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  const bool written = static_cast<bool>(out);
  out.close();
  return written && !out.fail();
}

bool StoreFiles::CopyToNew(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  // An existing target is refused, so a copy never overwrites anything. If the existence check
  // itself fails, it reports false and the copy goes on.
  if (std::filesystem::exists(to, ec)) return false;
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  bool ok = true;
  {
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    char buffer[64 * 1024];
    // The last read is short and sets failbit, but gcount still gives its bytes, so they are
    // written before the loop ends. For example, 100 KiB is copied as 65536 bytes and then 36864.
    while (in) {
      in.read(buffer, sizeof buffer);
      const auto got = in.gcount();
      if (got > 0 && !out.write(buffer, got)) {
        ok = false;
        break;
      }
    }
    if (in.bad()) ok = false;
    out.flush();
    if (!out) ok = false;
    out.close();
    if (out.fail()) ok = false;
  }
  if (ok) {
    const auto a = std::filesystem::file_size(from, ec);
    // The target's size is read only when the source's size could be read, and any error makes the
    // copy fail.
    const auto b = ec ? 0 : std::filesystem::file_size(to, ec);
    ok = !ec && a == b;
  }
  // The partial target is removed on any failure; an error while removing it is ignored.
  if (!ok) std::filesystem::remove(to, ec);
  return ok;
}

bool StoreFiles::Replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  return !ec;
}

bool StoreFiles::CreateFolder(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // Errors from the creation are ignored. Success is judged by whether a directory exists
  // afterwards, so a folder that already existed returns true.
  return std::filesystem::is_directory(path, ec);
}

bool StoreFiles::Remove(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  // Removing a missing file reports no error, so that case returns true.
  return !ec;
}

StoreFiles& StoreContext::Files() {
  // The real operations are made on first use when none were injected, and every later call shares
  // them.
  if (!files) files = std::make_shared<StoreFiles>();
  return *files;
}

}  // namespace kestrova::store
