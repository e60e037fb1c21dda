#include "audio/MultimediaTimer.h"

CMultimediaTimer::~CMultimediaTimer()
{
    Stop();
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
    if (m_timerId != 0) {
        ::timeKillEvent(m_timerId);
        m_timerId = 0;
    }
    if (m_period != 0) {
        ::timeEndPeriod(m_period);
        m_period = 0;
    }
}

void CALLBACK CMultimediaTimer::OnTimer(UINT /*timerId*/, UINT /*message*/, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    const CMultimediaTimer* timer = reinterpret_cast<const CMultimediaTimer*>(user);
    timer->m_tick(timer->m_context);
}
