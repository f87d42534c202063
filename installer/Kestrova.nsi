; KestrovaSetup.exe: installs, upgrades and uninstalls Kestrova for every user
; of the machine. Built by `make installer` (installer/CMakeLists.txt), which
; passes
;   /DVERSION=x.y.z    the project's one version number
;   /DBIN_DIR=...      the folder with KESTROVA.EXE, KESTRHELP.HTM, KESTR.DLL and
;                      the sample font KESTAMIL.TTF with its licence KESTAMIL-OFL.TXT
;   /DPROVISION=...    the Windows build of kestrova-provision
;   /DCONVERT=...      the Windows build of kestrova-convert, the file converter
;   /DOUT_FILE=...     where KestrovaSetup.exe is written
;   /DICON=...         the program's icon, for the setup and the uninstaller
;   /DSAMPLE_LAYOUT=... the sample layout as a layout file (Symbol Demo.kestrova)
;   /DKESTR32_DLL=...  the 32-bit hook library, once the build makes one
;   /DKESTRHOST32_EXE=... the 32-bit program that installs it, built with it
;
; Silent use:  KestrovaSetup.exe /S [/SIGNIN] [/NOFONT] [/DEFAULT=LAYOUT] [/D=FOLDER]
;              Uninstall.exe /S [/REMOVELAYOUTS]
; Exit code 0 when done; 2 when Setup stopped with a message (nothing changed).
;
; Where the files go: the program in $INSTDIR; the layout database KESTR.AMD
; in the machine's data folder, %ProgramData%\Kestrova, where the Users group
; may create files and read and write them (the database and the engine's
; rollback journal beside it) but delete nothing; KESTR.DLL and the machine's
; RVX.KBL (the default of users with none of their own) in the Windows folder,
; written by administrators only. /DEFAULT=LAYOUT makes a layout of the
; database the machine's default, for everyone who has not picked their own.

Unicode true
Target amd64-unicode
ManifestSupportedOS all
; The setup asks for administrator rights once, through its own manifest; the
; program it installs carries no such request and runs as the user.
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh

!define PRODUCT "Kestrova"
!define PUBLISHER "Quillmarsh"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrova"
; Layout files (.kestrova) open in the program, for every user of the machine.
!define LAYOUT_EXTENSION_KEY "Software\Classes\.kestrova"
!define LAYOUT_PROGID "Kestrova.Layout"
!define LAYOUT_PROGID_KEY "Software\Classes\Kestrova.Layout"
; The running program holds this mutex in its session, and its main window's
; caption starts with the program's title.
!define INSTANCE_MUTEX "Local\QuillmarshKestrova.Instance"
!define MAIN_CLASS "KestrovaForm"
!define MAIN_TITLE "Quillmarsh Kestrova"
!define MAIN_TITLE_LENGTH 19
; Held by a running setup: a second one started meanwhile is refused.
!define SETUP_MUTEX "Global\QuillmarshKestrova.Setup"
; The sample font, installed for every user as Windows installs fonts.
!define FONT_FILE "KESTAMIL.TTF"
!define FONT_VALUE "Kestrova Tamil (TrueType)"
!define FONTS_KEY "Software\Microsoft\Windows NT\CurrentVersion\Fonts"
; In the uninstall entry: 1 when this setup put the font there.
!define FONT_MARKER "SampleFontInstalled"

Name "${PRODUCT}"
Caption "Kestrova Setup"
UninstallCaption "Kestrova Uninstall"
BrandingText "Kestrova ${VERSION}"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES64\Kestrova"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"

!define MUI_ABORTWARNING
; Without the description box the component list is wide enough for whole names.
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Kestrova Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (C) ${PUBLISHER}"

