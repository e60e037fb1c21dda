; The setup program for Plakora 2, built by makensis from the finished dist
; folder:
;   makensis -DDIST=<dist folder> -DICON=<Plakora2.ico> -DPICTURE=<164 x 314 BMP>
;            -DMSI_UPGRADE_CODE=<GUID> -DUNINSTALL_FRONT=<Uninstall.exe>
;            -DOUTFILE=<setup.exe> Plakora2.nsi
; (the picture from tools/art/make_setup_picture.py, the upgrade code the
; Windows Installer package's, which this setup refuses to install over,
; the front the program Uninstall.nsi made).
; It installs in one of two ways, chosen on a page of its own or with a
; switch:
; - just for me: into the user's own programs folder, with the user's
;   shortcuts and an uninstall entry under HKCU; no administrator is needed.
;   The program can write its folder, so it keeps the album beside itself.
; - everyone on this computer: into Program Files, with the all-users
;   shortcuts and an uninstall entry under HKLM; an administrator's
;   permission is asked for. The program cannot write that folder, so each
;   account keeps its own album in its roaming folder, %APPDATA%\Plakora 2,
;   which neither the setup program nor the uninstaller ever touches.
; One kind is never installed over the other, and neither over the Windows
; Installer package (Plakora2.msi).
;
; Silently: /S /CurrentUser or /S /AllUsers, and /D=<folder> last for another
; folder. /S alone takes what the page would have chosen.
;
; Neither the setup program nor the uninstaller changes anything while the
; album is open: its program files are in use and its pages are being
; written. By hand they ask for it to be closed; silently they give it a few
; seconds to end and then stop with EXIT_ALBUM_OPEN.

Unicode true
; Quick to make on every build; the download stays small.
SetCompressor /SOLID zlib
; The files keep no time of their own in the setup, so that two builds of one
; commit give the same bytes; installed, each has the time it was installed.
SetDateSave off
; Just for me must never ask for an administrator: the setup starts with the
; user's own rights and starts a copy of itself with an administrator's only
; when everyone is chosen.
RequestExecutionLevel user

!ifndef DIST | ICON | PICTURE | OUTFILE | MSI_UPGRADE_CODE | UNINSTALL_FRONT
    !error "DIST, ICON, PICTURE, MSI_UPGRADE_CODE, UNINSTALL_FRONT and OUTFILE must be given with -D"
!endif

!include MUI2.nsh
!include nsDialogs.nsh
!include Common.nsh

!define GUIDE "Guide for parents.txt"
!define GUIDE_SHORTCUT "${PRODUCT} guide for parents.lnk"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT}, version ${VERSION}"
!insertmacro VERSION_INFO "${PRODUCT} setup"

; 1 when installing or removing for everyone on this computer.
Var AllUsers
; 1 when this process has an administrator's rights.
Var Administrator
; The folders of the installs already here, or "": the user's own and the
; one for everyone.
Var UserInstall
Var MachineInstall
; 1 in the copy the choice page started with an administrator's rights: the
; person has already seen the welcome, the licences and the choice.
Var Elevated
Var FinishText
Var ChoicePage.JustForMe
Var ChoicePage.Everyone
; The folder of an album that an earlier install just for this account left
; behind when it was removed, or "".
Var LeftAlbum
; The uninstaller's: where the album of this install is ("" for everyone or
; when none was made), 1 when it is beside the program, where the box can
; remove it, and 1 when the box was ticked.
Var AlbumFolder
Var AlbumBeside
Var RemoveAlbum
Var RemovePage.Box
Var UnFinishText

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PICTURE}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${PICTURE}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TITLE "Welcome to ${PRODUCT}"
!define MUI_WELCOMEPAGE_TEXT "This will put ${PRODUCT}, a sticker album for young children, on this computer.$\r$\n$\r$\nYou can install it just for yourself, with no administrator needed, or for everyone who uses this computer. Installing it again keeps every child's album."
!define MUI_FINISHPAGE_TITLE "${PRODUCT} is installed"
!define MUI_FINISHPAGE_TEXT "$FinishText"
; Room above the box for the folder's name on a line of its own.
!define MUI_FINISHPAGE_TEXT_LARGE
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT} now"
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram
!define MUI_FINISHPAGE_SHOWREADME ""
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Show the guide for parents"
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION ShowGuide
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenElevated
!insertmacro MUI_PAGE_WELCOME
; Not an agreement: the pictures and lettering come from other people's work
; under these licences.
!define MUI_PAGE_HEADER_TEXT "Credits and licences"
!define MUI_PAGE_HEADER_SUBTEXT "Whose work the pictures and lettering of ${PRODUCT} come from."
!define MUI_LICENSEPAGE_TEXT_TOP "There is nothing to agree to: these are the licences of that work."
!define MUI_LICENSEPAGE_TEXT_BOTTOM " "
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenElevated
!insertmacro MUI_PAGE_LICENSE "${DIST}/Licences.txt"
Page custom ChoicePage ChoicePageLeave
!define MUI_PAGE_CUSTOMFUNCTION_SHOW DirectoryPageShow
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryPageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FinishPageShow
!insertmacro MUI_PAGE_FINISH

