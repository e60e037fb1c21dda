#pragma once

#include "files/Archive.h"
#include "support/OptionsFile.h"

#include <string>

// The options file's full path, set when the options are loaded.
extern std::string g_optionsPath;

// Reads and writes the options file, which remembers which hints have been
// shown. It holds no data itself: any instance can save the flags.
class CInitialization : public CSerializable
{
public:
    static const int kVersion = kOptionsVersion;

    // Sets all four hints, then reads the options file in the folder.
    explicit CInitialization(const std::string& folder);
    // Neither resets nor reads: for saving the flags after a hint.
    CInitialization() = default;
    virtual ~CInitialization() = default;

    void Serialize(COutArchive& archive) override;
    void DeSerialize(CInArchive& archive) override;

    // Neither fails outwards: a file that cannot be read is written afresh,
    // one that cannot be written is left as it is.
    virtual void SaveOptions();
    virtual void LoadOptions();
};