Var Failed      ; the file that could not be moved or placed, "" while all is well
Var Stage       ; "aside" while old files are moved aside, "place" while new ones go in
Var OldExe
Var OldHelp
Var OldConvert
Var OldDll
!ifdef KESTR32_DLL
Var OldDll32
Var OldHost32
!endif
Var CreatedRoot ; the highest folder of $INSTDIR that this run created
Var DataDir     ; the machine's data folder of the program: %ProgramData%\Kestrova
Var MovedDatabase ; 1 when this run moved KESTR.AMD from the program folder
Var MovedJournal  ; 1 when its journal moved with it
Var MachineDefault ; /DEFAULT=: the layout to make the machine's default, "" to keep it
Var UndoDir     ; where the provisioning tool records what it changed

; --- the running program ------------------------------------------------------

; Asks every running copy in this session to end (the close command to its
; main window) and waits up to 20 seconds for its instance mutex to go.
; Stops Setup with a message when it is still running.
!macro END_RUNNING_KESTROVA un
Function ${un}EndRunningKestrova
  Call ${un}IsKestrovaRunning
  Pop $0
  ${If} $0 == 0
    Return
  ${EndIf}
  DetailPrint "Asking the running Kestrova to end"
  StrCpy $1 0
  ${Do}
    FindWindow $1 "${MAIN_CLASS}" "" "" $1
    ${If} $1 == 0
      ${Break}
    ${EndIf}
    System::Call 'user32::GetWindowTextW(p r1, w .r2, i 64)'
    StrCpy $2 $2 ${MAIN_TITLE_LENGTH}
    ${If} $2 == "${MAIN_TITLE}"
      System::Call 'user32::PostMessageW(p r1, i 0x0010, p 0, p 0)' ; WM_CLOSE
    ${EndIf}
  ${Loop}
  ${For} $3 1 100
    Sleep 200
    Call ${un}IsKestrovaRunning
    Pop $0
    ${If} $0 == 0
      Return
    ${EndIf}
  ${Next}
!if "${un}" == "un."
  StrCpy $4 "uninstall"
!else
  StrCpy $4 "setup"
!endif
  MessageBox MB_OK|MB_ICONSTOP "Kestrova is running and did not end when asked.$\r$\nEnd it from its icon in the notification area, then run this $4 again.$\r$\nNothing was changed." /SD IDOK
  DetailPrint "Kestrova is still running: nothing was changed"
  SetErrorLevel 2
  Quit
FunctionEnd

; Pushes 1 when a copy of the program runs in this session, 0 otherwise.
Function ${un}IsKestrovaRunning
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${INSTANCE_MUTEX}") p .r0'
  ${If} $0 == 0
    Push 0
  ${Else}
    System::Call 'kernel32::CloseHandle(p r0)'
    Push 1
  ${EndIf}
FunctionEnd
!macroend
!insertmacro END_RUNNING_KESTROVA ""
!insertmacro END_RUNNING_KESTROVA "un."

; --- checks before anything changes -----------------------------------------

; Stops Setup with a message before any change when a folder it must write
; to cannot be written; folders it created for the check are removed again.
Function CheckTargets
  StrCpy $CreatedRoot ""
  StrCpy $0 $INSTDIR
  ${DoUntil} ${FileExists} "$0\*.*"
    StrCpy $CreatedRoot $0
    ${GetParent} $0 $0
    ${If} $0 == ""
      ${Break}
    ${EndIf}
  ${Loop}
  ClearErrors
  CreateDirectory $INSTDIR
  Push $INSTDIR
  Call CanWrite
  Pop $0
  ${If} $0 == 1
    Push $WINDIR
    Call CanWrite
    Pop $0
    StrCpy $1 $WINDIR
    ${If} $0 == 1
      CreateDirectory $DataDir
      Push $DataDir
      Call CanWrite
      Pop $0
      StrCpy $1 $DataDir
      ${If} $0 == 1
        Return
      ${EndIf}
    ${EndIf}
  ${Else}
    StrCpy $1 $INSTDIR
  ${EndIf}
  Call RemoveCreatedFolders
  MessageBox MB_OK|MB_ICONSTOP "Setup cannot write to the folder$\r$\n$1$\r$\nChoose a folder you can write to, or run this setup as an administrator.$\r$\nNothing was installed." /SD IDOK
  DetailPrint "Cannot write to $1: nothing was installed"
  SetErrorLevel 2
  Quit
