# The Wine environment every tool runs the program and the tests in: the
# project's private 32-bit prefix, no debug noise, and no .NET or HTML
# engine, which Wine would offer to download. Sourced, not run; a value
# already set wins.

export WINEPREFIX=${WINEPREFIX:-${PLAKORA_BUILD:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build}/wine-prefix}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
