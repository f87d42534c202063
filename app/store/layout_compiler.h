// The writer of the compiled layout file RVX.KBL in the Windows directory.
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

// Rewrites RVX.KBL in place from offset 249: in full mode (1) the marker
// byte, context.LinkKeyCode and the layout record's VALUES and VALUES1 padded
// with spaces to 240 and 48 characters; in any other mode the marker byte
// only. The file is never created and must hold at least 500 bytes. Returns
// 1 when written; 0 with a system message when the file is missing, too short,
// or cannot be opened or written.
[[nodiscard]] std::int16_t WriteCompiledLayout(StoreContext& context, int mode,
                                               const Recordset* layoutRecord);

}  // namespace kestrova::store
