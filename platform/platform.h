// The platform as the program sees it: one reference per OS service. The real
// Windows platform (win32/) and the in-memory one for tests (headless/) both
// fill it; portable code receives it through its program context.
#pragma once

#include "platform/clipboard.h"
#include "platform/file_dialogs.h"
#include "platform/fonts.h"
#include "platform/hotkeys.h"
#include "platform/input_synth.h"
#include "platform/library_loader.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "platform/system_messages.h"
#include "platform/tray_icon.h"
#include "platform/user_settings.h"
#include "platform/window.h"

namespace kestrova::platform {

struct Platform {
  Windowing& windowing;
  Screen& screen;
  Fonts& fonts;
  Resources& resources;
  InputSynth& input;
  LibraryLoader& libraries;
  TrayIcon& tray;
  Shell& shell;
  SystemMessages& messages;
  Hotkeys& hotkeys;
  FileDialogs& fileDialogs;
  UserSettings& userSettings;
  Clipboard& clipboard;
};

}  // namespace kestrova::platform
