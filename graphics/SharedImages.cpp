/*
 * Looks an image up by name and reads its file when none is held with the wanted colour key.
 */
#include "graphics/SharedImages.h"

std::shared_ptr<const CKeyedImage> CSharedImages::Get(const char* relativeName, DWORD colourKey)
{
    const auto found = m_images.find(relativeName);
    if (found != m_images.end() && found->second->GetColourKey() == colourKey)
        return found->second;
    std::shared_ptr<const CKeyedImage> image = CKeyedImage::Read(relativeName, colourKey);
    // Replacing a held name is allowed at the limit, since the map does not grow.
    if (image && (found != m_images.end() || m_images.size() < m_limit))
        m_images[relativeName] = image;
    return image;
}
