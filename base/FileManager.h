#pragma once

#include <functional>
#include <string>

// The program folder: the current folder at start-up, without a trailing
// backslash. Every data file name is relative to it.
extern std::string g_programFolder;
// The album folder, where the save folder, the options file and the log
// are: the program folder when it can be written, otherwise the account's
// own folder for the album (see ChooseAlbumFolder). Empty until chosen, when
// the album's names are relative to the program folder too.
extern std::string g_albumFolder;

// The name of the account's own folder for the album, in its roaming
// application-data folder.
extern const char kAlbumFolderName[];
// What the album is, in its folder: the save folder and the options file.
extern const char kSaveFolderName[];
extern const char kOptionsFileName[];

class CFileManager
{
public:
    // Decides, once at start, where the album lives: beside the program when
    // the album there can be written (the folder, and its save folder and
    // options file where they are there), as every install so far has had
    // it; otherwise "<application data>\Plakora 2", made when missing, so
    // an install that an account cannot write into (for every user, in the
    // programs folder) keeps each child's album in the child's account. When
    // neither can be written the album folder stays the program folder, and
    // its pages stay in memory. The application-data folder comes from the
    // system, asked only when the program folder cannot be written; empty
    // when it has none. The choice comes with what the log says of it, once
    // the log is in the folder chosen.
    struct AlbumFolder
    {
        std::string folder;
        std::string why;
    };
    static AlbumFolder ChooseAlbumFolder(const std::string& programFolder,
                                         const std::function<std::string()>& applicationDataFolder);
    // The account's roaming application-data folder; empty when the system
    // names none. The shell is loaded for this and for the Pictures folder
    // only: an album kept beside the program never needs it.
    static std::string RoamingApplicationData();
    // The account's Pictures folder, made when it is missing; empty when the
    // system names none.
    static std::string PicturesFolder();
    // Whether a new file can be made in the folder (and is gone again): the
    // one look at whether a folder can be written.
    static bool CanWriteIn(const std::string& folder);
    // Whether the album in the folder can be written: the folder, its save
    // folder and its options file, those two where they are there.
    static bool CanWriteAlbumIn(const std::string& folder);

    // Reads the current folder, whatever its length, into the program folder.
    static void SetProgramFolder();

    // True when the path names an existing folder, not a file.
    static bool IsDirectory(const char* path);
    // Makes every level of the folder's path that is missing, from the top
    // down; true when the whole path is a folder afterwards. The one place
    // that makes folders: the album's, its save folder when it has gone, the
    // pictures' folder, a rescue place.
    static bool MakeFolders(const std::string& path);
    // Makes the folder unless it is there already; the result is not looked
    // at: a save into a folder that could not be made fails on its own.
    static void CheckForAndCreateDirectory(const char* name);
};
