# What a user downloads, made by every build from the dist folder: the zip,
# the NSIS setup program and the Windows Installer package, each the same
# bytes in every build of one commit (cmake/Reproducible.cmake), and their
# sha256 printed at the end of the build and kept in SHA256SUMS.

set(PLAKORA_VERSION 2.0.0)
# Every version of the Windows Installer package shares it, so that a newer
# one replaces an older one; the NSIS setup looks for it to refuse to
# install over the package. Never change it.
set(PLAKORA_MSI_UPGRADE_CODE BA2332BC-67AD-4473-B4B0-3EF9B0BB362F)

# The short guide for parents, installed beside the program.
set(PLAKORA_GUIDE "${PLAKORA_DIST_DIR}/Guide for parents.txt")
configure_file("${PROJECT_SOURCE_DIR}/docs/Guide for parents.txt" "${PLAKORA_GUIDE}" @ONLY
    NEWLINE_STYLE CRLF)

set(PLAKORA_DIST_DEPENDS Plakora2 ${PLAKORA_RESOURCE_STAMP} ${CMAKE_BINARY_DIR}/art/data-made.stamp
    "${PLAKORA_GUIDE}")

# The zip (`cmake --build build --target zip` makes it alone).
set(PLAKORA_ZIP ${CMAKE_BINARY_DIR}/Plakora2-win32.zip)
add_custom_command(
    OUTPUT ${PLAKORA_ZIP}
    COMMAND ${PLAKORA_DATED} ${PLAKORA_ART_PYTHON} -B ${PROJECT_SOURCE_DIR}/tools/installer/make_zip.py
            --dist ${PLAKORA_DIST_DIR} --out ${PLAKORA_ZIP}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/installer/make_zip.py ${PLAKORA_DIST_DEPENDS}
    COMMENT "Packing Plakora2-win32.zip"
    VERBATIM)
add_custom_target(zip ALL DEPENDS ${PLAKORA_ZIP})
add_dependencies(zip plakora_art)

# What the uninstall entries start: it runs the setup's uninstaller and,
# silently, waits for it (tools/installer/Uninstall.nsi).
find_program(PLAKORA_MAKENSIS makensis REQUIRED)
set(PLAKORA_UNINSTALL_FRONT ${CMAKE_BINARY_DIR}/generated/installer/Uninstall.exe)
add_custom_command(
    OUTPUT ${PLAKORA_UNINSTALL_FRONT}
    COMMAND ${PLAKORA_DATED} ${PLAKORA_MAKENSIS} -V2 -DICON=${PLAKORA_RESOURCE_DIR}/Plakora2.ico
            -DOUTFILE=${PLAKORA_UNINSTALL_FRONT} ${PROJECT_SOURCE_DIR}/tools/installer/Uninstall.nsi
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/installer/Uninstall.nsi ${PROJECT_SOURCE_DIR}/tools/installer/Common.nsh
            ${PLAKORA_RESOURCE_STAMP}
    COMMENT "Making the uninstall entries' Uninstall.exe"
    VERBATIM)

# The setup program (`--target setup`).
set(PLAKORA_SETUP ${CMAKE_BINARY_DIR}/Plakora2-setup.exe)
set(PLAKORA_INSTALLER_SCRIPT ${PROJECT_SOURCE_DIR}/tools/installer/Plakora2.nsi)
# The picture on its first and last pages is drawn by the art pipeline too.
set(PLAKORA_SETUP_PICTURE ${CMAKE_BINARY_DIR}/generated/installer/Plakora2-setup.bmp)
file(GLOB_RECURSE PLAKORA_SETUP_PICTURE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/art/*.py)
add_custom_command(
    OUTPUT ${PLAKORA_SETUP_PICTURE}
    COMMAND ${PLAKORA_ART_PYTHON} -B ${PROJECT_SOURCE_DIR}/tools/art/make_setup_picture.py
            --out ${PLAKORA_SETUP_PICTURE} --preview ${CMAKE_BINARY_DIR}/art/setup-picture.png
    DEPENDS ${PLAKORA_SETUP_PICTURE_SOURCES}
    COMMENT "Making the setup program's picture"
    VERBATIM)
add_custom_command(
    OUTPUT ${PLAKORA_SETUP}
    COMMAND ${PLAKORA_DATED} ${PLAKORA_MAKENSIS} -V2 -DDIST=${PLAKORA_DIST_DIR}
            -DICON=${PLAKORA_RESOURCE_DIR}/Plakora2.ico -DPICTURE=${PLAKORA_SETUP_PICTURE}
            -DMSI_UPGRADE_CODE=${PLAKORA_MSI_UPGRADE_CODE} -DUNINSTALL_FRONT=${PLAKORA_UNINSTALL_FRONT}
            -DOUTFILE=${PLAKORA_SETUP} ${PLAKORA_INSTALLER_SCRIPT}
    DEPENDS ${PLAKORA_INSTALLER_SCRIPT} ${PROJECT_SOURCE_DIR}/tools/installer/Common.nsh ${PLAKORA_DIST_DEPENDS}
            ${PLAKORA_SETUP_PICTURE} ${PLAKORA_UNINSTALL_FRONT}
    COMMENT "Making the setup program Plakora2-setup.exe"
    VERBATIM)
add_custom_target(setup ALL DEPENDS ${PLAKORA_SETUP})
add_dependencies(setup plakora_art)

# The Windows Installer package (`--target msi`), with wixl (Debian's wixl).
find_program(PLAKORA_WIXL wixl REQUIRED)
set(PLAKORA_MSI ${CMAKE_BINARY_DIR}/Plakora2.msi)
add_custom_command(
    OUTPUT ${PLAKORA_MSI}
    COMMAND ${PLAKORA_DATED} ${PLAKORA_ART_PYTHON} -B ${PROJECT_SOURCE_DIR}/tools/installer/make_msi.py
            --dist ${PLAKORA_DIST_DIR} --icon ${PLAKORA_RESOURCE_DIR}/Plakora2.ico
            --upgrade-code ${PLAKORA_MSI_UPGRADE_CODE} --version ${PLAKORA_VERSION}
            --out ${PLAKORA_MSI} --work ${CMAKE_BINARY_DIR}/generated/msi --wixl ${PLAKORA_WIXL}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/installer/make_msi.py ${PROJECT_SOURCE_DIR}/tools/installer/Plakora2.wxs
            ${PLAKORA_DIST_DEPENDS}
    COMMENT "Making the Windows Installer package Plakora2.msi"
    VERBATIM)
add_custom_target(msi ALL DEPENDS ${PLAKORA_MSI})
add_dependencies(msi plakora_art)

# Printed on every build: what a parent or a school compares a download with.
set(PLAKORA_SHIPPED ${PLAKORA_DIST_DIR}/Plakora2.exe ${PLAKORA_SETUP} ${PLAKORA_MSI} ${PLAKORA_ZIP})
add_custom_target(checksums ALL
    COMMAND ${CMAKE_COMMAND} -DOUT=${CMAKE_BINARY_DIR}/SHA256SUMS "-DFILES=${PLAKORA_SHIPPED}"
            -P ${PROJECT_SOURCE_DIR}/cmake/Checksums.cmake
    VERBATIM)
add_dependencies(checksums Plakora2 zip setup msi)
