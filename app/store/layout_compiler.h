// The writer of the compiled layout file RVX.KBL: the user's own file
// (%LOCALAPPDATA%\Kestrova\RVX.KBL) when the user has a folder for it, else
// the machine's in the Windows directory.
#pragma once

#include <cstdint>
#include <string>

#include "app/store/recordset.h"
#include "app/store/store_context.h"

namespace kestrova::store {

inline constexpr int kCompileFull = 1;   // marker, link key and the six blocks
inline constexpr int kCompileShort = 0;  // any other mode: the marker byte only

// Texts of the system messages of the compiler.
inline constexpr char kMsgFileNotFound[] = "File Not Found.";
inline constexpr char kMsgNotValidFile[] = "Not a Valid Quillmarsh File Format.";
inline constexpr char kMsgCompiledWriteFailed[] =
    "Could Not Write The Layout File RVX.KBL.     \rThe Default Layout Is Not Active.";

// The bytes WriteCompiledLayout writes from offset 249 (the marker byte,
// then in full mode the link key and the six blocks).
[[nodiscard]] std::string CompiledLayoutData(const StoreContext& context, int mode,
                                             const Recordset* layoutRecord);

// Rewrites RVX.KBL from offset 249, whole (a new file beside it, then
// replacing it): in full mode (1) the marker byte, context.LinkKeyCode and
// the layout record's VALUES and VALUES1 padded with spaces to 240 and 48
// characters; in any other mode the marker byte only. The file written is
// the user's own in context.userLayoutDirectory once it exists; a full
// compile makes it there from the machine file's bytes the first time, and a
// short compile while the user has none writes nothing. The machine file in
// the Windows directory is never created and must hold at least 500 bytes;
// it is written only for a context with no user folder. Returns 1 when
// written (or nothing was to be written); 0 with a system message when the
// machine file is missing or too short, or a file cannot be read or written.
[[nodiscard]] std::int16_t WriteCompiledLayout(StoreContext& context, int mode,
                                               const Recordset* layoutRecord);

// True when the user has a whole compiled layout file of their own (in
// context.userLayoutDirectory), which their hook library reads.
[[nodiscard]] bool HasOwnCompiledLayout(StoreContext& context);

// True when the compiled layout file the hook library reads for this
// context (the user's own once it is whole, else the machine's) holds the
// layout record as a full compile with context.LinkKeyCode would write it.
// False too when that file cannot be read or is short.
[[nodiscard]] bool CompiledLayoutIsCurrent(StoreContext& context, const Recordset& layoutRecord);

}  // namespace kestrova::store
