// The two template forms. Every screen of the program is an instance of one
// of them, built at run time from their control arrays; their event code
// names each event, filters and rewrites it, and routes it by Tag.
#pragma once

#include <cstdint>

#include "app/ui/forms/form.h"

namespace kestrova {

// Rewrites a key-down code of a routed text box into the routed key space:
// 13, 27 unchanged; 33 to 46 raised by 300; on the modal form also 112 to 123
// raised by 500 and 16 to 18 unchanged. 0 when the key is not routed.
std::int16_t RoutedKeyDownCode(int keyCode, bool modalForm);

// Child window of the main window: no border, no caption, light grey, hidden.
class TForm : public Form {
 public:
  explicit TForm(ProgramContext& ctx);

  ControlArray& Text1;
  ControlArray& Picture1;
  ControlArray& Check1;
  ControlArray& Timer1;
  ControlArray& GIText1;
  ControlArray& Button2;
  ControlArray& GIRTF1;
  ControlArray& Label1;
  ControlArray& Label2;
  ControlArray& Label3;
  ControlArray& Line1;
  ControlArray& Line2;
  ControlArray& Line3;
  ControlArray& Shape1;
  ControlArray& Image1;
  ControlArray& Image2;
  ControlArray& Image3;
  ControlArray& ButLabel1;
  ControlArray& ButLabel2;
  ControlArray& ButLabel3;
  ControlArray& ButLabel4;
  ControlArray& ButTextLabel1;
  ControlArray& ButTextLabel2;
  ControlArray& ButTextLabel3;
  ControlArray& ButTextLabel4;
  ControlArray& ButImage1;
  ControlArray& ButImage2;
  ControlArray& ButImage3;
  ControlArray& ButImage4;
  ControlArray& ButShape1;
  ControlArray& ButShape2;
  ControlArray& ButShape3;
  ControlArray& ButShape4;
  ControlArray& ButLine1;
  ControlArray& ButLine2;
  ControlArray& ButLine3;
  ControlArray& ButLine4;

 protected:
  void HandleEvent(ControlArray* array, std::int16_t index, ControlEvent event,
                   EventArgs& args) override;
  bool WantsDoubleClick(const ControlArray& array) const override;
  void OnLoad() override;
  void OnActivated() override;
};

// Modal dialog: fixed dialog border, no control box, no minimise or maximise.
class TFormModal : public Form {
 public:
  explicit TFormModal(ProgramContext& ctx);

  ControlArray& Timer1;
  ControlArray& Picture1;
  ControlArray& Text1;     // element 0 visible but far outside the form
  ControlArray& GIText1;
  ControlArray& RTF1;      // a single rich text box (element 0 only)
  ControlArray& ButLine1;
  ControlArray& ButLine2;
  ControlArray& ButLine3;
  ControlArray& ButLine4;
  ControlArray& ButLabel1;
  ControlArray& ButTextLabel1;
  ControlArray& ButImage1;
  ControlArray& ButShape1;
  ControlArray& Line1;
  ControlArray& Line2;
  ControlArray& Line3;
  ControlArray& Line4;
  ControlArray& Image1;
  ControlArray& Image2;
  ControlArray& Label1;
  ControlArray& Label2;
  ControlArray& Shape1;

  // The last mouse position seen by a routed mouse move (twips), shared by
  // the form and its controls.
  float lastMouseX = 0;
  float lastMouseY = 0;

 protected:
  void HandleEvent(ControlArray* array, std::int16_t index, ControlEvent event,
                   EventArgs& args) override;
  bool WantsDoubleClick(const ControlArray& array) const override;
  void OnLoad() override;
  void OnActivated() override;

 private:
  // The mouse-move filter: false (drop) when x, y equal the stored position.
  bool PassesMoveFilter(float x, float y);
};

}  // namespace kestrova