; One page says what goes and where the album stays, with the box to
; remove it too; the last one says where it was kept.
UninstPage custom un.RemovePage un.RemovePageLeave
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "${PRODUCT} has been removed"
!define MUI_FINISHPAGE_TEXT "$UnFinishText"
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "English"

; Where shortcuts go and which registry root SHCTX names follow the kind.
!macro USE_KIND
    ${If} $AllUsers = 1
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
!macroend

!insertmacro ALBUM_CHECK "" "installed"
!insertmacro ALBUM_CHECK "un." "removed"

Function .onInit
    !insertmacro READ_RIGHTS
    ReadRegStr $UserInstall HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $MachineInstall HKLM "${UNINSTALL_KEY}" "InstallLocation"

    !insertmacro HAS_SWITCH "/AllUsers"
    StrCpy $R1 $0
    !insertmacro HAS_SWITCH "/CurrentUser"
    StrCpy $R2 $0
    !insertmacro HAS_SWITCH "/Elevated"
    StrCpy $Elevated $0

    ; The Windows Installer package keeps its own records: it is there when
    ; a product with its upgrade code is.
    System::Call 'msi::MsiEnumRelatedProductsW(w "{${MSI_UPGRADE_CODE}}", i 0, i 0, w .r0) i .r1'
    ${If} $1 = 0
        !insertmacro REFUSE ${EXIT_REFUSED} "${PRODUCT} is already installed on this computer from its Windows Installer package (Plakora2.msi), for everyone.$\r$\n$\r$\nTo use this setup program instead, an administrator must first remove that one (Settings, Apps, or msiexec /x Plakora2.msi). Every child's album stays in their own account."
    ${EndIf}

    Call FindLeftAlbum

    ; A switch chooses; then the kind already installed, so installing again
    ; goes where the albums are; then just for me where an earlier install
    ; just for me left its album; then everyone when the setup runs as an
    ; administrator, just for me when not.
    ${If} $R1 = 1
    ${AndIf} $R2 = 1
        !insertmacro REFUSE ${EXIT_REFUSED} "Choose one: /AllUsers or /CurrentUser."
    ${ElseIf} $R1 = 1
        StrCpy $AllUsers 1
    ${ElseIf} $R2 = 1
        StrCpy $AllUsers 0
    ${ElseIf} $MachineInstall != ""
        StrCpy $AllUsers 1
    ${ElseIf} $UserInstall != ""
        StrCpy $AllUsers 0
    ${ElseIf} $LeftAlbum != ""
        StrCpy $AllUsers 0
    ${Else}
        StrCpy $AllUsers $Administrator
    ${EndIf}

    ; /D= names the folder before this runs.
    ${If} $INSTDIR == ""
        Call FolderForKind
    ${EndIf}

    ${If} ${Silent}
        Call CheckKind
        ${If} $0 <> 0
            !insertmacro REFUSE $0 "$1"
        ${EndIf}
    ${ElseIf} $Elevated = 1
    ${AndIf} $Administrator = 0
        ; Asked for and not given: never ask again from here.
        !insertmacro REFUSE ${EXIT_NEEDS_ADMINISTRATOR} "Installing ${PRODUCT} for everyone on this computer needs an administrator."
    ${EndIf}

    Call WaitForAlbumToClose
    ${If} $0 <> 0
        SetErrorLevel ${EXIT_ALBUM_OPEN}
        Quit
    ${EndIf}
