# Runs a command as root: directly when we are root, through sudo when not.
# Sourced, not run.

plakora_as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}
