// Sets the hook library's tables in force directly, the way a reload makes
// new tables current: a copy of the tables in force, edited, then published.
#pragma once

#include <gtest/gtest.h>

#include "hooklib/compiled_layout.h"

namespace kestrova::testing {

template <typename Edit>
void EditProcessLayout(Edit edit) {
  LayoutTables* next = BeginLayoutReplacement();
  ASSERT_NE(next, nullptr) << "a replacement of the tables is still at work";
  *next = ProcessLayout();
  edit(*next);
  CompleteLayoutReplacement(true);
}

}  // namespace kestrova::testing
