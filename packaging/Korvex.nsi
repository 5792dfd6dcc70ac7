; The Korvex installer: 32-bit, into Program Files, for all users. Built by the korvex_packages
; target, which passes PRODUCT, VERSION, VERSION_DOTTED, COPYRIGHT, FILES (the generated lists of
; shipped files), ICON and OUTFILE.
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "${FILES}"

!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define PROGRAM_KEY "Software\${PRODUCT}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION_DOTTED}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=1033 "CompanyName" "The ${PRODUCT} project"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\korvex.exe"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

LangString SecProgram ${LANG_ENGLISH} "${PRODUCT} (required)"
LangString SecProgram ${LANG_GERMAN} "${PRODUCT} (erforderlich)"
LangString SecStartMenu ${LANG_ENGLISH} "Start menu entry"
LangString SecStartMenu ${LANG_GERMAN} "Eintrag im Startmen${U+00FC}"
LangString SecSendTo ${LANG_ENGLISH} "$\"Send to$\" entry: new alias for a file"
LangString SecSendTo ${LANG_GERMAN} "Eintrag in $\"Senden an$\": neuer Alias f${U+00FC}r eine Datei"
LangString SecAutostart ${LANG_ENGLISH} "Start with Windows"
LangString SecAutostart ${LANG_GERMAN} "Mit Windows starten"
LangString HelpLink ${LANG_ENGLISH} "${PRODUCT} Help"
LangString HelpLink ${LANG_GERMAN} "${PRODUCT}-Hilfe"
LangString HelpFile ${LANG_ENGLISH} "English.chm"
LangString HelpFile ${LANG_GERMAN} "German.chm"
LangString UninstallLink ${LANG_ENGLISH} "Uninstall ${PRODUCT}"
LangString UninstallLink ${LANG_GERMAN} "${PRODUCT} entfernen"
LangString AskUserFiles ${LANG_ENGLISH} "Also delete your ${PRODUCT} settings, aliases and history (Korvex.ini, Config.ini, History.ini)?"
LangString AskUserFiles ${LANG_GERMAN} "Auch Ihre Einstellungen, Aliase und den Verlauf von ${PRODUCT} l${U+00F6}schen (Korvex.ini, Config.ini, History.ini)?"

Section "!$(SecProgram)" SecProgram
  SectionIn RO
  SetShellVarContext all
  !insertmacro KorvexInstallFiles
  ; Program Files is not writable for the users: each keeps the data files in %APPDATA%\Korvex.
  SetRegView 32
  WriteRegDWORD HKLM "${PROGRAM_KEY}" "MultiUsers" 1
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The ${PRODUCT} project"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\korvex.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\Uninstall.exe$\""
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "$(SecStartMenu)" SecStartMenu
  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\korvex.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\$(HelpLink).lnk" "$INSTDIR\Lang\$(HelpFile)"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\$(UninstallLink).lnk" "$INSTDIR\Uninstall.exe"
SectionEnd

; The files Explorer sends follow the switch as arguments of their own; a running Korvex gets them
; joined to "--add=" and opens the alias editor with a new alias for the file.
Section "$(SecSendTo)" SecSendTo
  SetShellVarContext current
  CreateShortcut "$SENDTO\${PRODUCT}.lnk" "$INSTDIR\korvex.exe" "--add="
SectionEnd

; The same value the Registry page of the settings writes for all users: the quoted program path.
Section /o "$(SecAutostart)" SecAutostart
  SetRegView 32
  WriteRegStr HKLM "${RUN_KEY}" "${PRODUCT}" "$\"$INSTDIR\korvex.exe$\""
SectionEnd

; Removes the user's data files in one folder when they are there and the user agreed.
!macro RemoveUserFiles folder
  Delete "${folder}\Korvex.ini"
  Delete "${folder}\Config.ini"
  Delete "${folder}\History.ini"
  Delete "${folder}\Usage.ini"
  Delete "${folder}\~Config.ini"
  Delete "${folder}\Plugins.ini"
!macroend

Function un.HasUserFiles
  ; $0: the folder to look in; $1 becomes 1 when it holds one of the three files.
  StrCpy $1 0
  IfFileExists "$0\Korvex.ini" found
  IfFileExists "$0\Config.ini" found
  IfFileExists "$0\History.ini" found
  Return
  found:
  StrCpy $1 1
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  StrCpy $0 "$APPDATA\${PRODUCT}"
  Call un.HasUserFiles
  StrCpy $2 $1
  StrCpy $0 "$INSTDIR"
  Call un.HasUserFiles
  IntOp $2 $2 | $1
  StrCmp $2 1 0 keep
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(AskUserFiles)" /SD IDNO IDNO keep
    !insertmacro RemoveUserFiles "$APPDATA\${PRODUCT}"
    RMDir "$APPDATA\${PRODUCT}"
    !insertmacro RemoveUserFiles "$INSTDIR"
  keep:

  !insertmacro KorvexRemoveFiles
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"

  Delete "$SENDTO\${PRODUCT}.lnk"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}\*.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"

  SetRegView 32
  DeleteRegValue HKLM "${RUN_KEY}" "${PRODUCT}"
  DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
  DeleteRegKey HKCR "*\Shell\Add to ${PRODUCT}..."
  DeleteRegKey HKCR "Folder\Shell\Add to ${PRODUCT}..."
  DeleteRegKey HKLM "${PROGRAM_KEY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
