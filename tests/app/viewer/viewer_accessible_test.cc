// The viewer as a screen reader reads it: a table of keys with the
// characters the layout gives them, the title, the buttons with the shown key
// type's pressed, and how a button's default action switches the key type.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/viewer/viewer_fixture.h"

namespace kestrova::viewer::testing {
namespace {

namespace p = platform;
using R = p::AccessibleRole;

const p::AccessibleNode* Find(const p::AccessibleNode& tree, R role, const std::string& name) {
  if (tree.role == role && tree.name == name) return &tree;
  for (const p::AccessibleNode& child : tree.children) {
    if (const p::AccessibleNode* found = Find(child, role, name)) return found;
  }
  return nullptr;
}

bool IsChosen(const p::AccessibleNode& tree, const std::string& button) {
  const p::AccessibleNode* node = Find(tree, R::kPushButton, button);
  return node != nullptr && node->Has(p::kStatePressed) && node->Has(p::kStateSelected);
}

TEST_F(ViewerTest, TheKeysReadWithTheirCharactersAndTheShownTypesButtonIsPressed) {
  struct Case {
    const char* label;
    std::vector<p::FontFamily> families;
    std::string letterA;  // "Key a" in Normal
    std::string letterShiftA;
  } cases[] = {
      {"Symbol is a symbol font: codes only", {{"Symbol", 2, 4}}, "Code 192", "Code 224"},
      {"Symbol taken as a text font: codes and letters", {{"Symbol", 0, 4}}, "Code 192 \xC0", "Code 224 \xE0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    headless.SetFontFamilies(c.families);
    StartWithDemo();
    ClickViewerRow();
    ASSERT_NE(ViewerWindow(), nullptr);
    p::AccessibleNode tree = ViewerWindow()->AccessibleTree();
    ASSERT_NE(Find(tree, R::kStaticText, Title()), nullptr);
    const p::AccessibleNode* keys = Find(tree, R::kTable, "Keys");
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->children.size(), 48u);
    const p::AccessibleNode* a = Find(*keys, R::kCell, "Key a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->value, c.letterA);
    EXPECT_TRUE(IsChosen(tree, "Normal"));
    EXPECT_FALSE(IsChosen(tree, "Shift"));

    // The Shift button's default action does what its click does.
    const p::AccessibleNode* shift = Find(tree, R::kPushButton, "Shift");
    ASSERT_NE(shift, nullptr);
    EXPECT_TRUE(ViewerWindow()->DoAccessibleDefaultAction(shift->id));
    tree = ViewerWindow()->AccessibleTree();
    EXPECT_EQ(View().ViewerKeyType, kKeyTypeShift);
    EXPECT_TRUE(IsChosen(tree, "Shift"));
    EXPECT_FALSE(IsChosen(tree, "Normal"));
    const p::AccessibleNode* shiftA = Find(tree, R::kCell, "Key A");
    ASSERT_NE(shiftA, nullptr);
    EXPECT_EQ(shiftA->value, c.letterShiftA);
    EXPECT_NE(Find(tree, R::kCell, "Key Space"), nullptr);
    // Every element named and inside the window.
    const p::PixelSize client = View().ClientSize();
    for (const p::AccessibleNode& cell : Find(tree, R::kTable, "Keys")->children) {
      EXPECT_FALSE(cell.name.empty());
      EXPECT_GE(cell.location.left, 0);
      EXPECT_LE(cell.location.Right(), client.width);
      EXPECT_LE(cell.location.Bottom(), client.height);
    }
  }
}

}  // namespace
}  // namespace kestrova::viewer::testing
