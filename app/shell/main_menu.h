// The main menu: nine commands in one column, drawn by the menu engine on a
// template form inside the main window, worked with the mouse; one click on
// a row runs its command.
#pragma once

#include <cstdint>
#include <string>

#include "app/shell/shell_context.h"

namespace kestrova::shell {

inline constexpr char kMainMenuProcTag[] = "GETMAINMENUPROC";

// The rows, as the engine reports them (GetMenuLastCi).
enum MainMenuRow : long {
  kRowKeyboardLayout = 0,
  kRowKeyboardViewer = 1,
  kRowHelp = 2,
  kRowAbout = 3,
  kRowLoad = 4,
  kRowUnload = 5,
  // The typing switch key's setting (switch_key.h), after the six rows the
  // program always had, so their numbers stay.
  kRowSwitchKey = 6,
  // Shows or closes the on-screen keyboard (app/osk).
  kRowOnScreenKeyboard = 7,
  // The "Convert Text" screen (app/convert_text).
  kRowConvertText = 8,
};

// Defines the main menu, shows it and gives it the key focus (during the
// first activation, and again when the screen changes under it).
void BuildMainMenu(ShellContext& shell);

// Gives the main menu's window the key focus: its keys, and a screen
// reader's focus, are there while it is the screen in front.
void FocusMainMenu(ShellContext& shell);
// Gives the key focus to the screen in front: the open editor, else the
// main menu (the main window shown again from the icon).
void FocusFrontScreen(ShellContext& shell);

// The handler of the main menu form's events: forwards them to the engine
// and runs the chosen row after a click (or Enter).
void GetMainMenuProc(ShellContext& shell, const std::string& eventName, std::int16_t& index,
                     std::int16_t button, std::int16_t& key, std::int16_t& shift, float& x, float& y);

// Runs the command of the row chosen last; a value that names no row does nothing.
void RunMainMenuChoice(ShellContext& shell);

// Ends a row press whose release never reached the menu form: "&Load" and
// "&UnLoad" hide the window while the button is down, and the release then
// goes nowhere, leaving the form's pointer capture on the pressed row. Called
// when the window comes back, so the pointer moves the highlight again.
void ReleaseMainMenuPress(ShellContext& shell);

// Registers GetMainMenuProc for the tag "GETMAINMENUPROC".
void RegisterMainMenu(ShellContext& shell);

}  // namespace kestrova::shell
