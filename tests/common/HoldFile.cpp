// Holds a file for a while as another program on a family's computer does
// (a virus scanner, a backup or sync tool), for the tests:
//
//     hold_file PATH MILLISECONDS [READY]
//
// The file is opened with no sharing at all, so that no one else can open
// it until the time is up. READY, when given, is a file made once the hold
// has begun. Exits 0 when the hold ended, 1 when it could not begin.
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    HANDLE file = ::CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    if (argc > 3) {
        HANDLE ready = ::CreateFileA(argv[3], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (ready != INVALID_HANDLE_VALUE)
            ::CloseHandle(ready);
    }
    ::Sleep(static_cast<DWORD>(std::atoi(argv[2])));
    ::CloseHandle(file);
    return 0;
}
