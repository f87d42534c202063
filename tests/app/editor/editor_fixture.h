// The layout editor in a fresh installed copy: layouts stored before the
// program starts, the editor opened, its cells and buttons clicked with the
// mouse, and its message and input boxes answered in order.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "app/editor/bottom_bar.h"
#include "app/editor/character_chooser.h"
#include "app/editor/editor_screen.h"
#include "app/editor/font_names.h"
#include "app/editor/key_list.h"
#include "app/editor/layout_actions.h"
#include "app/editor/layout_editor.h"
#include "app/editor/pick_lists.h"
#include "app/editor/top_bar.h"
#include "app/store/layout_codec.h"
#include "app/store/layout_database.h"
#include "app/ui/menu/toolkit_menu.h"
#include "tests/app/shell/shell_fixture.h"

namespace kestrova::editor::testing {

using platform::HeadlessWindow;

// One key of a stored layout: key type 1-6, base character, font code.
struct KeyAssignment {
  int keyType;
  char key;
  std::uint8_t code;
};

struct StoredLayout {
  std::string name;
  std::string font = "Symbol";
  std::vector<KeyAssignment> keys;
  std::uint8_t link = 0;
  // Stored as given when set (e.g. "" to store a blank VALUES1).
  const char* values1 = nullptr;
};

// How a box is answered: a message box's Yes / No / Enter / Esc, or text
// typed into an input box followed by Enter (an empty text clears the field).
struct BoxReply {
  enum Kind { kYes, kNo, kEnter, kEscape, kType } kind;
  std::string text;
};
inline BoxReply Yes() { return {BoxReply::kYes, ""}; }
inline BoxReply No() { return {BoxReply::kNo, ""}; }
inline BoxReply Enter() { return {BoxReply::kEnter, ""}; }
inline BoxReply Escape() { return {BoxReply::kEscape, ""}; }
inline BoxReply Type(std::string text) { return {BoxReply::kType, std::move(text)}; }

class EditorTest : public shell::testing::ShellTest {
 protected:
  // Stores layouts in the database of the installed copy (before Start).
  void StoreLayouts(const std::vector<StoredLayout>& layouts) {
    store::StoreContext context;
    context.databaseDirectory = folder;
    context.databasePassword = shell::testing::kPassword;
    ASSERT_EQ(store::OpenLayoutDatabase(context), "OK");
    auto rs = store::Recordset::Open(*context.database, store::kSelectKbl);
    ASSERT_TRUE(rs);
    for (const StoredLayout& layout : layouts) {
      const store::EncodedAssignments encoded = store::EncodeAssignments(Tables(layout));
      ASSERT_TRUE(rs->AddNew());
      ASSERT_TRUE(rs->SetField("NAME", store::FieldValue(layout.name)));
      ASSERT_TRUE(rs->SetField("VALUES", store::FieldValue(encoded.values)));
      ASSERT_TRUE(rs->SetField(
          "VALUES1", store::FieldValue(layout.values1 ? std::string(layout.values1) : encoded.values1)));
      ASSERT_TRUE(rs->SetField("FONTNAME", store::FieldValue(layout.font)));
      ASSERT_TRUE(rs->SetField("LINKKEY", store::FieldValue(static_cast<std::int64_t>(layout.link))));
      ASSERT_TRUE(rs->Update());
    }
    rs->Close();
    store::CloseLayoutDatabase(context);
  }

  // Names the default layout in SYSTEM (before Start).
  void StoreDefaultName(const std::string& name) {
    store::StoreContext context;
    context.databaseDirectory = folder;
    context.databasePassword = shell::testing::kPassword;
    ASSERT_EQ(store::OpenLayoutDatabase(context), "OK");
    auto rs = store::Recordset::Open(*context.database, store::kSelectSystem);
    ASSERT_TRUE(rs && rs->HasCurrent());
    ASSERT_TRUE(rs->Edit());
    ASSERT_TRUE(rs->SetField("DEFKBLNAME", store::FieldValue(name)));
    ASSERT_TRUE(rs->Update());
    rs->Close();
    store::CloseLayoutDatabase(context);
  }

  static store::Assignments Tables(const StoredLayout& layout) {
    store::KeyTables tables{};
    for (const KeyAssignment& k : layout.keys) {
      tables[k.keyType - 1][static_cast<unsigned char>(k.key)] = k.code;
    }
    return store::FromKeyTables(tables);
  }

  // Starts the program and opens the editor as the main menu does.
  void OpenEditor() {
    Start();
    ASSERT_TRUE(Shell().screens.openLayoutEditor);
    Shell().screens.openLayoutEditor();
  }

  LayoutEditor& Editor() { return program->Editor(); }
  TForm& TopBar() { return *Editor().topBar; }
  TForm& BottomBar() { return *Editor().bottomBar; }

  // The form a menu engine instance draws on.
  static TForm* MenuForm(menu::MenuClass& menu) {
    auto* port = dynamic_cast<menu::ToolkitMenuForm*>(menu.moFrm.get());
    return port ? &port->Template() : nullptr;
  }

