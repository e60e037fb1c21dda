# A PulseAudio server with a null sink whose monitor the tests record, so
# the program's sounds can be heard by a test. Sourced by tools/test.

plakora_start_sound() {
    command -v pulseaudio >/dev/null 2>&1 || return 0
    export XDG_RUNTIME_DIR=${PLAKORA_PULSE_DIR:-$PLAKORA_BUILD/pulse}
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
    if pactl info >/dev/null 2>&1; then
        return 0
    fi
    # Root runs it as a per-user daemon all the same; it says so and works.
    pulseaudio --daemonize=yes --exit-idle-time=-1 -n \
        --load="module-null-sink sink_name=capture" \
        --load=module-native-protocol-unix >/dev/null 2>&1 || true
    local i
    for i in $(seq 50); do
        pactl info >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "The sound server did not start; the sound checks will be skipped." >&2
}

plakora_stop_sound() {
    [ -n "${PULSE_SERVER:-}" ] || return 0
    pulseaudio --kill >/dev/null 2>&1 || true
}
