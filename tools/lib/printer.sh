# A real printer for the printing tests: the CUPS-PDF printer "PDF" as the
# default, so Wine's print dialog finds it and every job lands as a PDF in
# the submitting user's ~/PDF (cups-pdf's "Out ${HOME}/PDF"). Sourced, not
# run; needs root, as the tests have here and in CI.

# shellcheck source=tools/lib/as-root.sh
source "$(dirname "${BASH_SOURCE[0]}")/as-root.sh"

plakora_printer_ready() {
    lpstat -r 2>/dev/null | grep -q "is running" &&
        lpstat -d 2>/dev/null | grep -q "system default destination: PDF$" &&
        lpstat -p PDF 2>/dev/null | grep -q "enabled"
}

# Starts cupsd and adds the printer only when either is missing, so a second
# call costs nothing. Without CUPS installed it says so and leaves printing out.
plakora_start_printer() {
    if ! command -v cupsd >/dev/null 2>&1 || ! command -v lpadmin >/dev/null 2>&1; then
        echo "CUPS is not installed; the printing tests will find no printer." >&2
        return 0
    fi
    plakora_printer_ready && return 0
    if ! lpstat -r 2>/dev/null | grep -q "is running"; then
        plakora_as_root /usr/sbin/cupsd
        local i
        for i in $(seq 50); do
            lpstat -r 2>/dev/null | grep -q "is running" && break
            sleep 0.1
        done
    fi
    if ! lpstat -p PDF >/dev/null 2>&1; then
        plakora_as_root lpadmin -p PDF -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd -E
    fi
    plakora_as_root cupsenable PDF 2>/dev/null || true
    plakora_as_root cupsaccept PDF 2>/dev/null || true
    plakora_as_root lpadmin -d PDF
    if ! plakora_printer_ready; then
        echo "The PDF printer could not be set up." >&2
        return 1
    fi
}
