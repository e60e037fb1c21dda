# Installs the Debian packages the build and the tests need, once.
# Sourced by tools/test and tools/run; touches apt only when something is missing.

PLAKORA_PACKAGES=(
    # cross compiler and resource compiler
    g++-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686
    cmake make
    # the second compiler and clang-tidy, which check the code (tests/code)
    clang lld clang-tidy
    # the setup program, and the Windows Installer package (wixl, from msitools)
    nsis wixl
    # running under Wine on a virtual display
    wine wine32:i386 xvfb
    # driving the program and looking at it
    xdotool imagemagick x11-utils
    # a folder no account may write into, as a program folder for every user is (chattr)
    e2fsprogs
    # printing for real: the CUPS-PDF printer and a look at what it wrote
    cups cups-bsd printer-driver-cups-pdf libcups2:i386 poppler-utils
    # hearing: a sound server with a null sink the tests record
    pulseaudio pulseaudio-utils libpulse0:i386 sox
    # the readers fuzzed natively under the sanitizers: clang and its runtimes
    clang libclang-rt-14-dev
    # the end-to-end harness
    python3 python3-pytest python3-pil
    # the code checks (tools/cppcheck)
    cppcheck
    # the art pipeline: pictures drawn with Pillow, stickers from the emoji font
    fonts-noto-color-emoji fonts-comic-neue fonts-dejavu-core fonts-dejavu-extra
)

# shellcheck source=tools/lib/as-root.sh
source "$(dirname "${BASH_SOURCE[0]}")/as-root.sh"

plakora_missing_packages() {
    local missing=() p status
    for p in "${PLAKORA_PACKAGES[@]}"; do
        status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
        [ "$status" = installed ] || missing+=("$p")
    done
    echo "${missing[@]}"
}

plakora_install_packages() {
    local missing
    missing=$(plakora_missing_packages)
    [ -n "$missing" ] || return 0
    echo "Installing missing packages: $missing"
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        plakora_as_root dpkg --add-architecture i386
    fi
    plakora_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
    # shellcheck disable=SC2086
    plakora_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
        --no-install-recommends $missing
}
