#pragma once

#include <QImage>

class QVideoFrame;

namespace media {

// The picture of a video frame as a 32-bit image, or a null image when the frame holds none.
// Frames come from the decoder in its own layout, mostly planar YUV; they are converted here on the
// processor, because Qt's own conversion (QVideoFrame::toImage) makes a GL context for the job
// whenever the windowing system offers one.
QImage videoFrameImage(const QVideoFrame& frame);

}  // namespace media