FunctionEnd

; Pushes 1 when a new file can be created in the folder on the stack.
Function CanWrite
  Exch $0
  ClearErrors
  FileOpen $1 "$0\KestrovaSetup.probe" w
  ${If} ${Errors}
    StrCpy $0 0
  ${Else}
    FileClose $1
    Delete "$0\KestrovaSetup.probe"
    StrCpy $0 1
  ${EndIf}
  Exch $0
FunctionEnd

; Removes the empty folders this run created for $INSTDIR, deepest first.
Function RemoveCreatedFolders
  ${If} $CreatedRoot == ""
    Return
  ${EndIf}
  StrCpy $0 $INSTDIR
  ${Do}
    RMDir $0
    ${If} $0 == $CreatedRoot
      ${Break}
    ${EndIf}
    ${GetParent} $0 $0
  ${LoopUntil} $0 == ""
FunctionEnd

; --- replacing the program files as one step --------------------------------

; Moves an existing file aside under a fresh name in its own folder (a file
; that is running or mapped into running programs can still be renamed).
!macro MOVE_ASIDE DIR NAME OLDVAR
  StrCpy ${OLDVAR} ""
  ${If} $Failed == ""
  ${AndIf} ${FileExists} "${DIR}\${NAME}"
    ClearErrors
    GetTempFileName ${OLDVAR} "${DIR}"
    Delete ${OLDVAR}
    Rename "${DIR}\${NAME}" ${OLDVAR}
    ${If} ${Errors}
      StrCpy $Failed "${DIR}\${NAME}"
      StrCpy ${OLDVAR} ""
    ${EndIf}
  ${EndIf}
!macroend

!macro PLACE DIR NAME
  ${If} $Failed == ""
    ClearErrors
    CopyFiles /SILENT "$PLUGINSDIR\stage\${NAME}" "${DIR}\${NAME}"
    ${If} ${Errors}
    ${OrIfNot} ${FileExists} "${DIR}\${NAME}"
      StrCpy $Failed "${DIR}\${NAME}"
    ${EndIf}
  ${EndIf}
!macroend

; After a failure: the new copy goes, the old one comes back.
!macro ROLL_BACK DIR NAME OLDVAR
  ${If} $Stage == "place"
    Delete "${DIR}\${NAME}"
  ${EndIf}
  ${If} ${OLDVAR} != ""
    Rename ${OLDVAR} "${DIR}\${NAME}"
  ${EndIf}
!macroend

; The old copies go now, or at the next restart when still mapped.
!macro DROP_OLD OLDVAR
  ${If} ${OLDVAR} != ""
    Delete /REBOOTOK ${OLDVAR}
  ${EndIf}
!macroend

; Inside the section, so the pages count the size of what is installed.
!macro STAGE_FILES
  SetOutPath "$PLUGINSDIR\stage"
  File "${BIN_DIR}\KESTROVA.EXE"
  File "${BIN_DIR}\KESTRHELP.HTM"
  File "${BIN_DIR}\KESTR.DLL"
  File "/oname=kestrova-convert.exe" "${CONVERT}"
!ifdef KESTR32_DLL
  File "/oname=KESTR32.DLL" "${KESTR32_DLL}"
  File "/oname=KESTRHOST32.EXE" "${KESTRHOST32_EXE}"
!endif
  File "/oname=kestrova-provision.exe" "${PROVISION}"
!macroend

; Every program file is moved aside first, then every new one placed; on any
; failure the old files come back, so no copy is ever half-replaced.
Function ReplaceProgramFiles
  StrCpy $Failed ""
  StrCpy $Stage "aside"
  !insertmacro MOVE_ASIDE $INSTDIR "KESTROVA.EXE" $OldExe
  !insertmacro MOVE_ASIDE $INSTDIR "KESTRHELP.HTM" $OldHelp
  !insertmacro MOVE_ASIDE $INSTDIR "kestrova-convert.exe" $OldConvert
  !insertmacro MOVE_ASIDE $WINDIR "KESTR.DLL" $OldDll
