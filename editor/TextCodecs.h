#pragma once

#include "editor/DocumentFile.h"
#include "platform/Stopping.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <functional>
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

// Windows-1252; the five bytes it leaves undefined stand for themselves, as in Latin-1. Tells `paced`
// of its work, as every step given one does.
QString decodeWindows1252(QByteArrayView bytes, platform::PacedStopCheck& paced);

// Decodes bytes in one of the Unicode or Japanese encodings, piece by piece, each piece on its own:
// a piece must hold whole characters. Once a piece held bytes that are not valid in the encoding,
// the decoder has failed.
class StrictDecoder {
public:
    explicit StrictDecoder(Encoding encoding);

    // Decodes into a buffer, which must have room for requiredSpace(bytes.size()) characters; gives
    // the end of what it wrote. The bytes are decoded in the pieces `paced` gives, each cut where a
    // character starts and the decoder is in its first state, and no further once one has failed.
    QChar* appendTo(QChar* out, QByteArrayView bytes, platform::PacedStopCheck& paced);
    qsizetype requiredSpace(qsizetype bytes) const { return m_decoder.requiredSpace(bytes); }
    bool failed() const { return !m_decoder.isValid() || m_decoder.hasError(); }

private:
    Encoding m_encoding;
    QStringDecoder m_decoder;  // made in place: moving it would lose the ICU converter's error state
};

// The text the bytes stand for in the encoding; nothing when they are not valid in it. Decoded in
// pieces, as StrictDecoder does.
std::optional<QString> decodeStrictly(Encoding encoding, QByteArrayView bytes, platform::PacedStopCheck& paced);
std::optional<QString> decodeStrictly(Encoding encoding, QByteArrayView bytes);

// Writes text in one encoding; nothing for a text with a character the encoding cannot write. A
// character the encoding's decoder reads is always written, in the bytes it is read from where the
// converter has no way back (see formsOnlyRead). A failed text leaves the next one unharmed. A text
// is written in pieces, each cut where what the converter carries from one piece to the next
// changes no byte, so that they make the bytes the whole would; given a PacedStopCheck, it tells it
// of each.
class Encoder {
public:
    explicit Encoder(Encoding encoding);
    Encoder(Encoding encoding, platform::PacedStopCheck& paced);

    std::optional<QByteArray> operator()(QStringView text);
    // Writes the text piece by piece, giving each piece and its bytes to `take` until it returns
    // false; false when `take` did, or when a piece could not be written.
    bool write(QStringView text, const std::function<bool(QStringView piece, QByteArray bytes)>& take);

private:
    // The piece as the converter writes it, or as formsOnlyRead does where it cannot.
    std::optional<QByteArray> piece(QStringView text);
    // The piece as the converter writes it; nothing when it cannot.
    std::optional<QByteArray> converted(QStringView text);
    std::optional<QByteArray> withFormsOnlyRead(QStringView text);

    Encoding m_encoding;
    platform::PacedStopCheck* m_paced = nullptr;  // none: nobody to tell
    // Made anew after an error, which Qt's converter keeps reporting for every piece after it.
    std::optional<QStringEncoder> m_encoder;
};

// The characters the Japanese decoders read that their encoders cannot write, each with the bytes
// it is read from: ICU's EUC-JP reads 8F A2 C3 (JIS X 0212) as "¦" and 8E E0 to 8E E2 as "¢", "£"
// and "¬", its ISO-2022-JP IBM's extension rows and half-width katakana; empty for the others.
const std::vector<std::pair<char16_t, QByteArray>>& formsOnlyRead(Encoding encoding);

}  // namespace textcodecs
