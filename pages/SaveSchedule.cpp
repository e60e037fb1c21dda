/*
 * Decides when a changed page is due for saving; it only keeps the times, and the saving is the
 * caller's. Note arms the wait from two counters, WaitMs and IsDue read it, and Saved or Failed
 * takes in the outcome.
 */
#include "pages/SaveSchedule.h"

namespace {

// Milliseconds from now until the time, none when it has come; right across
// the counter's wrap.
uint32_t Until(uint32_t time, uint32_t now)
{
    // The unsigned difference wraps with the clock: at 0xFFFFFF00 a due time of 0x000006D0 is
    // still 2000 ms away. A negative result means the time has passed, as long as the two lie less
    // than 2^31 ms apart.
    const int32_t left = static_cast<int32_t>(time - now);
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

}  // namespace

void CSaveSchedule::Note(uint32_t changes, uint32_t saved, uint32_t now)
{
    // Both tests need the counts of the previous call, so they come before the fields are
    // overwritten.
    const bool written = saved != m_saved;
    const bool changed = changes != m_changes;
    m_changes = changes;
    m_saved = saved;
    if (written)
        m_failures = 0;
    if (changes == saved || written)
        m_bWaiting = false;
    if (changes != saved && (written || changed) && !m_bWaiting) {
        m_bWaiting = true;
        m_due = now + kDelayMs;
    }
}

uint32_t CSaveSchedule::WaitMs(uint32_t now) const
{
    if (!m_bWaiting)
        return kNothingWaits;
    return Until(m_due, now);
}

bool CSaveSchedule::IsDue(uint32_t now) const
{
    return m_bWaiting && WaitMs(now) == 0;
}

void CSaveSchedule::Saved()
{
    m_bWaiting = false;
    m_failures = 0;
}

void CSaveSchedule::Failed(uint32_t now)
{
    ++m_failures;
    m_bWaiting = true;
    m_due = now + RetryPauseMs(m_failures);
}

uint32_t CSaveSchedule::RetryPauseMs(uint32_t failures)
{
    static const uint32_t kPauses[] = {2000, 4000, 8000};
    static const uint32_t kLongestPause = 10000;
    return failures >= 1 && failures <= 3 ? kPauses[failures - 1] : kLongestPause;
}