!ifdef KESTR32_DLL
  !insertmacro MOVE_ASIDE $WINDIR "KESTR32.DLL" $OldDll32
  !insertmacro MOVE_ASIDE $INSTDIR "KESTRHOST32.EXE" $OldHost32
!endif
  ${If} $Failed == ""
    StrCpy $Stage "place"
  ${EndIf}
  !insertmacro PLACE $INSTDIR "KESTROVA.EXE"
  !insertmacro PLACE $INSTDIR "KESTRHELP.HTM"
  !insertmacro PLACE $INSTDIR "kestrova-convert.exe"
  !insertmacro PLACE $WINDIR "KESTR.DLL"
!ifdef KESTR32_DLL
  !insertmacro PLACE $WINDIR "KESTR32.DLL"
  !insertmacro PLACE $INSTDIR "KESTRHOST32.EXE"
!endif
  ${If} $Failed == ""
    !insertmacro DROP_OLD $OldExe
    !insertmacro DROP_OLD $OldHelp
    !insertmacro DROP_OLD $OldConvert
    !insertmacro DROP_OLD $OldDll
!ifdef KESTR32_DLL
    !insertmacro DROP_OLD $OldDll32
    !insertmacro DROP_OLD $OldHost32
!endif
    Return
  ${EndIf}
  !insertmacro ROLL_BACK $INSTDIR "KESTROVA.EXE" $OldExe
  !insertmacro ROLL_BACK $INSTDIR "KESTRHELP.HTM" $OldHelp
  !insertmacro ROLL_BACK $INSTDIR "kestrova-convert.exe" $OldConvert
  !insertmacro ROLL_BACK $WINDIR "KESTR.DLL" $OldDll
!ifdef KESTR32_DLL
  !insertmacro ROLL_BACK $WINDIR "KESTR32.DLL" $OldDll32
  !insertmacro ROLL_BACK $INSTDIR "KESTRHOST32.EXE" $OldHost32
!endif
  Call UndoLayoutFiles
  Call RemoveCreatedFolders
  MessageBox MB_OK|MB_ICONSTOP "Setup could not replace$\r$\n$Failed$\r$\nThe earlier files were put back; nothing was changed." /SD IDOK
  DetailPrint "Could not replace $Failed: the earlier files were put back"
  SetErrorLevel 2
  Quit
FunctionEnd

; --- the layout database and the compiled layout file ------------------------

; An earlier version kept KESTR.AMD beside the program. It moves, byte for
; byte (a rename), to the data folder, with its journal when a crash left
; one; a database already in the data folder is never overwritten: the old
; one is then renamed KESTR.AMD.old where it lies, so nothing opens it by
; mistake, and nothing is deleted.
Function MoveOldDatabase
  StrCpy $MovedDatabase 0
  ${IfNot} ${FileExists} "$INSTDIR\KESTR.AMD"
    Return
  ${EndIf}
  ${If} ${FileExists} "$DataDir\KESTR.AMD"
    DetailPrint "$DataDir\KESTR.AMD is kept; the earlier $INSTDIR\KESTR.AMD is renamed KESTR.AMD.old"
    Rename "$INSTDIR\KESTR.AMD" "$INSTDIR\KESTR.AMD.old"
    Return
  ${EndIf}
  DetailPrint "Moving the layout database to $DataDir"
  StrCpy $MovedJournal 0
  ClearErrors
  ${If} ${FileExists} "$INSTDIR\KESTR.AMD-journal"
    Rename "$INSTDIR\KESTR.AMD-journal" "$DataDir\KESTR.AMD-journal"
    StrCpy $MovedJournal 1
  ${EndIf}
  Rename "$INSTDIR\KESTR.AMD" "$DataDir\KESTR.AMD"
  ${IfNot} ${Errors}
    StrCpy $MovedDatabase 1
    Return
  ${EndIf}
  Call PutOldJournalBack
  MessageBox MB_OK|MB_ICONSTOP "Setup could not move the layout database$\r$\n$INSTDIR\KESTR.AMD$\r$\nto $DataDir. It was left where it is; nothing was changed." /SD IDOK
  DetailPrint "Could not move $INSTDIR\KESTR.AMD: nothing was changed"
  SetErrorLevel 2
  Quit
