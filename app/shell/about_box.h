// Help and the about box: the help page opened with the shell's "Open" verb,
// and the modal about box with the program's picture and the buttons
// "Close", "Restore" and "BackUp".
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/shell_context.h"
#include "app/ui/forms/template_forms.h"

namespace kestrova::shell {

inline constexpr char kAboutProcTag[] = "ABOUTKESTRFORMPROC";
inline constexpr Color kAboutBackColor = 10138823;

// The about box: a TFormModal that paints the background picture into its
// picture box Picture1(0).
class AboutForm final : public TFormModal {
 public:
  explicit AboutForm(ProgramContext& ctx) : TFormModal(ctx) {}
  void OnPaint(platform::Canvas& canvas) override;
};

// Opens KESTRHELP.HTM from the program's directory with the shell's "Open"
// verb; a missing file gives the system message "Help File Not Found.".
void ShowHelp(ShellContext& shell);

// Builds a fresh about box and shows it modally; returns when it is closed.
void ShowAboutBox(ShellContext& shell);

// The about box's handler: Esc or "Close" closes it, "Restore" and "BackUp"
// run the store's restore and backup (the box stays open).
void AboutKestrFormProc(ShellContext& shell, const std::string& eventName, std::int16_t& index,
                        std::int16_t button, std::int16_t& key, std::int16_t& shift, float& x,
                        float& y);

// Unloads the about box and drops it, so the next one is built afresh.
void CloseAboutBox(ShellContext& shell);

// Registers AboutKestrFormProc for the tag "ABOUTKESTRFORMPROC".
void RegisterAboutBox(ShellContext& shell);

// The left edge of the about box's picture for the screen's scale: it
// centres the 614-unit picture on scaled screens.
float AboutPictureLeft(float scaleX);

// The root folder of drive `letter` among the platform's drive roots.
std::optional<std::filesystem::path> DriveRootFor(char letter, const std::vector<std::string>& roots);

// Gives the store its message box, input box, system message and drive roots
// from the toolkit and the platform.
void WireStoreDialogs(ShellContext& shell);

}  // namespace kestrova::shell