FunctionEnd

; An album in the usual folder of an install just for this account that is
; no longer installed: its uninstaller keeps the album there, and installing
; just for me into that folder again brings it back.
Function FindLeftAlbum
    StrCpy $LeftAlbum ""
    ${If} $UserInstall == ""
        StrCpy $0 "$LOCALAPPDATA\Programs\${PRODUCT}"
        ${If} ${FileExists} "$0\save2\*.*"
        ${OrIf} ${FileExists} "$0\options2.dta"
            StrCpy $LeftAlbum $0
        ${EndIf}
    ${EndIf}
FunctionEnd

; The folder of the kind's install when there is one, else its usual folder.
Function FolderForKind
    ${If} $AllUsers = 1
        StrCpy $INSTDIR "$MachineInstall"
        ${If} $INSTDIR == ""
            StrCpy $INSTDIR "$PROGRAMFILES32\${PRODUCT}"
        ${EndIf}
    ${Else}
        StrCpy $INSTDIR "$UserInstall"
        ${If} $INSTDIR == ""
            StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
        ${EndIf}
    ${EndIf}
FunctionEnd

; Whether the chosen kind may be installed: $0 is 0, or the exit code with
; the reason in $1. A silent setup for everyone needs an administrator's
; rights already; the pages ask for them instead.
Function CheckKind
    StrCpy $0 0
    ${If} $AllUsers = 1
        ${If} $UserInstall != ""
            StrCpy $0 ${EXIT_REFUSED}
            StrCpy $1 "${PRODUCT} is already installed just for you, in $UserInstall.$\r$\n$\r$\nTo install it for everyone on this computer, first uninstall that one. The album stays in its folder; to take it along, copy its save2 folder and options2.dta into %APPDATA%\${PRODUCT}."
        ${ElseIf} $Administrator = 0
        ${AndIf} ${Silent}
            StrCpy $0 ${EXIT_NEEDS_ADMINISTRATOR}
            StrCpy $1 "Installing ${PRODUCT} for everyone on this computer needs an administrator."
        ${EndIf}
    ${ElseIf} $MachineInstall != ""
        StrCpy $0 ${EXIT_REFUSED}
        StrCpy $1 "${PRODUCT} is already installed for everyone on this computer, in $MachineInstall. Start it from the Start menu.$\r$\n$\r$\nTo install it just for you instead, an administrator must first uninstall that one."
    ${EndIf}
FunctionEnd

Function SkipWhenElevated
    ${If} $Elevated = 1
        Abort
    ${EndIf}
FunctionEnd

Function ChoicePage
    ${If} $Elevated = 1
        Abort
    ${EndIf}
    !insertmacro MUI_HEADER_TEXT "Who will use ${PRODUCT}?" "Install it for your own account, or for every account on this computer."
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateRadioButton} 0 0 100% 12u "&Just for me"
    Pop $ChoicePage.JustForMe
    ${NSD_CreateLabel} 12u 14u -12u 26u "Into your own programs folder, with your own shortcuts. No administrator is needed. The child's album is kept in the program's folder."
    Pop $0
    ${NSD_CreateRadioButton} 0 50u 100% 12u "&Everyone on this computer"
    Pop $ChoicePage.Everyone
    ${NSD_CreateLabel} 12u 64u -12u 26u "Into Program Files, with shortcuts for every account; needs an administrator. Each account keeps an album of its own, in its own folder."
    Pop $0
    ${If} $LeftAlbum != ""
        ; A folder's name is shown as it is: an & in it is no shortcut key.
        ${NSD_CreateLabel} 0 98u 100% 34u "A child's album is already on this computer, left by an earlier install just for you, in:$\r$\n$LeftAlbum$\r$\nJust for me brings it back as it was left."
        Pop $0
        ${NSD_AddStyle} $0 ${SS_NOPREFIX}
    ${EndIf}
    ${If} $AllUsers = 1
        ${NSD_Check} $ChoicePage.Everyone
        ${NSD_SetFocus} $ChoicePage.Everyone
    ${Else}
        ${NSD_Check} $ChoicePage.JustForMe
        ${NSD_SetFocus} $ChoicePage.JustForMe
    ${EndIf}
    nsDialogs::Show
