#pragma once

#include "graphics/KeyedImage.h"

#include <map>
#include <memory>
#include <string>

// The sprite images read so far, by file name: each file is read once and
// its image shared, read-only, by every sprite loaded from it afterwards.
// At most `limit` images are kept; past that, and for a file that cannot be
// read, every load reads the file again.
class CSharedImages
{
public:
    explicit CSharedImages(size_t limit) : m_limit(limit) {}
    CSharedImages(const CSharedImages&) = delete;
    CSharedImages& operator=(const CSharedImages&) = delete;
    ~CSharedImages() = default;

    // None, logged as CKeyedImage::Read does, when the file cannot be read.
    std::shared_ptr<const CKeyedImage> Get(const char* relativeName, DWORD colourKey);
    size_t Count() const { return m_images.size(); }

private:
    size_t m_limit;
    std::map<std::string, std::shared_ptr<const CKeyedImage>> m_images;
};
