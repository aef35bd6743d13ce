/*
 * Makes media files for tests by running ffmpeg on sources generated by lavfi. runFfmpeg is the
 * only route to ffmpeg. It treats a hang, a crash, a nonzero exit or an empty output file as
 * failure and then returns an empty path. makeFiles writes both files into one folder at their
 * default lengths, and either path may come back empty.
 */
#include "tests/support/TestMedia.h"

#include "tests/support/TestWaits.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace testmedia {

namespace {

QString runFfmpeg(const QString& output, const QStringList& arguments)
{
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error")} + arguments
                     + QStringList{output});
    if (!ffmpeg.waitForFinished(testwait::kHangMs) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        return {};
    // A zero-length file counts as failure even after a clean exit.
    return QFileInfo(output).size() > 0 ? output : QString();
}

}  // namespace

QString makeToneMp3(const QString& folder, int seconds)
{
    return runFfmpeg(QDir(folder).filePath(QStringLiteral("tone.mp3")),
                     {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("sine=frequency=440:duration=%1").arg(seconds), QStringLiteral("-c:a"),
                      QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("128k")});
}

QString makeClipMov(const QString& folder, int seconds)
{
    // Uses two lavfi inputs, a test picture and a 660 Hz tone, encoded as H.264 in yuv420p and as
    // AAC. -shortest ends the movie with the shorter stream.
    return runFfmpeg(QDir(folder).filePath(QStringLiteral("clip.mov")),
                     {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc=duration=%1:size=320x240:rate=25").arg(seconds), QStringLiteral("-f"),
                      QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("sine=frequency=660:duration=%1").arg(seconds), QStringLiteral("-c:v"),
                      QStringLiteral("libx264"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                      QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-shortest")});
}

Files makeFiles(const QString& folder)
{
    // Uses the default length of two seconds for each file.
    return Files{makeToneMp3(folder), makeClipMov(folder)};
}

}  // namespace testmedia
