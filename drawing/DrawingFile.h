#pragma once

#include <QString>

namespace platform {
class Picture;
}

// Writes the picture to the file in the given image format ("BMP", "JPEG"), whatever the file's name
// says. The bytes go to a file beside the target, which replaces the target only once all of them
// are written, so a failed save leaves an older file of that name as it was. Returns why the save
// failed, or an empty text.
QString savePictureFile(const platform::Picture& picture, const QString& path, const char* format);
