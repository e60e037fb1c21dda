# The set-up shared by tools/test and tools/run: packages, build, a virtual
# display when there is none, and the private Wine prefix. Sourced, not run.

PLAKORA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
PLAKORA_BUILD=${PLAKORA_BUILD:-$PLAKORA_ROOT/build}
# shellcheck source=tools/lib/wine-env.sh
source "$PLAKORA_ROOT/tools/lib/wine-env.sh"

# shellcheck source=tools/lib/packages.sh
source "$PLAKORA_ROOT/tools/lib/packages.sh"

plakora_build() {
    if [ ! -f "$PLAKORA_BUILD/CMakeCache.txt" ]; then
        cmake -S "$PLAKORA_ROOT" -B "$PLAKORA_BUILD" -G "Unix Makefiles" \
            -DCMAKE_TOOLCHAIN_FILE="$PLAKORA_ROOT/cmake/mingw-i686.cmake" >/dev/null
    fi
    cmake --build "$PLAKORA_BUILD" -j "$(nproc)" -- --no-print-directory
}

PLAKORA_XVFB_PID=

# Starts Xvfb on the first free display number and exports DISPLAY.
plakora_start_display() {
    local n=${PLAKORA_DISPLAY_FROM:-90}
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do
        n=$((n + 1))
    done
    # A session of its own: Ctrl+C on the command must not take the display
    # away before the programs on it have ended.
    setsid Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    PLAKORA_XVFB_PID=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && return 0
        kill -0 "$PLAKORA_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "The virtual display :$n did not start." >&2
    return 1
}

plakora_stop_display() {
    if [ -n "$PLAKORA_XVFB_PID" ]; then
        kill "$PLAKORA_XVFB_PID" 2>/dev/null || true
        wait "$PLAKORA_XVFB_PID" 2>/dev/null || true
        PLAKORA_XVFB_PID=
    fi
}

# Makes the private prefix once and keeps it while it belongs to the Wine
# that is installed now.
plakora_prepare_prefix() {
    local stamp="$WINEPREFIX/.plakora-wine" version
    version=$(wine --version)
    if [ -f "$WINEPREFIX/system.reg" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$version" ]; then
        return 0
    fi
    echo "Making the Wine prefix $WINEPREFIX (once)..."
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    wineboot --init >/dev/null 2>&1
    wineserver -w
    echo "$version" > "$stamp"
}

# A copy of the prefix that no program ever runs in, made once per prefix:
# each end-to-end test file copies it for a prefix of its own, while the unit
# tests go on using the private prefix itself.
plakora_snapshot_prefix() {
    local snapshot="$PLAKORA_BUILD/wine-prefix-e2e"
    if ! cmp -s "$WINEPREFIX/.plakora-wine" "$snapshot/.plakora-wine"; then
        wineserver -w
        rm -rf "$snapshot"
        cp -a "$WINEPREFIX" "$snapshot"
    fi
    export PLAKORA_E2E_PREFIX="$snapshot"
}

# Ends every Wine process of the prefix and waits for them, so that none is
# still talking to the display when it goes.
plakora_stop_wine() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
}
