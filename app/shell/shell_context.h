// The program-wide values of the running program (the main window, the
// typing engine, the about box and the main menu), held in one object that
// every shell operation receives, so each test starts from a fresh program.
// The services that only Windows can give (the single-instance check and the
// install call into the hook library) come in through ShellServices.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/store/store_context.h"
#include "app/ui/forms/program_context.h"
#include "app/ui/menu/menu_class.h"
#include "app/ui/menu/toolkit_menu.h"
#include "platform/platform.h"

namespace kestrova {
class Form;
}

namespace kestrova::shell {

// The texts of the running program.
inline constexpr char kApplicationTitle[] = "Quillmarsh Kestrova";
inline constexpr char kMainWindowDesignCaption[] = "Quillmarsh Kestrova 2005";
// The fixed text before the default layout name in the main window's caption.
inline constexpr char kTitlePrefix[] = "Quillmarsh Kestrova - ";
// The caption's text before the name once a layout has been made the default.
inline constexpr char kDefaultChangedCaptionPrefix[] =
    "Quillmarsh Kestrova 2005 - Default Keyboard - ";
inline constexpr char kEnabledTipPrefix[] = "Quillmarsh Kestrova - Default Keyboard - ";
inline constexpr char kDisabledTip[] = "Quillmarsh Kestrova(Disabled)";
// The enabled tip when the 32-bit side could not be started (its library or
// its host is missing): the layout types in 64-bit programs only. The note
// comes first, so the 64-character field never cuts it off.
inline constexpr char kEnabled64OnlyTipPrefix[] = "Quillmarsh Kestrova (not in 32-bit programs) - ";
// What the icon menu's typing row adds in the same state.
inline constexpr char kTypingRow64OnlyNote[] = " (not in 32-bit programs)";
inline constexpr char kMsgFileNotFound[] = "File Not Found.";
inline constexpr char kMsgPleaseRestart[] = "Please ReStart Kestrova.";
// Follows "File Not Found." when the layout database is missing, with the
// folder where the setup keeps it.
inline constexpr char kMsgDatabaseExpectedIn[] = "The Layout Database KESTR.AMD Is Kept In";
// The program's folder inside the machine's shared data folder, where the
// setup keeps KESTR.AMD so every user of the machine may write it.
inline constexpr char kDataFolderName[] = "Kestrova";
// The hook library could not install the keyboard hook.
inline constexpr char kMsgHookNotInstalled[] =
    "The Keyboard Hook Could Not Be Installed.\rTyping Is Off.";
inline constexpr char kMsgHelpNotFound[] = "Help File Not Found.";
inline constexpr char kHelpFileName[] = "KESTRHELP.HTM";
// The reason the system shows while the program holds a sign-out up for an
// unsaved layout: the start, the layout's name, the end.
inline constexpr char kUnsavedLayoutReasonStart[] = "The Keyboard Layout '";
inline constexpr char kUnsavedLayoutReasonEnd[] = "' Has Unsaved Changes In Kestrova.";
inline constexpr char kUnsavedNewLayoutReason[] =
    "A New Keyboard Layout Has Unsaved Changes In Kestrova.";
// The reason shown while a sign-out waits for a box of the program that the
// user has not answered yet.
inline constexpr char kOpenQuestionReason[] = "A Question Is Open In Kestrova.";
inline constexpr char kCompiledLayoutFileName[] = "RVX.KBL";

// Icon resources of the engine's two states.
inline constexpr int kIconEnabled = 101;
inline constexpr int kIconDisabled = 102;

// Notification-area actions.
inline constexpr std::uint8_t kTrayAdd = 0;
inline constexpr std::uint8_t kTrayModify = 1;
inline constexpr std::uint8_t kTrayDelete = 2;

// What the shell needs from the operating system beyond the platform layer.
class ShellServices {
 public:
  virtual ~ShellServices() = default;
  // True when another instance of the program is already running. The first
  // call claims the program's instance for this process.
  [[nodiscard]] virtual bool AnotherInstanceRunning() = 0;
  // Calls the hook library's install export (found at `procAddress`) with
  // the library handle, the handle plus the agreed offset and the guard.
  virtual std::int16_t CallInstallKeyHook(std::uintptr_t procAddress, std::uintptr_t library,
                                          std::uintptr_t libraryPlusOffset,
                                          std::uint32_t guard) = 0;

