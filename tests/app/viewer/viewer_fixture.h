// A running program over the headless platform (800 × 600, scale 1.25) with
// layouts written into its database, and the ways a user reaches the
// keyboard viewer: the main menu's row clicked with the mouse, the editor's
// opener, clicks on the viewer's buttons, Esc and the system close box.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "app/shell/main_menu.h"
#include "app/store/layout_codec.h"
#include "app/store/layout_database.h"
#include "app/ui/menu/toolkit_menu.h"
#include "app/viewer/keyboard_viewer.h"
#include "tests/app/shell/shell_fixture.h"

namespace kestrova::viewer::testing {

using platform::HeadlessWindow;

// A layout to store: name, font and the codes assigned per key type.
struct StoredLayout {
  std::string name;
  std::string font;
  store::KeyTables tables{};
};

// Normal key "a" types 192 and so on up to "z" (217); shifted "A" to "Z"
// type 224 to 249; nothing else is assigned.
inline store::KeyTables LetterTables() {
  store::KeyTables t{};
  for (int i = 0; i < 26; ++i) {
    t[kKeyTypeNormal - 1]['a' + i] = static_cast<std::uint8_t>(192 + i);
    t[kKeyTypeShift - 1]['A' + i] = static_cast<std::uint8_t>(224 + i);
  }
  return t;
}

// Every key of every type assigned, each type with its own codes (33 to 255):
// entry n of the 288 gives 33 + n mod 223.
inline store::KeyTables EveryKeyTables() {
  store::Assignments a{};
  for (int n = 0; n < kAssignmentCount; ++n) a[n] = static_cast<std::uint8_t>(33 + n % 223);
  return store::ToKeyTables(a);
}

class ViewerTest : public shell::testing::ShellTest {
 protected:
  // Starts the program with the default layout "Symbol Demo" stored.
  void StartWithDemo() {
    Start();
    AddLayout({"Symbol Demo", "Symbol", LetterTables()});
  }

  // Writes a layout into the program's open database.
  void AddLayout(const StoredLayout& layout) {
    ASSERT_TRUE(Shell().store.database);
    auto rs = store::Recordset::Open(*Shell().store.database, store::kSelectKbl);
    ASSERT_TRUE(rs);
    const auto encoded = store::EncodeAssignments(store::FromKeyTables(layout.tables));
    ASSERT_TRUE(rs->AddNew());
    ASSERT_TRUE(rs->SetField("NAME", layout.name));
    ASSERT_TRUE(rs->SetField("FONTNAME", layout.font));
    ASSERT_TRUE(rs->SetField("VALUES", encoded.values));
    ASSERT_TRUE(rs->SetField("VALUES1", encoded.values1));
    ASSERT_TRUE(rs->SetField("LINKKEY", std::int64_t{0}));
    ASSERT_TRUE(rs->Update());
    rs->Close();
  }

  // Changes one field of a stored layout.
  void ChangeLayout(const std::string& name, const std::string& field, const std::string& value) {
    auto rs = store::Recordset::Open(*Shell().store.database, store::kSelectKbl);
    ASSERT_TRUE(rs);
    ASSERT_EQ(store::FindFirstMatch(*rs, "NAME", store::FieldValue(name)), 1);
    ASSERT_TRUE(rs->Edit());
    ASSERT_TRUE(rs->SetField(field, value));
    ASSERT_TRUE(rs->Update());
    rs->Close();
  }

  ViewerScreen& Screen() { return program->Viewer(); }
  // The viewer object; fails the test when there is none.
  KBViewForm& View() {
    KBViewForm* form = Screen().Viewer();
    EXPECT_NE(form, nullptr);
    return *form;
  }
  HeadlessWindow* ViewerWindow() { return headless.FindByCaption(kViewerCaption); }

  // Brings the main window back through the icon and clicks "Keyboard &Viewer".
  void ClickViewerRow() { ClickMainMenuRow(shell::kRowKeyboardViewer); }

  // Brings the main window back through the icon and clicks main menu row `row`.
  void ClickMainMenuRow(long row) {
    MainWindow().InjectMouseMove(514, 0);
    auto* port = dynamic_cast<menu::ToolkitMenuForm*>(Shell().menus.MainMenu().moFrm.get());
    ASSERT_NE(port, nullptr);
    const Control* label = port->Template().Label1.Get(static_cast<std::int16_t>(row + 1));
    ASSERT_NE(label, nullptr);
    auto* window = static_cast<HeadlessWindow*>(port->Template().Window());
    const int x = static_cast<int>(std::lround(label->left + label->width / 2));
    const int y = static_cast<int>(std::lround(label->top + label->height / 2));
    // The menu runs its highlighted row; the first move only arms hovering.
    for (int dx = 0; dx < 3; ++dx) window->InjectMouseMove(x + dx, y);
    window->InjectMouseDown(x, y);
    window->InjectMouseUp(x, y);
  }

  // Clicks the viewer's button 1-7 on its caption, as a user does.
  void ClickButton(int index) {
    const Control* text = View().ButTextLabel1.Get(static_cast<std::int16_t>(index));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(ViewerWindow(), nullptr);
    ViewerWindow()->InjectClick(static_cast<int>(std::lround(text->left + text->width / 2)),
                                static_cast<int>(std::lround(text->top + text->height / 2)));
  }

  std::string Title() {
    const Control* title = View().Label3.Get(1);
    return title ? title->caption : "<no title>";
  }
  // Captions of the 48 key cells or character cells.
  std::vector<std::string> Captions(ControlArray& cells) {
    std::vector<std::string> out;
    for (std::int16_t i = 1; i <= kViewerCells; ++i) {
      const Control* c = cells.Get(i);
      out.push_back(c ? c->caption : "<missing>");
    }
    return out;
  }
  std::vector<std::string> KeyCaptions() { return Captions(View().Label1); }
  std::vector<std::string> CharacterCaptions() { return Captions(View().Label2); }
};

// The cell (1-48) of a key type's base character.
inline std::int16_t CellOf(int keyType, char base) {
  return static_cast<std::int16_t>(KeyIndexInType(keyType, base) + 1);
}

// The base characters of a key type as one-character texts, ascending.
inline std::vector<std::string> BaseCharacters(int keyType) {
  std::vector<std::string> out;
  for (std::uint8_t code : BaseCharactersOf(keyType).codes) out.emplace_back(1, static_cast<char>(code));
  return out;
}

// The tables as a stored record gives them back: unassigned keys are saved
// as spaces (code 32), and a field of nothing but spaces reads as empty
// (every key of its types then code 0).
inline store::KeyTables AsStored(const store::KeyTables& tables) {
  const auto encoded = store::EncodeAssignments(store::FromKeyTables(tables));
  auto read = [](const std::string& field) {
    return field.find_first_not_of(' ') == std::string::npos ? std::string() : field;
  };
  return store::ToKeyTables(store::DecodeAssignments(read(encoded.values), read(encoded.values1)));
}

// The texts a key type's table gives its 48 keys (code 0 shows nothing).
inline std::vector<std::string> AssignedTexts(const store::KeyTables& tables, int keyType) {
  std::vector<std::string> out;
  for (std::uint8_t code : BaseCharactersOf(keyType).codes) {
    const std::uint8_t assigned = tables[keyType - 1][code];
    out.push_back(assigned == 0 ? "" : std::string(1, static_cast<char>(assigned)));
  }
  return out;
}

}  // namespace kestrova::viewer::testing
