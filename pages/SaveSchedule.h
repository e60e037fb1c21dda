#pragma once

#include <cstdint>

// When the page is saved between its save moments: about two seconds after
// a change, so that a crash, a power cut or the program being ended costs a
// child at most the last few seconds. A change while a save is already
// waiting does not put it off, so a child who keeps working is saved every
// two seconds; since only a change after a save asks for the next, two
// saves are always two seconds apart or more. A save that fails is tried
// again 2, 4 and 8 s later, then every 10 s, for as long as it fails; any
// save that succeeds (the schedule's, or one at a page turn) starts the
// count again. Times are the system's milliseconds, which wrap.
class CSaveSchedule
{
public:
    static constexpr uint32_t kDelayMs = 2000;
    static constexpr uint32_t kNothingWaits = 0xFFFFFFFFu;

    // Told at each idle step the document's change count and the count its
    // page was last known to be on disk at (written, or found unchanged);
    // both start at 0. A write at a save moment (a page turn, a print)
    // takes with it what was waiting, so a change after it waits its own
    // two seconds.
    void Note(uint32_t changes, uint32_t saved, uint32_t now);
    bool IsDue(uint32_t now) const;
    // How long until a save is due; kNothingWaits when none waits.
    uint32_t WaitMs(uint32_t now) const;
    // The save was made, or found nothing to write.
    void Saved();
    // The save failed: it is due again after the next pause of the retries.
    void Failed(uint32_t now);
    // The pause after the given failure in a row (1, 2, ...).
    static uint32_t RetryPauseMs(uint32_t failures);

private:
    uint32_t m_failures = 0;
    uint32_t m_changes = 0;
    uint32_t m_saved = 0;
    bool m_bWaiting = false;
    uint32_t m_due = 0;
};
