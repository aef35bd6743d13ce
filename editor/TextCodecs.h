#pragma once

#include "editor/DocumentFile.h"
#include "platform/Stopping.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>
#include <utility>
#include <vector>

// The encodings documents are read and written in, each decoded strictly and encoded piece by piece.
namespace textcodecs {

using Encoding = DocumentFormat::Encoding;

struct ByteOrderMark {
    Encoding encoding;
    QByteArrayView mark;
};
// Every byte-order mark, UTF-32's before UTF-16's: "FF FE 00 00" starts with "FF FE".
extern const ByteOrderMark kByteOrderMarks[5];

QByteArrayView byteOrderMarkOf(Encoding encoding);
// The Japanese encodings' names (Shift_JIS, EUC-JP, ISO-2022-JP); null for the other encodings.
const char* japaneseName(Encoding encoding);
bool isUtf16Or32(Encoding encoding);

// The number of bytes of the character that starts at `at` in Shift_JIS or EUC-JP, told by its first
// byte alone (these two encodings keep no state): 1 for ASCII and for a byte that starts nothing.
// Never beyond the end of the bytes.
qsizetype characterLength(Encoding encoding, QByteArrayView bytes, qsizetype at);

// Windows-1252; the five bytes it leaves undefined stand for themselves, as in Latin-1.
QString decodeWindows1252(QByteArrayView bytes, const platform::StopCheck& stop = {});

// Decodes bytes in one of the Unicode or Japanese encodings, piece by piece, each piece on its own:
// a piece must hold whole characters. Once a piece held bytes that are not valid in the encoding,
// the decoder has failed.
class StrictDecoder {
public:
    explicit StrictDecoder(Encoding encoding);

    // Decodes into a buffer, which must have room for requiredSpace(bytes.size()) characters; gives
    // the end of what it wrote. Long bytes are decoded platform::kStopLookInterval at a time (cut
    // where a character starts), looking at `stop` before each, and no further once one has failed.
    QChar* appendTo(QChar* out, QByteArrayView bytes, const platform::StopCheck& stop = {});
    qsizetype requiredSpace(qsizetype bytes) const { return m_decoder.requiredSpace(bytes); }
    bool failed() const { return !m_decoder.isValid() || m_decoder.hasError(); }

private:
    Encoding m_encoding;
    QStringDecoder m_decoder;  // made in place: moving it would lose the ICU converter's error state
};

// The text the bytes stand for in the encoding; nothing when they are not valid in it. Looks at
// `stop` between pieces, as StrictDecoder does.
std::optional<QString> decodeStrictly(Encoding encoding, QByteArrayView bytes, const platform::StopCheck& stop = {});

// Writes text in one encoding, piece by piece; nothing for a piece with a character the encoding
// cannot write. A character the encoding's decoder reads is always written, in the bytes it is read
// from where the converter has no way back (see formsOnlyRead). A failed piece leaves the next one
// unharmed.
class Encoder {
public:
    explicit Encoder(Encoding encoding);

    std::optional<QByteArray> operator()(QStringView text);

private:
    // The piece as the converter writes it; nothing when it cannot.
    std::optional<QByteArray> converted(QStringView text);
    std::optional<QByteArray> withFormsOnlyRead(QStringView text);

    Encoding m_encoding;
    // Made anew after an error, which Qt's converter keeps reporting for every piece after it.
    std::optional<QStringEncoder> m_encoder;
};

// The characters the Japanese decoders read that their encoders cannot write, each with the bytes
// it is read from: ICU's EUC-JP reads 8F A2 C3 (JIS X 0212) as "¦" and 8E E0 to 8E E2 as "¢", "£"
// and "¬", its ISO-2022-JP IBM's extension rows and half-width katakana; empty for the others.
const std::vector<std::pair<char16_t, QByteArray>>& formsOnlyRead(Encoding encoding);

}  // namespace textcodecs
