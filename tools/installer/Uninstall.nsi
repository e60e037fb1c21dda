; Uninstall.exe in the program's folder, what the uninstall entries start:
;   makensis -DICON=<Plakora2.ico> -DOUTFILE=<Uninstall.exe> Uninstall.nsi
; It hands the uninstalling to the uninstaller the setup program wrote
; beside it (Uninstall-steps.exe). An NSIS uninstaller started from its own
; folder copies itself out of it, so that it can remove the folder, and
; returns 0 at once, whatever its copy then does: a deployment tool that runs
; "Uninstall.exe /S" would be told that it worked while the album was open
; and nothing was removed. So, run silently, this looks for the open album
; itself, and otherwise runs the uninstaller in the folder and waits for it,
; and answers with its code; then it removes the uninstaller, itself and the
; folder, when nothing else is left in it. By hand the uninstaller's own
; pages do everything.
;
; A copy of it run from elsewhere removes the folder given last with _?=.

Unicode true
SetCompressor /SOLID zlib
RequestExecutionLevel user

!ifndef ICON | OUTFILE
    !error "ICON and OUTFILE must be given with -D"
!endif

!include Common.nsh

Name "${PRODUCT}"
Caption "${PRODUCT} Uninstall"
OutFile "${OUTFILE}"
Icon "${ICON}"
!insertmacro VERSION_INFO "${PRODUCT} uninstaller"

Var Administrator

!insertmacro ALBUM_CHECK "" "removed"

; The copy's switch: it removes the program's own Uninstall.exe and the
; folder once that has ended, then itself when Windows next starts.
!define AFTER_SWITCH "/AfterUninstall"
!define AFTER_WAIT_STEPS 40

; $INSTDIR becomes what follows _?= on the command line, to its end, as an
; NSIS uninstaller reads it (a program like this one does not), or else
; this program's own folder.
Function ReadFolder
    StrCpy $INSTDIR $EXEDIR
    ${GetParameters} $0
    StrLen $1 $0
    StrCpy $2 0
    ${DoWhile} $2 < $1
        StrCpy $3 $0 3 $2
        ${If} $3 == "_?="
            IntOp $2 $2 + 3
            StrCpy $INSTDIR $0 "" $2
            Return
        ${EndIf}
        IntOp $2 $2 + 1
    ${Loop}
FunctionEnd

Function .onInit
    Call ReadFolder
    !insertmacro HAS_SWITCH "${AFTER_SWITCH}"
    ${If} $0 = 1
        Call RemoveWhatIsLeft
        Quit
    ${EndIf}
    ${GetParameters} $R0

    ${IfNot} ${Silent}
        Exec '"$INSTDIR\${UNINSTALL_STEPS}" $R0'
        Quit
    ${EndIf}

    Call WaitForAlbumToClose
    ${If} $0 <> 0
        SetErrorLevel ${EXIT_ALBUM_OPEN}
        Quit
    ${EndIf}
    ; The uninstaller would stop so too, where it could not be heard.
    !insertmacro READ_RIGHTS
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
    ${AndIf} $Administrator = 0
        SetErrorLevel ${EXIT_NEEDS_ADMINISTRATOR}
        Quit
    ${EndIf}

    ; In its folder, given the folder with _?=, the uninstaller does not copy
    ; itself away: it can remove everything but itself and this program.
    ClearErrors
    ExecWait '"$INSTDIR\${UNINSTALL_STEPS}" /S _?=$INSTDIR' $1
    ${If} ${Errors}
        SetErrorLevel 1
        Quit
    ${EndIf}
    ${If} $1 = 0
        Delete "$INSTDIR\${UNINSTALL_STEPS}"
        ${If} $EXEDIR == $INSTDIR
            ; A running program cannot be deleted (nor, under Wine, moved): a
            ; copy of this one outside the folder removes it, and then the
            ; folder, once this has ended.
            GetTempFileName $2
            ${If} ${FileExists} $2
                Delete $2
                CopyFiles /SILENT "$EXEPATH" "$2.exe"
                Exec '"$2.exe" /S ${AFTER_SWITCH} _?=$INSTDIR'
            ${EndIf}
        ${Else}
            RMDir "$INSTDIR"
        ${EndIf}
    ${EndIf}
    SetErrorLevel $1
    Quit
FunctionEnd

Function RemoveWhatIsLeft
    StrCpy $0 0
    ${DoWhile} ${FileExists} "$INSTDIR\${UNINSTALLER}"
        Delete "$INSTDIR\${UNINSTALLER}"
        ${If} $0 >= ${AFTER_WAIT_STEPS}
            ${Break}
        ${EndIf}
        IntOp $0 $0 + 1
        Sleep 250
    ${Loop}
    RMDir "$INSTDIR"
    Delete /REBOOTOK "$EXEPATH"
FunctionEnd

Section
SectionEnd
