#include "files/WholeFile.h"

namespace {

// Larger than any file of ours could be: such a file is not one of ours,
// and is not taken into memory.
const LONGLONG kLargestFile = 64LL * 1024 * 1024;

bool IsMissingError(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
           error == ERROR_BAD_PATHNAME;
}

CWholeFile::Content Failed(DWORD error)
{
    CWholeFile::Content content;
    content.error = error;
    content.outcome = IsMissingError(error) ? CWholeFile::kMissing : CWholeFile::kNotNow;
    return content;
}

}  // namespace

CWholeFile::Content CWholeFile::Read(const std::string& fullPath)
{
    const DWORD attributes = ::GetFileAttributesA(fullPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Failed(::GetLastError());
    Content content;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        content.outcome = kNotAFile;
        return content;
    }
    // Shared every way: a reader of ours must never be what stops another.
    HANDLE file = ::CreateFileA(fullPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Failed(::GetLastError());
    LARGE_INTEGER size = {};
    if (!::GetFileSizeEx(file, &size)) {
        content = Failed(::GetLastError());
    } else if (::GetFileType(file) != FILE_TYPE_DISK || size.QuadPart > kLargestFile) {
        content.outcome = kNotAFile;
    } else {
        content.bytes.resize(static_cast<size_t>(size.QuadPart));
        size_t done = 0;
        while (done < content.bytes.size()) {
            DWORD read = 0;
            if (!::ReadFile(file, content.bytes.data() + done, static_cast<DWORD>(content.bytes.size() - done), &read,
                            nullptr)) {
                content = Failed(::GetLastError());
                // Whatever the error, something is there: not missing.
                content.outcome = kNotNow;
                break;
            }
            // Cut short under us: what was there is the file.
            if (read == 0) {
                content.bytes.resize(done);
                break;
            }
            done += read;
        }
        if (content.outcome != kNotNow)
            content.outcome = kRead;
    }
    ::CloseHandle(file);
    return content;
}
