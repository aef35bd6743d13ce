#pragma once

#include "platform/Picture.h"

// The cat's picture, "catmac.JPG" in the resources folder. It is read at the first call that finds
// it and kept for the rest of the run; while it cannot be had (no resources folder, a missing or
// unreadable file) the result is null and the next call tries again.
platform::PicturePtr catmac();

// Empties the cache, so that a test can watch the picture being read.
void forgetCatPictureForTesting();
