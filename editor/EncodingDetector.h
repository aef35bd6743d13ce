#pragma once

#include "editor/DocumentFile.h"
#include "platform/Stopping.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

// A document's bytes read in one encoding.
struct EncodingReading {
    DocumentFormat::Encoding encoding = DocumentFormat::Encoding::Utf8;
    bool byteOrderMark = false;
    QByteArrayView body;  // the bytes the text stands for: all of them but a byte-order mark
    QString text;
};

// Which encoding a document's bytes are in. The bytes are read in each encoding they could be in, in
// this order, each only when the bytes are valid in it:
// - UTF-8, UTF-16 or UTF-32 as a byte-order mark says (the mark is kept apart from the text);
// - ISO-2022-JP when the bytes are 7-bit with escapes and the character-set detector names it;
// - UTF-8;
// - EUC-JP or Shift_JIS when the detector names it;
// - EUC-JP or Shift_JIS when the bytes read as Japanese, judged by how common their characters are
//   in Japanese text (the detector cannot judge a few words);
// - Windows-1252, which takes any bytes (the five it leaves undefined read as in Latin-1).
// Lines of ASCII alone read the same in all of these, so the detector and the Japanese test look at
// the lines that hold the bytes telling the encodings apart, wherever they are in the document, up
// to a megabyte of them. Nothing is shared between calls: documents may be read on several threads.
class EncodingDetector {
public:
    // Offers each reading in turn until `accept` takes one; Windows-1252 is offered last, always. The
    // readings' bodies point into the bytes. Each encoding's text is decoded once. Tells `paced` of
    // its work, in the pieces it gives.
    static void offer(const QByteArray& bytes, const std::function<bool(EncodingReading&&)>& accept,
                      platform::PacedStopCheck& paced);
    static void offer(const QByteArray& bytes, const std::function<bool(EncodingReading&&)>& accept);
    // The reading offered first.
    static EncodingReading likeliest(const QByteArray& bytes);
};
