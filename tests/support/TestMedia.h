#pragma once

#include "tests/support/TestWaits.h"

#include <QString>

// Short media files made at test time with ffmpeg (the set-up installs it); none is kept in the
// repository. Each returns the file's path, or an empty string when ffmpeg could not make it.
namespace testmedia {

// A 440 Hz tone as an MP3 sound.
QString makeToneMp3(const QString& folder, int seconds = 2);
// A 320 x 240 test picture at 25 frames a second with a tone, as a QuickTime movie.
QString makeClipMov(const QString& folder, int seconds = 2);

// Both, two seconds long.
struct Files {
    QString mp3;
    QString mov;
    bool made() const { return !mp3.isEmpty() && !mov.isEmpty(); }
};
Files makeFiles(const QString& folder);

// How long a test waits for a movie to play, to show its picture or to be refused: a fraction of a
// second, a few on a busy machine. The bound only tells a player that never gets there.
constexpr int kPlaysWithinMs = testwait::kHangMs;

constexpr const char* kNeedsFfmpeg = "ffmpeg is needed to make the test media (scripts/setup.sh installs it)";

}  // namespace testmedia