FunctionEnd

; When Setup stops after it moved the database, the database goes back
; where it was, with the journal that moved with it, so nothing is changed.
Function PutOldDatabaseBack
  ${If} $MovedDatabase == 1
    Rename "$DataDir\KESTR.AMD" "$INSTDIR\KESTR.AMD"
    StrCpy $MovedDatabase 0
  ${EndIf}
  Call PutOldJournalBack
FunctionEnd

Function PutOldJournalBack
  ${If} $MovedJournal == 1
    Rename "$DataDir\KESTR.AMD-journal" "$INSTDIR\KESTR.AMD-journal"
    StrCpy $MovedJournal 0
  ${EndIf}
FunctionEnd

; Pushes the size in bytes of the file on the stack, -1 when it cannot be read.
Function FileSizeOf
  Exch $0
  ClearErrors
  FileOpen $1 $0 r
  ${If} ${Errors}
    StrCpy $0 -1
  ${Else}
    FileSeek $1 0 END $0
    FileClose $1
  ${EndIf}
  Exch $0
FunctionEnd

; Pushes 1 when both layout files are in place and whole: KESTR.AMD a whole
; number of 512-byte pages (at least one), RVX.KBL at least 539 bytes.
Function LayoutFilesAreRight
  Push "$DataDir\KESTR.AMD"
  Call FileSizeOf
  Pop $0
  Push "$WINDIR\RVX.KBL"
  Call FileSizeOf
  Pop $1
  IntOp $2 $0 % 512
  ${If} $0 < 512
  ${OrIf} $2 != 0
  ${OrIf} $1 < 539
    Push 0
  ${Else}
    Push 1
  ${EndIf}
FunctionEnd

; The Windows build of the provisioning tool lays down KESTR.AMD in the data
; folder with the sample layout as the default and compiles it into RVX.KBL;
; an existing database that opens is kept byte for byte (but for a default
; given with /DEFAULT), one that does not is set aside beside it
; (KESTR.AMD.damaged-DATE-TIME) for a fresh one. It builds each file beside
; its place and moves it in whole, and records in $UndoDir what it changed.
; The result is checked: a provisioning step that failed or died stops Setup
; with exit code 2, after the tool has put back what it changed.
Function PlaceLayoutFiles
  Call MoveOldDatabase
  StrCpy $UndoDir "$PLUGINSDIR\undo"
  StrCpy $2 ""
  ${If} $MachineDefault != ""
    StrCpy $2 ' --default "$MachineDefault"'
  ${EndIf}
  DetailPrint "Layout database and compiled layout file"
  nsExec::ExecToLog '"$PLUGINSDIR\stage\kestrova-provision.exe" --database "$DataDir\KESTR.AMD" --compiled "$WINDIR\RVX.KBL" --demo --keep$2 --undo-folder "$UndoDir"'
  Pop $0
  ${If} $0 == 0
    Call LayoutFilesAreRight
    Pop $1
    ${If} $1 == 1
      Return
    ${EndIf}
    StrCpy $0 "the files are not whole"
  ${EndIf}
  Call UndoLayoutFiles
  Call RemoveCreatedFolders
  MessageBox MB_OK|MB_ICONSTOP "Setup could not prepare the layout database (error $0).$\r$\nNothing was installed." /SD IDOK
  DetailPrint "The layout database could not be prepared: nothing was installed"
  SetErrorLevel 2
  Quit
FunctionEnd