  // The 32-bit side of the typing engine: the host program `host`, which
  // installs the 32-bit hook library `library` for 32-bit programs, started
  // with this process as its parent (it ends when this process ends). The
  // start does not hold the caller up: `answered` runs later, on the thread
  // of the user interface, with true once the host runs, or false, with
  // nothing started, when either file is missing or the start failed. A start
  // that StopHookHost (or a later start) overtook is never answered; a host
  // that started all the same is ended. A system without a 32-bit side keeps
  // this default, which answers at once that nothing started.
  virtual void StartHookHost(const std::filesystem::path& host, const std::filesystem::path& library,
                             std::function<void(bool started)> answered) {
    answered(false);
  }
  // Tells the host started last to end its hook and waits briefly for it to
  // end; ends it if it stays. A start not yet answered is called off. Nothing
  // when none runs.
  virtual void StopHookHost() {}
  // True when the hook library of the 32-bit side runs (the host started
  // last still runs), so 32-bit programs hear of a new default too.
  [[nodiscard]] virtual bool ThirtyTwoBitSideRunning() { return false; }
};

// Screens that other modules add; until they exist their rows and shutdown
// steps do nothing.
struct ShellScreens {
  std::function<void()> openLayoutEditor;       // "&Keyboard Layout"
  std::function<bool()> viewerIsLoaded;         // KBViewForm loaded?
  std::function<void()> unloadViewer;           // close KBViewForm
  std::function<void()> showViewer;             // show KBViewForm
  // The editor's "View": the viewer on a key type (1-6) and a layout name,
  // closing an open viewer window first.
  std::function<void(int keyType, const std::string& layoutName)> showViewerFor;
  // Closes the layout editor's pick list (font or layout list) if it is open.
  std::function<void()> closeEditorPickList;
  // The name of the layout the editor holds unsaved assignments of ("" for a
  // new layout not named yet); no value when nothing is unsaved.
  std::function<std::optional<std::string>()> unsavedEditorLayout;
  // Asks the editor's own exit question about its unsaved assignments and
  // closes the editor on "Yes"; true when the editor let go of them (the
  // program may end), false when the user kept them.
  std::function<bool()> askEditorToLetGo;
  // Opens the layout editor if it is not open and shows its list of stored
  // layouts (the icon menu's "More...").
  std::function<void()> openLayoutList;
  // Build the open editor's windows and the shown viewer again at the
  // present screen scale (the screen changed under them); each keeps what it
  // shows.
  std::function<void()> relayoutEditor;
  // The layout editor is open.
  std::function<bool()> editorIsOpen;
  std::function<void()> relayoutViewer;
  // The on-screen keyboard (app/osk): shown or closed, whether it is shown,
  // opened at start when the user asked for it, and shown the new default
  // layout after a change.
  std::function<void()> toggleOnScreenKeyboard;
  std::function<bool()> onScreenKeyboardShown;
  std::function<void()> openOnScreenKeyboardAtStart;
  std::function<void()> defaultLayoutChanged;
  // Text conversion (app/convert_text): the "Convert Text" screen, the
  // default layout's font when it has a chart ("" otherwise), and the icon
  // menu's two clipboard conversions.
  std::function<void()> openConvertText;
  std::function<std::string()> defaultFontWithChart;
  std::function<void()> copyClipboardAsUnicode;
  std::function<void()> pasteClipboardAsFont;
};

struct ShellContext {
  ShellContext(ProgramContext& ui, ShellServices& services);
  ~ShellContext();
  ShellContext(const ShellContext&) = delete;
  ShellContext& operator=(const ShellContext&) = delete;

  ProgramContext& ui;
  ShellServices& services;
  platform::Platform& Platform() const { return ui.platform; }

  // The layout store's values (database, default layout name, directories).
  store::StoreContext store;

  // The application title, set at load.
  std::string applicationTitle;
  // 1 after the main window's first activation.
  std::uint8_t activatedYN = 0;
  // MDITForm.ChkMouseMoveYN: 1 while a click on the icon should bring the
  // main window back.
  std::uint8_t ChkMouseMoveYN = 0;
  // Set once the program has decided to end (shutdown ran or single-instance exit).
  bool ended = false;

  // The notification icon as last passed to the shell, so it can be added
  // again when the taskbar is made anew; iconNumber 0 while there is none.
  struct TrayIconShown {
    int iconNumber = 0;
    std::string tip;
  } trayIcon;

  // The hook library's handle while the program holds it (0 = none).
  platform::LibraryHandle libraryHandle = 0;
  // True when the last load of the typing engine also started the 32-bit
  // side; the enabled tip and the icon menu say so whichever path sets them.
  bool thirtyTwoBitSideStarted = false;
  // True from the load's request to start the 32-bit side until the answer
  // (or the engine's release); meanwhile the side counts as not started.
  bool thirtyTwoBitSideStarting = false;
  // What waits for that answer (the notice after Set Default), oldest first.
  std::vector<std::function<void()>> whenThirtyTwoBitSideKnown;

  // The main window, once made.
  platform::Window* mainWindow = nullptr;

  // The layout the compiled layout file held when last looked at (past its
  // marker byte), and the timer that looks at it (own_layout_watch.h).
  std::string watchedLayout;
  int ownLayoutWatchTimer = 0;

  // The main menu and the other menu engine instances.
  menu::MenuShared menuShared;
  menu::ToolkitMenuHost menuHost;
  menu::MenuInstances menus;

  // A row press of the main menu whose release the menu form has not seen
  // (the window hid during the press); see ReleaseMainMenuPress.
  bool mainMenuPressHeld = false;

  // The about box while it is shown.
  std::unique_ptr<Form> aboutBox;

  ShellScreens screens;

  // The main window's close command, which is the program's exit (set by
  // the main window; the icon menu's "Exit" runs it).
  std::function<void()> closeMainWindow;

  // The typing switch key while the system holds it for the program.
  struct SwitchKeyHeld {
    bool registered = false;
    std::string text;  // as the user sees it, e.g. "Ctrl+Shift+F11"
  } switchKey;
};

// The helpers of the main program.
// `text` with a backslash added when its trimmed form lacks a trailing one.
std::string WithBackslash(const std::string& text);
// The Windows directory (a path: file names join it with one separator).
std::filesystem::path WindowsDirectory(const ShellContext& shell);
// The directory of the running executable, without trailing backslash.
std::filesystem::path ProgramDirectory(const ShellContext& shell);
// Length after trimming spaces.
int TrimmedLength(const std::string& text);
// Trimmed, upper-cased copy.
std::string UpperTrim(const std::string& text);
// 1 when a non-blank path names an existing entry that is not a directory.
int FileExists(ShellContext& shell, const std::filesystem::path& path);
// 1 when listing the directory yields an entry.
int DirectoryExists(ShellContext& shell, const std::filesystem::path& path);

// Joins a directory (with or without trailing separator) and a file name
// into a path the file system of this build understands.
std::filesystem::path JoinPath(const std::filesystem::path& directory, const std::string& name);

}  // namespace kestrova::shell
