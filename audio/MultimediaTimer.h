#pragma once

#include "audio/TickTimer.h"

#include <mmsystem.h>

#include <mutex>

// The system's periodic multimedia timer, with the system timer resolution
// raised to its period while it runs.
class CMultimediaTimer : public CTickTimer
{
public:
    CMultimediaTimer() = default;
    ~CMultimediaTimer() override;
    CMultimediaTimer(const CMultimediaTimer&) = delete;
    CMultimediaTimer& operator=(const CMultimediaTimer&) = delete;

    UINT MinimumPeriod() override;
    void Start(UINT period, TickFunction tick, void* context) override;
    void Stop() override;

private:
    static void CALLBACK OnTimer(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR);
    // The callback's body: false once the timer has ended.
    bool OnTick(UINT timerId);
    // Guards the event and the period: a stop from the main thread and one
    // from a tick end them once.
    std::mutex m_lock;

    UINT m_period = 0;          // non-zero while the period is begun
    UINT m_timerId = 0;
    TickFunction m_tick = nullptr;
    void* m_context = nullptr;
};
