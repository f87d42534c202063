// The editor's handlers in the routing table, one per window tag.
#include "app/editor/layout_editor.h"

#include <cstdint>
#include <string>

#include "app/editor/bottom_bar.h"
#include "app/editor/character_chooser.h"
#include "app/editor/key_list.h"
#include "app/editor/top_bar.h"

namespace kestrova::editor {

namespace {

using Handler = void (*)(LayoutEditor&, const std::string&, std::int16_t&, std::int16_t,
                         std::int16_t&, std::int16_t&, float&, float&);

// Each registered lambda keeps a reference to `editor`, so the editor must stay alive until
// UnregisterLayoutEditor removes the tag.
void Route(LayoutEditor& editor, const char* tag, Handler handler) {
  (void)editor.Ui().router.Register(
      tag, [&editor, handler](const std::string& eventName, std::int16_t& index, std::int16_t button,
                              std::int16_t& key, std::int16_t& shift, float& x, float& y) {
        // The arguments pass through unchanged; index, key, shift, x and y are references, so a
        // handler's changes reach the router.
        handler(editor, eventName, index, button, key, shift, x, y);
      });
}

}  // namespace

void RegisterLayoutEditor(LayoutEditor& editor) {
  Route(editor, kTopBarTag, &KBLFormTopProc);
  Route(editor, kBottomBarTag, &KBLFormBotProc);
  Route(editor, kKeyListTag, &KBLMenuClass2Proc);
  Route(editor, kChooserTag, &KBLMenuClass1Proc);
  // The font list and the layout list share one handler.
  Route(editor, kFontListTag, &KBLLocalMenuClassProc);
  Route(editor, kLayoutListTag, &KBLLocalMenuClassProc);
}

void UnregisterLayoutEditor(LayoutEditor& editor) {
  // These must be the same six tags that RegisterLayoutEditor routes; a tag missing here would
  // leave a handler holding the editor.
  for (const char* tag :
       {kTopBarTag, kBottomBarTag, kKeyListTag, kChooserTag, kFontListTag, kLayoutListTag}) {
    editor.Ui().router.Unregister(tag);
  }
}

}  // namespace kestrova::editor
