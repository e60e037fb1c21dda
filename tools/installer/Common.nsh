; What the setup program (Plakora2.nsi) and the uninstall entries' program
; (Uninstall.nsi) share: names, exit codes, and the look for an open album.

!include FileFunc.nsh
!include LogicLib.nsh

!define PRODUCT "Plakora 2"
!define VERSION "2.0"
!define PUBLISHER "The Plakora 2 developers"
!define EXE "Plakora2.exe"
; What the uninstall entries start (Uninstall.nsi), and the uninstaller this
; script writes, which it starts.
!define UNINSTALLER "Uninstall.exe"
!define UNINSTALL_STEPS "Uninstall-steps.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Plakora2"

; Exit codes of a setup or uninstall that is refused, for deployment tools.
!define EXIT_REFUSED 2
!define EXIT_NEEDS_ADMINISTRATOR 3
!define EXIT_ALBUM_OPEN 4

; The album's single-instance mutex, its main window's class name and suffix
; joined (app/WinMain.cpp): there while a copy of the album runs in this
; session, until its process has ended.
!define ALBUM_MUTEX "PlakoraClass2S-da53eb86-944c-4140-a41f-2de198e2a5a8"
; A silent run looks every half second, this many times: the album takes a
; few seconds to end after its goodbye screen.
!define ALBUM_WAIT_STEPS 30
!define SYNCHRONIZE 0x00100000
!define ERROR_ACCESS_DENIED 5

; The version resource of each program made from these scripts.
!macro VERSION_INFO DESCRIPTION
    VIProductVersion 2.0.0.0
    VIFileVersion 2.0.0.0
    VIAddVersionKey ProductName "${PRODUCT}"
    VIAddVersionKey ProductVersion "${VERSION}"
    VIAddVersionKey FileVersion "${VERSION}"
    VIAddVersionKey FileDescription "${DESCRIPTION}"
    VIAddVersionKey CompanyName "${PUBLISHER}"
    VIAddVersionKey LegalCopyright "${PUBLISHER}"
!macroend

; Shown, and its code set, before the setup or uninstaller ends refused; in a
; silent run only the code tells.
!macro REFUSE CODE MESSAGE
    MessageBox MB_OK|MB_ICONSTOP "${MESSAGE}" /SD IDOK
    SetErrorLevel ${CODE}
    Quit
!macroend

!macro READ_RIGHTS
    ; Without elevation an administrator's account counts as a user's here.
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 == "Admin"
        StrCpy $Administrator 1
    ${Else}
        StrCpy $Administrator 0
    ${EndIf}
!macroend

; $0 is 1 when the command line has the switch, else 0.
!macro HAS_SWITCH SWITCH
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "${SWITCH}" $0
    ${If} ${Errors}
        StrCpy $0 0
    ${Else}
        StrCpy $0 1
    ${EndIf}
!macroend

; The album's check, once for the setup program and once, with "un.", for
; the uninstaller. WHAT ends the question put to the parent.
!macro ALBUM_CHECK UN WHAT
    ; $0 is 1 while a copy of the album runs in this session, else 0. A mutex
    ; made by a process this one may not open is there all the same.
    Function ${UN}IsAlbumOpen
        System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${ALBUM_MUTEX}") i .r0 ?e'
        Pop $1
        ${If} $0 <> 0
            System::Call 'kernel32::CloseHandle(i r0)'
            StrCpy $0 1
        ${ElseIf} $1 = ${ERROR_ACCESS_DENIED}
            StrCpy $0 1
        ${EndIf}
    FunctionEnd

    ; $0 is 0 once no album is open. By hand the parent is asked to close it
    ; as often as they choose Retry; silently it is given a few seconds to
    ; end. Otherwise $0 is 1, and nothing has been changed.
    Function ${UN}WaitForAlbumToClose
        StrCpy $2 0
        Call ${UN}IsAlbumOpen
        ${DoWhile} $0 = 1
            ${If} ${Silent}
                ${If} $2 >= ${ALBUM_WAIT_STEPS}
                    Return
                ${EndIf}
                IntOp $2 $2 + 1
                Sleep 500
            ${ElseIf} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} is open on this computer. Close it first, so that it can be ${WHAT}, then choose Retry.$\r$\n$\r$\nTo close it: bring it up from the taskbar, press Alt+F4 (or its red door at the top left), then the waving hand at the bottom. It takes a few seconds to end." IDCANCEL`
                Return
            ${EndIf}
            Call ${UN}IsAlbumOpen
        ${Loop}
    FunctionEnd
!macroend
