#include "audio/SoundEffectPlayer.h"

#include <utility>

CSoundEffectPlayer::CSoundEffectPlayer(Start start) : m_start(std::move(start)), m_thread([this] { Run(); }) {}

CSoundEffectPlayer::~CSoundEffectPlayer()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ending = true;
    }
    m_asked.notify_one();
    m_thread.join();
}

void CSoundEffectPlayer::Play(HINSTANCE module, const char* name)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_waiting.push_back(Request{module, name});
    }
    m_asked.notify_one();
}

void CSoundEffectPlayer::WaitUntilStarted()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_started.wait(lock, [this] { return m_waiting.empty() && !m_starting; });
}

void CSoundEffectPlayer::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_asked.wait(lock, [this] { return m_ending || !m_waiting.empty(); });
        if (m_waiting.empty())
            return;
        const Request request = m_waiting.front();
        m_waiting.pop_front();
        m_starting = true;
        lock.unlock();
        m_start(request.module, request.name);
        lock.lock();
        m_starting = false;
        m_started.notify_all();
    }
}