; The access lists (docs/installer.md): the data folder gets its own, where
; users create, read and write files but delete none; RVX.KBL keeps only what
; the Windows folder gives it. The earlier lists are recorded in $UndoDir.
Function SetLayoutFileAccess
  DetailPrint "Access to the layout files"
  nsExec::ExecToLog '"$PLUGINSDIR\stage\kestrova-provision.exe" --database "$DataDir\KESTR.AMD" --compiled "$WINDIR\RVX.KBL" --set-access --undo-folder "$UndoDir"'
  Pop $0
  ${If} $0 == 0
    Return
  ${EndIf}
  Call UndoLayoutFiles
  Call RemoveCreatedFolders
  MessageBox MB_OK|MB_ICONSTOP "Setup could not set the access to the layout files (error $0).$\r$\nNothing was installed." /SD IDOK
  DetailPrint "The access to the layout files could not be set: nothing was installed"
  SetErrorLevel 2
  Quit
FunctionEnd

; Puts back everything the layout steps changed, newest first: the access
; lists, RVX.KBL's earlier bytes (or no file), the machine default, a fresh
; database goes and one set aside comes back; then a database moved from the
; program folder goes back there with its journal.
Function UndoLayoutFiles
  nsExec::ExecToLog '"$PLUGINSDIR\stage\kestrova-provision.exe" --undo "$UndoDir"'
  Pop $0
  ${If} $0 != 0
    DetailPrint "Some of the layout files could not be put back (error $0)"
  ${EndIf}
  Call PutOldDatabaseBack
FunctionEnd

; --- the entry in "Apps and Features" and the Start menu -----------------------

Function RegisterProgram
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\KESTROVA.EXE,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
  ; The shortcut starts the program in the data folder, where it finds KESTR.AMD.
  SetOutPath $DataDir
  SetShellVarContext all
  CreateShortCut "$SMPROGRAMS\Kestrova.lnk" "$INSTDIR\KESTROVA.EXE" "" "$INSTDIR\KESTROVA.EXE" 0
FunctionEnd

; --- layout files ----------------------------------------------------------------

; ".kestrova" is a "Kestrova layout" with the program's icon; opening one
; starts the program with the file (or hands it to the running copy). The
; sample layout lies in the program folder as an example of the format.
Function RegisterLayoutFiles
  SetOutPath $INSTDIR
  File "/oname=Symbol Demo.kestrova" "${SAMPLE_LAYOUT}"
  WriteRegStr HKLM "${LAYOUT_EXTENSION_KEY}" "" "${LAYOUT_PROGID}"
  WriteRegStr HKLM "${LAYOUT_EXTENSION_KEY}" "Content Type" "text/plain"
  WriteRegStr HKLM "${LAYOUT_PROGID_KEY}" "" "Kestrova layout"
  WriteRegStr HKLM "${LAYOUT_PROGID_KEY}\DefaultIcon" "" "$INSTDIR\KESTROVA.EXE,0"
  WriteRegStr HKLM "${LAYOUT_PROGID_KEY}\shell\open\command" "" '"$INSTDIR\KESTROVA.EXE" "%1"'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)' ; SHCNE_ASSOCCHANGED
FunctionEnd

; Removes the file type; the extension only while it still names this program.
!macro UNREGISTER_LAYOUT_FILES
  Delete "$INSTDIR\Symbol Demo.kestrova"
  ReadRegStr $0 HKLM "${LAYOUT_EXTENSION_KEY}" ""
  ${If} $0 == "${LAYOUT_PROGID}"
    DeleteRegKey HKLM "${LAYOUT_EXTENSION_KEY}"
  ${EndIf}
  DeleteRegKey HKLM "${LAYOUT_PROGID_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

; --- the installer's sections --------------------------------------------------

Section "Kestrova" SecProgram
  SectionIn RO
  Call EndRunningKestrova
  Call CheckTargets
  !insertmacro STAGE_FILES
  Call PlaceLayoutFiles
  Call SetLayoutFileAccess
  Call ReplaceProgramFiles
  Call RegisterProgram
  Call RegisterLayoutFiles
  ; The sign-in choice of this run replaces an earlier one.
  SetShellVarContext current
  Delete "$SMSTARTUP\Kestrova.lnk"
  SetShellVarContext all
SectionEnd

