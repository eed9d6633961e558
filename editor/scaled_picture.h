#pragma once
// The editor's picture at the size it is shown: stretching a large capture
// with halftone filtering costs far more than a pointer move may take, so
// the stretched copy is kept and made again only when the picture or its
// on-screen size changes. What appears is the same as stretching every time.
#include <windows.h>

#include <memory>

#include "capture/dib_surface.h"
#include "capture/image.h"

namespace fw {

class ScaledPicture {
public:
    // Shows image stretched into rect of dc.
    void Draw(HDC dc, const ImagePtr& image, const RECT& rect);
    void Reset();

private:
    std::weak_ptr<const Image> source_;  // never keeps a replaced picture alive
    DibSurface surface_;
};

// Halftone stretch of the whole image into rect of dc.
void StretchImage(HDC dc, const Image& image, const RECT& rect);

}  // namespace fw
