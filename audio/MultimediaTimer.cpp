#include "audio/MultimediaTimer.h"

#include "base/Guard.h"

CMultimediaTimer::~CMultimediaTimer()
{
    CMultimediaTimer::Stop();
}

UINT CMultimediaTimer::MinimumPeriod()
{
    TIMECAPS caps = {};
    if (::timeGetDevCaps(&caps, sizeof caps) != TIMERR_NOERROR || caps.wPeriodMin == 0)
        return 1;
    return caps.wPeriodMin;
}

void CMultimediaTimer::Start(UINT period, TickFunction tick, void* context)
{
    Stop();
    std::lock_guard<std::mutex> lock(m_lock);
    m_tick = tick;
    m_context = context;
    m_period = period;
    ::timeBeginPeriod(period);
    // TIME_KILL_SYNCHRONOUS: timeKillEvent waits for a callback in progress,
    // so nothing runs on the timer's thread once Stop has returned.
    m_timerId = ::timeSetEvent(period, 0, &CMultimediaTimer::OnTimer, reinterpret_cast<DWORD_PTR>(this),
                               TIME_PERIODIC | TIME_CALLBACK_FUNCTION | TIME_KILL_SYNCHRONOUS);
}

void CMultimediaTimer::Stop()
{
    UINT timerId = 0;
    UINT period = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        timerId = m_timerId;
        period = m_period;
        m_timerId = 0;
        m_period = 0;
    }
    // Outside the lock: the wait for a callback in progress must let that
    // callback take the lock if it is stopping itself.
    if (timerId != 0)
        ::timeKillEvent(timerId);
    if (period != 0)
        ::timeEndPeriod(period);
}

void CALLBACK CMultimediaTimer::OnTimer(UINT timerId, UINT /*message*/, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    CMultimediaTimer* timer = reinterpret_cast<CMultimediaTimer*>(user);
    GuardedCall("CMultimediaTimer::OnTimer", false, [timer, timerId] { return timer->OnTick(timerId); });
}

bool CMultimediaTimer::OnTick(UINT timerId)
{
    if (m_tick(m_context))
        return true;
    UINT period = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // A stop from the main thread may have come first.
        if (m_timerId != timerId)
            return false;
        m_timerId = 0;
        period = m_period;
        m_period = 0;
    }
    // From the timer's own thread the kill does not wait for this callback.
    ::timeKillEvent(timerId);
    if (period != 0)
        ::timeEndPeriod(period);
    return false;
}
