; The installer of the program for 64-bit Windows, made by make-installer.sh from the folder that
; cmake --install fills. It installs for the current user by default, with no administrator
; rights (/CurrentUser), or for everyone on the computer (/AllUsers); the user chooses on its
; first page. /S installs silently, /D=FOLDER (last, unquoted) chooses the folder; the
; uninstaller takes /S too.
;
; It is a 64-bit program itself, as the program is: nothing it writes is redirected to the 32-bit
; registry view or folders, and a 32-bit Windows, which could not run the program, does not run
; it either.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
; No file times in the installer: the same files give the same installer bytes.
SetDateSave off
; Whoever starts it runs it as themselves; installing for everyone starts it again elevated.
RequestExecutionLevel user
ManifestDPIAware true

; NAME, EXE, KEY, PUBLISHER, URL, COPYRIGHT and ICON.
!include "${CONFIG}"
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${KEY}"
!define UNINSTALLER "Uninstall.exe"
!define SHORTCUT "$SMPROGRAMS\${NAME}.lnk"
; What Windows answers a program that needs rights it was not started with.
!define ERROR_ELEVATION_REQUIRED 740

Name "${NAME}"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

Var AllUsers ; 1 when installing for everyone
Var ScopeGiven ; 1 when /AllUsers or /CurrentUser chose it
Var FolderGiven ; the folder /D= chose, if any
Var Installed ; the folder the scope's older version is in, if any
Var MeButton
Var AllButton

Page custom ScopePage ScopeLeave
!insertmacro MUI_PAGE_LICENSE "${FOLDER}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The choice of users' texts, in NSIS's own words for them.
!define MULTIUSER_INSTALLMODEPAGE
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Czech"

LangString MeNote ${LANG_ENGLISH} "Into your own folder. No administrator rights are needed."
LangString MeNote ${LANG_CZECH} "Do vaší vlastní složky. Oprávnění správce nejsou potřeba."
LangString AllNote ${LANG_ENGLISH} "Into Program Files. Windows asks for administrator rights."
LangString AllNote ${LANG_CZECH} "Do složky Program Files. Windows si vyžádá oprávnění správce."
LangString NeedsAdmin ${LANG_ENGLISH} \
    "Installing $(^NameDA) for everyone needs administrator rights."
LangString NeedsAdmin ${LANG_CZECH} \
    "Instalace programu $(^NameDA) pro všechny uživatele vyžaduje oprávnění správce."
LangString UnNeedsAdmin ${LANG_ENGLISH} \
    "Uninstalling $(^NameDA) for everyone needs administrator rights."
LangString UnNeedsAdmin ${LANG_CZECH} \
    "Odinstalace programu $(^NameDA) pro všechny uživatele vyžaduje oprávnění správce."
LangString Running ${LANG_ENGLISH} \
    "$(^NameDA) is running from $0.$\r$\n$\r$\nClose it, then click Retry."
LangString Running ${LANG_CZECH} \
    "Program $(^NameDA) je spuštěn ze složky $0.$\r$\n$\r$\nUkončete jej a zkuste to znovu."
LangString OldStays ${LANG_ENGLISH} "The installed version in $Installed could not be removed."
LangString OldStays ${LANG_CZECH} "Nainstalovanou verzi ve složce $Installed nelze odebrat."

VIProductVersion "${FILE_VERSION}"
VIFileVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} ProductName "${NAME}"
VIAddVersionKey /LANG=${LANG_ENGLISH} ProductVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} FileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} FileDescription "${NAME} ${VERSION} installer"
VIAddVersionKey /LANG=${LANG_ENGLISH} CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} LegalCopyright "${COPYRIGHT}"

; Whether this process may write for everyone: an administrator's, elevated.
!macro IS_ADMIN RESULT
    UserInfo::GetAccountType
    Pop ${RESULT}
!macroend

; Starts this program again elevated, with the arguments given, and ends this one; Windows asks
; for the rights. When they are refused, the error flag is set and this one goes on.
!macro ELEVATED ARGUMENTS
    ClearErrors
    ExecShell "runas" '"$EXEPATH"' '${ARGUMENTS}'
    ${IfNot} ${Errors}
        Quit
    ${EndIf}
!macroend

; Waits until no program runs from the folder in $0: a running .exe cannot be opened for
; writing. One that is ending, closed a moment ago, is given three seconds; then the user is
; asked to close it, and a silent run, or one the user cancels, aborts.
!macro NOT_RUNNING UN
Function ${UN}NotRunning
    ${If} ${FileExists} "$0\${EXE}"
        StrCpy $2 0
        ${Do}
            ClearErrors
            FileOpen $1 "$0\${EXE}" a
            ${IfNot} ${Errors}
                FileClose $1
                ${Break}
            ${EndIf}
            IntOp $2 $2 + 1
            ${If} $2 <= 10
                Sleep 300
                ${Continue}
            ${EndIf}
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(Running)" /SD IDCANCEL IDRETRY retry
            DetailPrint "$(Running)"
            Abort
            retry:
        ${Loop}
    ${EndIf}
FunctionEnd
!macroend
!insertmacro NOT_RUNNING ""
!insertmacro NOT_RUNNING "un."

