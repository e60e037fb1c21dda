#pragma once

#include <string>
#include <vector>

// Where the pages that could not be saved in the album go when the program
// ends (at quit or at the end of the session) with their saves still
// failing: a full disk, a roaming profile over its quota, a folder made
// read-only. The album's own folder is the one that failed, so the places
// lie elsewhere in the account: its local application data first, which
// is the account's own, does not roam (so no profile quota stops it) and
// is not cleaned away as the temporary folder may be; then the temporary
// folder, which an account can always write. Each album (a program
// folder, or the account's roaming folder) has a folder of its own there,
// named by a hash of the album's path, so two installs never take each
// other's pages back.
class CPageRescue
{
public:
    // The rescue folders of the album in that folder, most wanted first;
    // they are made when a page is written there.
    static std::vector<std::string> Places(const std::string& albumFolder);
    // The page file's name ("\save2\page01.sav") in the place.
    static std::string PathIn(const std::string& place, const char* pageFileName);
    // Whether the rescued file was written after the page file, or the page
    // file is missing.
    static bool IsNewer(const std::string& rescued, const std::string& pageFile);
};
