#pragma once

#include "files/KeptFiles.h"

#include <memory>
#include <string>
#include <vector>

// Checks, before the main window accepts its creation, that every data file
// the program will need is there, and names the first one that is not:
// better a clear message at once than a page that fails later.

class CFileCheckBase
{
public:
    enum State { kNotProbed = 0, kMissing = 1, kPresent = 2 };

    // With a table to keep them in, the files opened stay open there for
    // their readers; without, each is closed at once.
    explicit CFileCheckBase(const std::string& folder, CKeptFiles* keep = nullptr) : m_folder(folder), m_pKeep(keep)
    {
    }
    virtual ~CFileCheckBase() = default;
    virtual bool IsPresent() const = 0;
    virtual const char* GetPathText() const { return m_path.c_str(); }
    virtual const std::string& GetPath() const { return m_path; }

protected:
    // Makes the folder followed by the name the current path and looks
    // whether a file of that path can be opened for reading.
    bool Probe(const char* relativeName);

    std::string m_folder;
    std::string m_path;
    State m_state = kNotProbed;
    CKeptFiles* m_pKeep;
};

// A list of relative names, probed in order up to the first missing one.
class CFileListCheck : public CFileCheckBase
{
public:
    CFileListCheck(const std::string& folder, const char* const* names, int count, CKeptFiles* keep = nullptr);
    bool IsPresent() const override { return m_state == kPresent; }
};

class CSingleFileCheck : public CFileCheckBase
{
public:
    CSingleFileCheck(const std::string& folder, const char* name, CKeptFiles* keep = nullptr);
    bool IsPresent() const override { return m_state == kPresent; }
};

class CCheckFile
{
public:
    // The files found are kept open in keep when one is given.
    explicit CCheckFile(const std::string& folder, CKeptFiles* keep = nullptr);
    virtual ~CCheckFile() = default;

    bool IsMissing() const { return m_missing != 0; }
    // The full path of the first missing file; empty when none is missing.
    const std::string& GetMissingPath() const { return m_missingPath; }

    void CheckMissingFiles(const std::string& folder, CKeptFiles* keep = nullptr);
    // Every file the check looks for, relative to the program folder, in
    // the order it looks.
    static std::vector<std::string> RequiredNames();

private:
    int m_missing = 0;
    std::string m_missingPath;
};

// The check of one program folder run on a thread of its own from the start
// of the program, while the window is made, so that opening the files costs
// the start-up only what is left of it when its outcome is first needed.
// The files it opens are handed, still open, to the readers (g_keptFiles):
// the check then costs hardly more than the reading did alone.
class CStartUpCheck
{
public:
    CStartUpCheck() = default;
    ~CStartUpCheck();
    CStartUpCheck(const CStartUpCheck&) = delete;
    CStartUpCheck& operator=(const CStartUpCheck&) = delete;

    // Begins checking the folder; once only.
    void Start(const std::string& folder);
    // The outcome for this folder, once the check is over: waits for the
    // one started if it was for this folder, else checks here and now.
    const CCheckFile& Wait(const std::string& folder);
    // How long the last Wait blocked, in milliseconds.
    double GetWaitedMs() const { return m_waitedMs; }

private:
    static unsigned long __stdcall Run(void* self);

    std::string m_folder;
    void* m_thread = nullptr;
    std::unique_ptr<CCheckFile> m_result;
    CKeptFiles m_opened;
    double m_waitedMs = 0.0;
};

// The program's own, started in WinMain and awaited when the window is created.
extern CStartUpCheck g_startUpCheck;