  // Presses and releases `button` at the centre of a control of a form.
  static void ClickControl(Form& form, const char* array, std::int16_t index,
                           int button = platform::kButtonLeft) {
    ControlArray* controls = form.Array(array);
    ASSERT_NE(controls, nullptr) << array;
    const Control* c = controls->Get(index);
    ASSERT_NE(c, nullptr) << array << "(" << index << ")";
    auto* window = static_cast<HeadlessWindow*>(form.Window());
    ASSERT_NE(window, nullptr);
    const int x = static_cast<int>(std::lround(c->left + c->width / 2));
    const int y = static_cast<int>(std::lround(c->top + c->height / 2));
    window->InjectMouseMove(x, y);
    window->InjectMouseDown(x, y, button);
    window->InjectMouseUp(x, y, button);
  }

  // Clicks the visible cell of a menu whose text is `text` (untrimmed match
  // first, then trimmed); fails when no visible cell shows it.
  static void ClickCell(menu::MenuClass& menu, const std::string& text,
                        int button = platform::kButtonLeft) {
    TForm* form = MenuForm(menu);
    ASSERT_NE(form, nullptr);
    const std::int16_t index = CellShowing(*form, text);
    ASSERT_GE(index, 0) << "no visible cell shows '" << text << "'";
    ClickControl(*form, "Label1", index, button);
  }

  static std::int16_t CellShowing(TForm& form, const std::string& text) {
    for (std::int16_t i : form.Label1.Indices()) {
      const Control* c = form.Label1.Get(i);
      if (c != nullptr && c->visible && c->caption == text) return i;
    }
    return -1;
  }

  void ClickKey(char key, int button = platform::kButtonLeft) {
    ClickCell(Editor().KeyList(), std::string(1, key), button);
  }
  void ClickCharacter(std::uint8_t code, int button = platform::kButtonLeft) {
    ClickCell(Editor().Chooser(), std::string(1, static_cast<char>(code)), button);
  }
  // A drawn button of the top or bottom bar.
  void ClickTop(std::int16_t index) { ClickControl(TopBar(), "ButLabel1", index); }
  void ClickBottom(std::int16_t index) { ClickControl(BottomBar(), "ButLabel1", index); }

  // Queues the answers of the next boxes, in order; each box's title and
  // text are recorded in `boxes` ("title|text").
  void Reply(std::vector<BoxReply> replies) {
    for (BoxReply& reply : replies) {
      headless.PushModalDriver([this, reply](HeadlessWindow& w) { Answer(w, reply); });
    }
  }

  void Answer(HeadlessWindow& w, const BoxReply& reply) {
    MBIBFormModal* box = Shell().ui.mbibForm;
    if (box != nullptr) boxes.push_back(box->glTitle + "|" + box->glMsgStr);
    switch (reply.kind) {
      case BoxReply::kYes:
      case BoxReply::kNo:
        if (box != nullptr) ClickControl(*box, "Button1", reply.kind == BoxReply::kYes ? 0 : 1);
        break;
      case BoxReply::kEnter:
        w.InjectKey(platform::kVkReturn);
        break;
      case BoxReply::kEscape:
        w.InjectKey(platform::kVkEscape);
        break;
      case BoxReply::kType:
        w.InjectKey(platform::kVkEnd);
        for (int i = 0; i < 40; ++i) w.InjectKey(platform::kVkBack);
        w.InjectText(reply.text);
        w.InjectKey(platform::kVkReturn);
        break;
    }
  }

  // The title bar a menu engine instance shows over its cells.
  static std::string MenuTitle(menu::MenuClass& menu) {
    TForm* form = MenuForm(menu);
    const Control* title = form ? form->ButTextLabel3.Get(1) : nullptr;
    return title ? title->caption : "<none>";
  }

  // The font faces of a menu's visible cells, each once.
  static std::vector<std::string> CellFonts(menu::MenuClass& menu) {
    std::vector<std::string> faces;
    TForm* form = MenuForm(menu);
    if (form == nullptr) return faces;
    for (std::int16_t i : form->Label1.Indices()) {
      const Control* c = form->Label1.Get(i);
      if (c == nullptr || !c->visible) continue;
      if (std::find(faces.begin(), faces.end(), c->font.name) == faces.end()) faces.push_back(c->font.name);
    }
    return faces;
  }

  // The caption of a drawn button's text label, and of a bar's label.
  static std::string ButtonText(TForm& bar, std::int16_t index) {
    const Control* c = bar.ButTextLabel1.Get(index);
    return c ? c->caption : "<none>";
  }
  static std::string LabelText(TForm& bar, std::int16_t index) {
    const Control* c = bar.Label1.Get(index);
    return c ? c->caption : "<none>";
  }

  std::vector<std::string> boxes;
};

}  // namespace kestrova::editor::testing
