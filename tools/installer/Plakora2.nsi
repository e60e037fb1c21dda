; The per-user setup program for Plakora 2, built by makensis from the
; finished dist folder:
;   makensis -DDIST=<dist folder> -DICON=<Plakora2.ico> -DOUTFILE=<setup.exe> Plakora2.nsi
; It needs no administrator: the album is saved beside the program, so the
; program goes where the user may always write, and only HKCU is touched.

Unicode true
; Quick to make on every build; the download stays small.
SetCompressor /SOLID zlib
RequestExecutionLevel user

!ifndef DIST | ICON | OUTFILE
    !error "DIST, ICON and OUTFILE must be given with -D"
!endif

!define PRODUCT "Plakora 2"
!define VERSION "2.0"
!define PUBLISHER "The Plakora 2 developers"
!define EXE "Plakora2.exe"
!define UNINSTALLER "Uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Plakora2"

!include MUI2.nsh
!include FileFunc.nsh

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; Installing again goes where the album already is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion 2.0.0.0
VIFileVersion 2.0.0.0
VIAddVersionKey ProductName "${PRODUCT}"
VIAddVersionKey ProductVersion "${VERSION}"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey FileDescription "${PRODUCT} setup"
VIAddVersionKey CompanyName "${PUBLISHER}"
VIAddVersionKey LegalCopyright "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "This will put ${PRODUCT}, a sticker album for young children, on this computer for you.$\r$\n$\r$\nNo administrator is needed. The child's album is kept in the program's own folder and stays there when ${PRODUCT} is installed again."
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT} now"
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram

!insertmacro MUI_PAGE_WELCOME
; Not an agreement: the pictures and lettering come from other people's work
; under these licences.
!define MUI_LICENSEPAGE_TEXT_TOP "${PRODUCT} is made with pictures and lettering from other people's work, under these licences."
!define MUI_LICENSEPAGE_TEXT_BOTTOM " "
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${DIST}/Licences.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_COMPONENTSPAGE_TEXT_TOP "${PRODUCT} will be removed from this computer. The child's album (the save2 folder and options2.dta) is kept for another install unless you tick the box below."
!define MUI_COMPONENTSPAGE_TEXT_COMPLIST " "
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

Section "-Program"
    SetOutPath "$INSTDIR"
    File "${DIST}/${EXE}"
    File "${DIST}/Plakora2.mid"
    File "${DIST}/Licences.txt"
    ; An older install's pictures go first; save2 and options2.dta are never touched.
    RMDir /r "$INSTDIR\data2"
    SetOutPath "$INSTDIR\data2"
    File /r "${DIST}/data2/*"

    ; The program finds its data and its album from the folder it starts in:
    ; the shortcuts start it in the install folder.
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0
    CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function StartProgram
    SetOutPath "$INSTDIR"
    Exec '"$INSTDIR\${EXE}"'
FunctionEnd

Section "-un.Program"
    Delete "$INSTDIR\${EXE}"
    Delete "$INSTDIR\Plakora2.mid"
    Delete "$INSTDIR\Licences.txt"
    Delete "$INSTDIR\log.txt"
    Delete "$INSTDIR\Plakora2.dmp"
    ; What saves stopped before they ended left beside the pages and the
    ; options: the album itself stays.
    Delete "$INSTDIR\save2\*.new*"
    Delete "$INSTDIR\options2.dta.new*"
    RMDir /r "$INSTDIR\data2"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$DESKTOP\${PRODUCT}.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    Delete "$INSTDIR\${UNINSTALLER}"
SectionEnd

; Not ticked unless the parent ticks it, and never in a silent uninstall.
Section /o "un.Also remove the child's album and hint settings" RemoveAlbum
    RMDir /r "$INSTDIR\save2"
    Delete "$INSTDIR\options2.dta"
SectionEnd

Section "-un.Folder"
    ; Only when nothing is left in it, so a kept album keeps its folder.
    SetOutPath "$TEMP"
    RMDir "$INSTDIR"
SectionEnd
