// Building the editor's bars and setting their labels.
#include "app/editor/editor_bar.h"

#include <memory>
#include <string>

namespace kestrova::editor {

// The bar's controls are added before its colour is set and before it is moved and shown; its
// width is always 640 reference units.
std::unique_ptr<TForm> BuildBar(LayoutEditor& editor, const char* tag,
                                void (*addControls)(LayoutEditor&, TForm&), float top, float height) {
  auto bar = std::make_unique<TForm>(editor.Ui());
  bar->Tag = tag;
  bar->SetCaption("");
  addControls(editor, *bar);
  bar->SetBackColor(kBarBackColor);
  const ProgramContext& ui = editor.Ui();
  // Reference units become twips as screen scale times twips per pixel: a scale of 1.5 and 15
  // twips per pixel give 22.5, so the width 640 becomes 14400.
  const double sx = ui.glScaleX * ui.glTwipsPerPixelX;
  const double sy = ui.glScaleY * ui.glTwipsPerPixelY;
  (void)bar->Move(0, top * sy, 640 * sx, height * sy);
  (void)bar->Show();
  return bar;
}

void SetBarLabel(TForm* bar, std::int16_t index, const std::string& text, std::optional<Color> color) {
  if (bar == nullptr) return;
  Control* label = bar->Label1.Get(index);
  if (label == nullptr) return;
  label->caption = text;
  // Without a colour the label keeps the one it had.
  if (color) label->foreColor = *color;
  bar->Refresh();
}

}  // namespace kestrova::editor
