/*
 * A mutex-guarded map from path to open handle. A handle belongs to the map until Take or MoveInto
 * passes it on, or until the map closes it. Paths are compared as plain strings, so another
 * spelling or letter case of the same path finds nothing.
 */
#include "files/KeptFiles.h"

#include <utility>

CKeptFiles g_keptFiles;

CKeptFiles::~CKeptFiles()
{
    CloseAll();
}

void CKeptFiles::Keep(const std::string& path, HANDLE handle)
{
    if (handle == INVALID_HANDLE_VALUE)
        return;
    HANDLE previous = INVALID_HANDLE_VALUE;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        // emplace leaves an existing entry as it was and returns it, so the exchange can store the
        // new handle and bring out the old one, closed after the lock is released.
        const auto kept = m_handles.emplace(path, handle);
        if (!kept.second)
            previous = std::exchange(kept.first->second, handle);
    }
    if (previous != INVALID_HANDLE_VALUE)
        ::CloseHandle(previous);
}

HANDLE CKeptFiles::Take(const std::string& path)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    const auto found = m_handles.find(path);
    if (found == m_handles.end())
        return INVALID_HANDLE_VALUE;
    const HANDLE handle = found->second;
    m_handles.erase(found);
    return handle;
}

void CKeptFiles::MoveInto(CKeptFiles& other)
{
    if (&other == this)
        return;
    // The two locks are never held together, so two tables moved into each other at once cannot
    // deadlock.
    std::unordered_map<std::string, HANDLE> handles;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        handles.swap(m_handles);
    }
    {
        const std::lock_guard<std::mutex> lock(other.m_lock);
        // Otherwise Keep merges entry by entry, and a moved handle replaces one held for the same
        // path.
        if (other.m_handles.empty()) {
            other.m_handles.swap(handles);
            return;
        }
    }
    for (const auto& entry : handles)
        other.Keep(entry.first, entry.second);
}

void CKeptFiles::CloseAll()
{
    std::unordered_map<std::string, HANDLE> handles;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        handles.swap(m_handles);
    }
    for (const auto& entry : handles)
        ::CloseHandle(entry.second);
}

size_t CKeptFiles::Count() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_handles.size();
}