FunctionEnd

Function ChoicePageLeave
    ${NSD_GetState} $ChoicePage.Everyone $0
    ${If} $0 = ${BST_CHECKED}
        StrCpy $0 1
    ${Else}
        StrCpy $0 0
    ${EndIf}
    ${If} $0 <> $AllUsers
        StrCpy $AllUsers $0
        Call FolderForKind
    ${EndIf}
    Call CheckKind
    ${If} $0 <> 0
        MessageBox MB_OK|MB_ICONSTOP "$1"
        Abort
    ${EndIf}
    ${If} $AllUsers = 1
    ${AndIf} $Administrator = 0
        ; The copy goes on from the folder page. The user's own install was
        ; looked for here: the copy may run in an administrator's account.
        ClearErrors
        ExecShell "runas" "$EXEPATH" "/AllUsers /Elevated"
        ${If} ${Errors}
            MessageBox MB_OK|MB_ICONEXCLAMATION "Installing ${PRODUCT} for everyone on this computer needs an administrator's permission. Ask an administrator, or choose Just for me."
            Abort
        ${EndIf}
        Quit
    ${EndIf}
FunctionEnd

Function DirectoryPageShow
    ; Its earlier pages were in the copy that started it.
    ${If} $Elevated = 1
        GetDlgItem $0 $HWNDPARENT 3
        EnableWindow $0 0
    ${EndIf}
FunctionEnd

; The last page before the files change: the album may have been started
; while the parent read the earlier ones.
Function DirectoryPageLeave
    Call WaitForAlbumToClose
    ${If} $0 <> 0
        Abort
    ${EndIf}
FunctionEnd

Function FinishPageShow
    ${If} $AllUsers = 1
        ; Started from here it would run with the setup's administrator
        ; rights, could write Program Files and would keep one album there
        ; for everyone.
        ${NSD_Uncheck} $mui.FinishPage.Run
        ShowWindow $mui.FinishPage.Run ${SW_HIDE}
    ${EndIf}
FunctionEnd

Section "-Program"
    !insertmacro USE_KIND
    SetOutPath "$INSTDIR"
    File "${DIST}/${EXE}"
    File "${DIST}/Plakora2.mid"
    File "${DIST}/Licences.txt"
    File "${DIST}/${GUIDE}"
    ; An older install's pictures go first; save2 and options2.dta are never touched.
    RMDir /r "$INSTDIR\data2"
    SetOutPath "$INSTDIR\data2"
    File /r "${DIST}/data2/*"

    ; The program finds its data and its album from the folder it starts in:
    ; the shortcuts start it in the install folder.
    SetOutPath "$INSTDIR"
    ; The uninstall entries start the front, which starts this uninstaller
    ; and, run silently, waits for it (Uninstall.nsi).
    File "/oname=${UNINSTALLER}" "${UNINSTALL_FRONT}"
    WriteUninstaller "$INSTDIR\${UNINSTALL_STEPS}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0
    CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0
    CreateShortcut "$SMPROGRAMS\${GUIDE_SHORTCUT}" "$INSTDIR\${GUIDE}"

    ; HKLM for everyone, HKCU just for me.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0

    ${If} $AllUsers = 1
        StrCpy $FinishText "${PRODUCT} is installed for everyone on this computer, with a shortcut in the Start menu and on the desktop.$\r$\n$\r$\nEach account keeps an album of its own: every child who logs on to this computer finds their own."
    ${Else}
        StrCpy $FinishText "${PRODUCT} is installed for you, with a shortcut in the Start menu and on the desktop.$\r$\n$\r$\nThe child's album is kept in the program's folder,$\r$\n$INSTDIR"
    ${EndIf}
SectionEnd

; In the account's own text editor; where no program opens text files, in
; Notepad.
Function ShowGuide
    ClearErrors
    ExecShell "open" "$INSTDIR\${GUIDE}"
    ${If} ${Errors}
        Exec '"$WINDIR\notepad.exe" "$INSTDIR\${GUIDE}"'
    ${EndIf}
FunctionEnd

Function StartProgram
    SetOutPath "$INSTDIR"
    Exec '"$INSTDIR\${EXE}"'