Function .onInit
    SetRegView 64
    ; A folder given with /D= is $INSTDIR already; none is set otherwise.
    StrCpy $FolderGiven $INSTDIR
    StrCpy $AllUsers 0
    StrCpy $ScopeGiven 0
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/AllUsers" $R1
    ${IfNot} ${Errors}
        StrCpy $AllUsers 1
        StrCpy $ScopeGiven 1
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/CurrentUser" $R1
    ${IfNot} ${Errors}
        StrCpy $AllUsers 0
        StrCpy $ScopeGiven 1
    ${EndIf}
    ${If} $AllUsers == 1
        !insertmacro IS_ADMIN $R1
        ${If} $R1 != "Admin"
            ${IfNot} ${Silent}
                ${If} $FolderGiven != ""
                    !insertmacro ELEVATED "/AllUsers /D=$FolderGiven"
                ${Else}
                    !insertmacro ELEVATED "/AllUsers"
                ${EndIf}
                MessageBox MB_ICONSTOP "$(NeedsAdmin)"
            ${EndIf}
            SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
            Quit
        ${EndIf}
    ${EndIf}
    Call UseScope
FunctionEnd

; Where the chosen users' Start menu and entry are, and the folder: the one /D= gave, else the
; older version's, else the scope's own.
Function UseScope
    ${If} $AllUsers == 1
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
    ReadRegStr $Installed SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $FolderGiven != ""
        StrCpy $INSTDIR $FolderGiven
    ${ElseIf} $Installed != ""
        StrCpy $INSTDIR $Installed
    ${ElseIf} $AllUsers == 1
        StrCpy $INSTDIR "$PROGRAMFILES64\${NAME}"
    ${Else}
        StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${NAME}"
    ${EndIf}
FunctionEnd

Function ScopePage
    ${If} $ScopeGiven == 1
        Abort
    ${EndIf}
    !insertmacro MUI_HEADER_TEXT "$(MULTIUSER_TEXT_INSTALLMODE_TITLE)" \
        "$(MULTIUSER_TEXT_INSTALLMODE_SUBTITLE)"
    nsDialogs::Create 1018
    Pop $R0
    ${NSD_CreateLabel} 0 0 100% 24u "$(MULTIUSER_INNERTEXT_INSTALLMODE_TOP)"
    Pop $R0
    ${NSD_CreateRadioButton} 10u 32u -10u 12u "$(MULTIUSER_INNERTEXT_INSTALLMODE_CURRENTUSER)"
    Pop $MeButton
    ${NSD_CreateLabel} 22u 45u -22u 10u "$(MeNote)"
    Pop $R0
    ${NSD_CreateRadioButton} 10u 62u -10u 12u "$(MULTIUSER_INNERTEXT_INSTALLMODE_ALLUSERS)"
    Pop $AllButton
    ${NSD_CreateLabel} 22u 75u -22u 10u "$(AllNote)"
    Pop $R0
    ${If} $AllUsers == 1
        ${NSD_Check} $AllButton
    ${Else}
        ${NSD_Check} $MeButton
    ${EndIf}
    nsDialogs::Show
FunctionEnd

Function ScopeLeave
    ${NSD_GetState} $AllButton $R0
    ${If} $R0 == ${BST_CHECKED}
        StrCpy $AllUsers 1
        !insertmacro IS_ADMIN $R1
        ${If} $R1 != "Admin"
            !insertmacro ELEVATED "/AllUsers"
            MessageBox MB_ICONSTOP "$(NeedsAdmin)"
            Abort
        ${EndIf}
    ${Else}
        StrCpy $AllUsers 0
    ${EndIf}
    Call UseScope
FunctionEnd

Section
    SetRegView 64
    StrCpy $0 $INSTDIR
    Call NotRunning
    ; The older version's own uninstaller takes its files away, those this one no longer has
    ; among them; it is kept in place (_?=) so that it can be waited for.
    ${If} $Installed != ""
    ${AndIf} ${FileExists} "$Installed\${UNINSTALLER}"
        StrCpy $0 $Installed
        Call NotRunning
        ExecWait '"$Installed\${UNINSTALLER}" /S _?=$Installed' $1
        ${If} $1 != 0
            MessageBox MB_ICONSTOP "$(OldStays)" /SD IDOK
            DetailPrint "$(OldStays)"
            Abort
        ${EndIf}
        Delete "$Installed\${UNINSTALLER}"
        RMDir "$Installed"
    ${EndIf}

    !include "${FILES}"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    ; The shortcut starts the program in its own folder, with the program's own icon.
    SetOutPath "$INSTDIR"
    CreateShortcut "${SHORTCUT}" "$INSTDIR\${EXE}"

    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "${URL}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${ESTIMATED_SIZE}
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The uninstaller removes what it finds in its own folder for the users whose entry names that
; folder: everyone's when the computer's entry does.
Function un.onInit
    SetRegView 64
    StrCpy $AllUsers 0
    ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R0 == $INSTDIR
        StrCpy $AllUsers 1
        SetShellVarContext all
        !insertmacro IS_ADMIN $R1
        ${If} $R1 != "Admin"
            ${IfNot} ${Silent}
                !insertmacro ELEVATED "_?=$INSTDIR"
                MessageBox MB_ICONSTOP "$(UnNeedsAdmin)"
            ${EndIf}
            SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
            Quit
        ${EndIf}
    ${Else}
        SetShellVarContext current
    ${EndIf}
FunctionEnd

Section Uninstall
    SetRegView 64
    StrCpy $0 $INSTDIR
    Call un.NotRunning
    ; Only the files the installer put there: anything else the user keeps there stays, and
    ; its folder with it.
    !include "${UNFILES}"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    ; The user's own programs folder, which a first install made, when it holds no other.
    ${If} $AllUsers == 0
        RMDir "$LOCALAPPDATA\Programs"
    ${EndIf}
    Delete "${SHORTCUT}"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
