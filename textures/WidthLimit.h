// Limiting an image's width, the height scaled in proportion.
#pragma once

namespace Ogre {
class Image;
}

// Resizes the image bilinearly to maxWidth when it is wider; an image at most
// that wide keeps its size, however tall. Answers false, leaving the image
// as it is, when no such size exists: a maximum width of 0, or a scaled
// width or height outside 1..65535 (the engine resizes to 16-bit sizes and
// crashes on a size of 0). Engine exceptions while resizing pass.
bool LimitWidth(Ogre::Image& image, unsigned int maxWidth);