FunctionEnd

Function un.onInit
    !insertmacro READ_RIGHTS
    ; An uninstaller is for everyone when the machine's entry names its folder.
    ReadRegStr $MachineInstall HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $MachineInstall == $INSTDIR
        StrCpy $AllUsers 1
    ${Else}
        StrCpy $AllUsers 0
    ${EndIf}
    !insertmacro USE_KIND
    ${If} $AllUsers = 1
    ${AndIf} $Administrator = 0
        !insertmacro HAS_SWITCH "/Elevated"
        ${If} ${Silent}
        ${OrIf} $0 = 1
            !insertmacro REFUSE ${EXIT_NEEDS_ADMINISTRATOR} "Removing ${PRODUCT} from this computer for everyone needs an administrator."
        ${EndIf}
        ; This is already the uninstaller's copy outside the folder it
        ; removes; _?= must come last.
        ClearErrors
        ExecShell "runas" "$EXEPATH" "/Elevated _?=$INSTDIR"
        ${If} ${Errors}
            MessageBox MB_OK|MB_ICONEXCLAMATION "Removing ${PRODUCT} from this computer for everyone needs an administrator's permission."
        ${EndIf}
        Quit
    ${EndIf}

    Call un.WaitForAlbumToClose
    ${If} $0 <> 0
        SetErrorLevel ${EXIT_ALBUM_OPEN}
        Quit
    ${EndIf}
    Call un.FindAlbum
FunctionEnd

; Where this install's album is, as the program chose it: beside the
; program where it could write its folder, else in the account's roaming
; folder. The albums of an install for everyone are in each account's own
; folder, which is no uninstaller's to look at.
Function un.FindAlbum
    StrCpy $AlbumFolder ""
    StrCpy $AlbumBeside 0
    StrCpy $RemoveAlbum 0
    ${If} $AllUsers = 1
        Return
    ${EndIf}
    ${If} ${FileExists} "$INSTDIR\save2\*.*"
        StrCpy $AlbumBeside 1
    ${ElseIf} ${FileExists} "$INSTDIR\options2.dta"
        StrCpy $AlbumBeside 1
    ${EndIf}
    ${If} $AlbumBeside = 1
        StrCpy $AlbumFolder "$INSTDIR"
    ${ElseIf} ${FileExists} "$APPDATA\${PRODUCT}\save2\*.*"
        StrCpy $AlbumFolder "$APPDATA\${PRODUCT}"
    ${EndIf}
FunctionEnd

Function un.RemovePage
    Call un.FindAlbum
    ${If} $AllUsers = 1
        !insertmacro MUI_HEADER_TEXT "Remove ${PRODUCT}" "For everyone on this computer. Every child's album stays."
        StrCpy $1 "${PRODUCT} will be removed for everyone on this computer: the program, its pictures and the shortcuts every account shows, from this folder:"
        StrCpy $2 "No child's album is touched: each account keeps its own in its own folder,$\r$\n%APPDATA%\${PRODUCT}$\r$\nAn album kept in this folder, by an account that could write it, stays here too."
    ${ElseIf} $AlbumBeside = 1
        !insertmacro MUI_HEADER_TEXT "Remove ${PRODUCT}" "The child's album stays, unless you tick the box."
        StrCpy $1 "${PRODUCT} will be removed from this computer: the program, its pictures and your shortcuts, from this folder:"
        StrCpy $2 "The child's album (its pages, in save2, and options2.dta) stays in that folder, so that installing ${PRODUCT} there again brings it back as it was left."
    ${ElseIf} $AlbumFolder != ""
        !insertmacro MUI_HEADER_TEXT "Remove ${PRODUCT}" "The child's album stays."
        StrCpy $1 "${PRODUCT} will be removed from this computer: the program, its pictures and your shortcuts, from this folder:"
        StrCpy $2 "The child's album stays where ${PRODUCT} kept it, in your own folder:$\r$\n$AlbumFolder"
    ${Else}
        !insertmacro MUI_HEADER_TEXT "Remove ${PRODUCT}" "No album was made with it."
        StrCpy $1 "${PRODUCT} will be removed from this computer: the program, its pictures and your shortcuts, from this folder:"
        StrCpy $2 "No album was made with this install, so there is nothing of the child's to keep."
    ${EndIf}

    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateLabel} 0 0 100% 20u "$1"
    Pop $0
    ; A folder's name is shown as it is: an & in it is no shortcut key.
    ${NSD_CreateLabel} 8u 22u -8u 18u "$INSTDIR"
    Pop $0
    ${NSD_AddStyle} $0 ${SS_NOPREFIX}
    ${NSD_CreateLabel} 0 46u 100% 30u "$2"
    Pop $0
    ${NSD_AddStyle} $0 ${SS_NOPREFIX}
    ${If} $AlbumBeside = 1
        ${NSD_CreateCheckbox} 0 80u 100% 12u "&Also remove the child's album. Its pages cannot be brought back."
        Pop $RemovePage.Box
    ${EndIf}
    ; The last page before the removal.
    GetDlgItem $0 $HWNDPARENT 1
    SendMessage $0 ${WM_SETTEXT} 0 "STR:$(^UninstallBtn)"
    nsDialogs::Show
