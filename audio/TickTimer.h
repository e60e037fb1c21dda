#pragma once

#include <windows.h>

// The periodic timer that drives the sequencer. The program's timer is the
// system's multimedia timer (CMultimediaTimer); a test can put one in its
// place that it fires by hand, to play a whole song in a moment.
class CTickTimer
{
public:
    // Returns false when the ticks should end: the timer then stops itself,
    // from its own thread, as if Stop had been called.
    using TickFunction = bool (*)(void* context);

    virtual ~CTickTimer() = default;

    // The finest period the timer offers, in milliseconds.
    virtual UINT MinimumPeriod() = 0;
    // Calls tick(context) every period milliseconds from the timer's own
    // thread until Stop, or until a tick returns false.
    virtual void Start(UINT period, TickFunction tick, void* context) = 0;
    // Once Stop returns, no tick is running and none will come. It must not
    // be called from a tick.
    virtual void Stop() = 0;
};