; A shortcut in the user's Startup folder rather than a Run value: the
; shortcut starts the program in the data folder, as the program needs.
Section /o "Start Kestrova when I sign in" SecSignIn
  SetOutPath $DataDir
  SetShellVarContext current
  CreateDirectory "$SMSTARTUP"
  CreateShortCut "$SMSTARTUP\Kestrova.lnk" "$INSTDIR\KESTROVA.EXE" "" "$INSTDIR\KESTROVA.EXE" 0
  SetShellVarContext all
SectionEnd

; The sample font "Kestrova Tamil", which the default layout types: into the
; Fonts folder, registered, added to the running session and announced to
; every window. A font of that file name that the setup did not put there
; (no marker in the uninstall entry) is left as it is and never removed.
Section "Sample font Kestrova Tamil" SecFont
  SetShellVarContext all
  ReadRegDWORD $0 HKLM "${UNINSTALL_KEY}" "${FONT_MARKER}"
  ${If} ${FileExists} "$FONTS\${FONT_FILE}"
  ${AndIf} $0 != 1
    DetailPrint "$FONTS\${FONT_FILE} is there already: kept as it is"
    Return
  ${EndIf}
  SetOutPath $INSTDIR
  File "${BIN_DIR}\KESTAMIL-OFL.TXT"
  ${IfNot} ${FileExists} "$FONTS\${FONT_FILE}"
    SetOutPath $FONTS
    File "${BIN_DIR}\${FONT_FILE}"
    System::Call 'gdi32::AddFontResourceW(w "$FONTS\${FONT_FILE}") i .r1'
    SendMessage ${HWND_BROADCAST} ${WM_FONTCHANGE} 0 0 /TIMEOUT=5000
  ${EndIf}
  WriteRegStr HKLM "${FONTS_KEY}" "${FONT_VALUE}" "${FONT_FILE}"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "${FONT_MARKER}" 1
SectionEnd

Function .onInit
  SetShellVarContext all
  ; With the context "all", $APPDATA is the machine's data folder (ProgramData).
  StrCpy $DataDir "$APPDATA\${PRODUCT}"
  ; The handle stays open until Setup ends; Windows closes it then.
  System::Call 'kernel32::CreateMutexW(p 0, i 0, w "${SETUP_MUTEX}") p .r0 ?e'
  Pop $1
  ${If} $1 == 183 ; ERROR_ALREADY_EXISTS
    MessageBox MB_OK|MB_ICONSTOP "Another Kestrova setup is running.$\r$\nWait until it ends, then run this setup again if needed." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/SIGNIN" $R1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecSignIn} ${SF_SELECTED}
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/NOFONT" $R1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecFont} 0
  ${EndIf}
  Call ReadMachineDefault
FunctionEnd

; Reads /DEFAULT=NAME from the command line into $MachineDefault ("" when
; absent), written /DEFAULT=NAME, /DEFAULT="NAME WITH SPACES" or, as a
; program that quotes each whole argument passes it, "/DEFAULT=NAME".
Function ReadMachineDefault
  StrCpy $MachineDefault ""
  StrLen $1 $R0
  StrCpy $2 0
  ${Do}
    ${If} $2 >= $1
      Return
    ${EndIf}
    StrCpy $3 $R0 9 $2
    ${If} $3 == "/DEFAULT="
      ${Break}
    ${EndIf}
    IntOp $2 $2 + 1
  ${Loop}
  ; The value ends at a quotation mark when the option or its value opens
  ; with one, else at the next space.
  StrCpy $4 " "
  ${If} $2 > 0
    IntOp $5 $2 - 1
    StrCpy $6 $R0 1 $5
    ${If} $6 == '"'
      StrCpy $4 '"'
    ${EndIf}
  ${EndIf}
  IntOp $2 $2 + 9
  StrCpy $6 $R0 1 $2
  ${If} $6 == '"'
    StrCpy $4 '"'
    IntOp $2 $2 + 1
  ${EndIf}
  ${Do}
    ${If} $2 >= $1
      ${Break}
    ${EndIf}
    StrCpy $6 $R0 1 $2
    ${If} $6 == $4
      ${Break}
    ${EndIf}
    StrCpy $MachineDefault "$MachineDefault$6"
    IntOp $2 $2 + 1
  ${Loop}
  Call CheckMachineDefault