FunctionEnd

Function un.RemovePageLeave
    ${If} $AlbumBeside = 1
        ${NSD_GetState} $RemovePage.Box $0
        ${If} $0 = ${BST_CHECKED}
            StrCpy $RemoveAlbum 1
        ${Else}
            StrCpy $RemoveAlbum 0
        ${EndIf}
    ${EndIf}
    ; The album may have been started while the page was up.
    Call un.WaitForAlbumToClose
    ${If} $0 <> 0
        Abort
    ${EndIf}
FunctionEnd

Section "-un.Program"
    Delete "$INSTDIR\${EXE}"
    Delete "$INSTDIR\Plakora2.mid"
    Delete "$INSTDIR\Licences.txt"
    Delete "$INSTDIR\${GUIDE}"
    Delete "$INSTDIR\log.txt"
    Delete "$INSTDIR\Plakora2.dmp"
    ; What saves stopped before they ended left beside the pages and the
    ; options: the album itself stays.
    Delete "$INSTDIR\save2\*.new*"
    Delete "$INSTDIR\options2.dta.new*"
    RMDir /r "$INSTDIR\data2"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$DESKTOP\${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${GUIDE_SHORTCUT}"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    ; Run silently, the front that waits for this uninstaller, and this
    ; uninstaller itself, are still running from the folder here: the front
    ; removes both, and then the folder, once this has ended.
    Delete "$INSTDIR\${UNINSTALLER}"
    Delete "$INSTDIR\${UNINSTALL_STEPS}"
SectionEnd

; Only when the parent ticked the box: never in a silent uninstall or one
; for everyone.
Section "-un.Album"
    ${If} $RemoveAlbum = 1
        RMDir /r "$INSTDIR\save2"
        Delete "$INSTDIR\options2.dta"
    ${EndIf}
SectionEnd

Section "-un.Folder"
    ; Only when nothing is left in it, so a kept album keeps its folder.
    SetOutPath "$TEMP"
    RMDir "$INSTDIR"

    ${If} $AllUsers = 1
        StrCpy $UnFinishText "${PRODUCT} has been removed for everyone on this computer.$\r$\n$\r$\nEvery child's album stays in their own account, in %APPDATA%\${PRODUCT}: installing ${PRODUCT} for everyone again brings each one back. An album kept in its folder, by an account that could write it, stays there too."
    ${ElseIf} $RemoveAlbum = 1
        StrCpy $UnFinishText "${PRODUCT} and the child's album have been removed from this computer."
    ${ElseIf} $AlbumBeside = 1
        StrCpy $UnFinishText "${PRODUCT} has been removed from this computer.$\r$\n$\r$\nThe child's album is kept in:$\r$\n$AlbumFolder$\r$\n$\r$\nIt is the save2 folder and options2.dta there. Installing ${PRODUCT} into that folder again brings it back as it was left."
    ${ElseIf} $AlbumFolder != ""
        StrCpy $UnFinishText "${PRODUCT} has been removed from this computer.$\r$\n$\r$\nThe child's album stays where ${PRODUCT} kept it, in your own folder:$\r$\n$AlbumFolder"
    ${Else}
        StrCpy $UnFinishText "${PRODUCT} has been removed from this computer."
    ${EndIf}
SectionEnd
