#pragma once
// The look of one mark on its own, for showing it on the move over the
// picture without it: the pixels where the picture with the mark differs
// from the picture without it, cut out of the picture with the mark.
#include <windows.h>

#include "capture/image.h"

namespace fw {

// A picture of box (cut to the pictures; an empty box gives nothing) with
// the differing pixels opaque and every other pixel fully transparent,
// premultiplied: ready for AlphaBlend at the mark's moving place. with and
// without have the same size. Throws a pixel-budget error or bad_alloc.
ImagePtr MarkSprite(const Image& with, const Image& without, const RECT& box);

}  // namespace fw