FunctionEnd

; The name goes to the provisioning tool inside quotation marks: a name that
; holds one is refused before anything changes.
Function CheckMachineDefault
  StrLen $1 $MachineDefault
  ${For} $2 0 $1
    StrCpy $3 $MachineDefault 1 $2
    ${If} $3 == '"'
      MessageBox MB_OK|MB_ICONSTOP "The layout name given with /DEFAULT may not hold a quotation mark.$\r$\nNothing was installed." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${Next}
FunctionEnd

; --- the uninstaller -----------------------------------------------------------

; The sample font goes only when this setup put it there: out of the running
; session, its registration and its file (at the next restart if a program
; still holds it), and every window is told.
Function un.RemoveSampleFont
  Delete "$INSTDIR\KESTAMIL-OFL.TXT"
  ReadRegDWORD $0 HKLM "${UNINSTALL_KEY}" "${FONT_MARKER}"
  ${If} $0 != 1
    Return
  ${EndIf}
  System::Call 'gdi32::RemoveFontResourceW(w "$FONTS\${FONT_FILE}") i .r1'
  DeleteRegValue HKLM "${FONTS_KEY}" "${FONT_VALUE}"
  Delete /REBOOTOK "$FONTS\${FONT_FILE}"
  SendMessage ${HWND_BROADCAST} ${WM_FONTCHANGE} 0 0 /TIMEOUT=5000
FunctionEnd

Section "un.Kestrova" UnSecProgram
  SectionIn RO
  Call un.EndRunningKestrova
  ; The program lets its instance mark go a moment before its process has
  ; ended and let go of its file: the file is deleted once it can be, and at
  ; the next restart if the process never lets go.
  ${For} $3 1 50
    Delete "$INSTDIR\KESTROVA.EXE"
    ${IfNot} ${FileExists} "$INSTDIR\KESTROVA.EXE"
      ${Break}
    ${EndIf}
    Sleep 200
  ${Next}
  Delete /REBOOTOK "$INSTDIR\KESTROVA.EXE"
  Delete "$INSTDIR\KESTRHELP.HTM"
  Delete "$INSTDIR\kestrova-convert.exe"
  !insertmacro UNREGISTER_LAYOUT_FILES
  ; A hook library still mapped into running programs goes at the next restart.
  Delete /REBOOTOK "$WINDIR\KESTR.DLL"
!ifdef KESTR32_DLL
  Delete /REBOOTOK "$WINDIR\KESTR32.DLL"
  ; The program ends its host before it ends; one still ending goes at the
  ; next restart.
  Delete /REBOOTOK "$INSTDIR\KESTRHOST32.EXE"
!endif
  ; RVX.KBL is compiled from the database; a later install compiles it again.
  Delete "$WINDIR\RVX.KBL"
  SetShellVarContext current
  Delete "$SMSTARTUP\Kestrova.lnk"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Kestrova.lnk"
  Call un.RemoveSampleFont
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\Uninstall.exe"
  ; The folder goes only when empty. The layouts stay in the data folder.
  RMDir "$INSTDIR"
SectionEnd

Section /o "un.Remove my layouts (KESTR.AMD)" UnSecLayouts
  Delete "$DataDir\KESTR.AMD"
  Delete "$DataDir\KESTR.AMD-journal"
  RMDir "$DataDir"
  Delete "$INSTDIR\KESTR.AMD"
  Delete "$INSTDIR\KESTR.AMD-journal"
  RMDir "$INSTDIR"
SectionEnd

Function un.onInit
  SetShellVarContext all
  StrCpy $DataDir "$APPDATA\${PRODUCT}"
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/REMOVELAYOUTS" $R1
  ${IfNot} ${Errors}
    SectionSetFlags ${UnSecLayouts} ${SF_SELECTED}
  ${EndIf}
FunctionEnd
