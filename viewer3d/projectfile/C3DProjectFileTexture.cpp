// The one call of the project file that needs the rendering engine.
#include "viewer3d/projectfile/C3DProjectFile.h"

#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreImage.h>
#include <OGRE/OgreTexture.h>

#include <cstring>
#include <vector>

// Copies the texture's pixels into main memory, then encodes them to the file; a failure reaches
// the caller only through the error text.
void C3DProjectFile::SaveTextureImage(const std::string& path, const std::shared_ptr<Ogre::Texture>& texture)
{
    if (path.empty() || !texture || !texture->isLoaded())
        return;
    const Ogre::uint32 width = texture->getWidth();
    const Ogre::uint32 height = texture->getHeight();
    if (width == 0 || height == 0)
        return;
    // The cast widens the product before it can wrap at 32 bits. The image only borrows this
    // memory, so the vector must outlive it.
    std::vector<Ogre::uchar> pixels(static_cast<std::size_t>(width) * height * 4, 0);
    Ogre::Image image;
    image.loadDynamicImage(pixels.data(), width, height, 1, Ogre::PF_A8R8G8B8);
    try {
        texture->getBuffer()->blitToMemory(image.getPixelBox());
        image.save(path);
    } catch (const Ogre::Exception& e) {
        SetErrorText(e.getFullDescription());
    }
}
