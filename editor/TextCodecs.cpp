#include "editor/TextCodecs.h"

#include <algorithm>
#include <iterator>

namespace textcodecs {

const ByteOrderMark kByteOrderMarks[5] = {
    {Encoding::Utf8, QByteArrayView("\xEF\xBB\xBF", 3)},   {Encoding::Utf32LE, QByteArrayView("\xFF\xFE\0\0", 4)},
    {Encoding::Utf32BE, QByteArrayView("\0\0\xFE\xFF", 4)}, {Encoding::Utf16LE, QByteArrayView("\xFF\xFE", 2)},
    {Encoding::Utf16BE, QByteArrayView("\xFE\xFF", 2)},
};

QByteArrayView byteOrderMarkOf(Encoding encoding)
{
    for (const auto& bom : kByteOrderMarks) {
        if (bom.encoding == encoding)
            return bom.mark;
    }
    return {};
}

// ICU's names for the Japanese encodings, which Qt reaches by name only when built with ICU, as
// Debian's Qt is. Without ICU such a document reads as Windows-1252, which still gives it back byte
// for byte.
const char* japaneseName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::ShiftJis:
        return "Shift_JIS";
    case Encoding::EucJp:
        return "EUC-JP";
    case Encoding::Iso2022Jp:
        return "ISO-2022-JP";
    default:
        return nullptr;
    }
}

bool isUtf16Or32(Encoding encoding)
{
    return encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE || encoding == Encoding::Utf32LE
        || encoding == Encoding::Utf32BE;
}

qsizetype characterLength(Encoding encoding, QByteArrayView bytes, qsizetype at)
{
    const auto byte = static_cast<unsigned char>(bytes[at]);
    qsizetype length = 1;
    if (encoding == Encoding::ShiftJis) {
        if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC))
            length = 2;
    } else if (encoding == Encoding::EucJp) {
        if (byte == 0x8F)
            length = 3;  // JIS X 0212
        else if (byte == 0x8E || (byte >= 0xA1 && byte <= 0xFE))
            length = 2;
    }
    return std::min(length, bytes.size() - at);
}

namespace {

QStringConverter::Encoding unicodeEncoding(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf16LE:
        return QStringConverter::Utf16LE;
    case Encoding::Utf16BE:
        return QStringConverter::Utf16BE;
    case Encoding::Utf32LE:
        return QStringConverter::Utf32LE;
    case Encoding::Utf32BE:
        return QStringConverter::Utf32BE;
    default:
        return QStringConverter::Utf8;
    }
}

// Windows-1252's characters for the bytes 0x80 to 0x9F. The five bytes it leaves undefined stand for
// themselves, as in Latin-1; every other byte is its Latin-1 character.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<QByteArray> encodeWindows1252(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *out++ = static_cast<char>(u);
            continue;
        }
        const char16_t* const at = std::find(std::begin(kWindows1252), std::end(kWindows1252), u);
        if (at == std::end(kWindows1252))
            return std::nullopt;
        *out++ = static_cast<char>(0x80 + (at - std::begin(kWindows1252)));
    }
    return bytes;
}

QStringDecoder qtDecoder(Encoding encoding)
{
    // Stateless, so that a character cut short at the end of a piece counts as invalid; a byte-order
    // mark is taken off before, so that one that follows it stays in the text.
    const QStringConverter::Flags flags = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
    if (japaneseName(encoding))
        return QStringDecoder(japaneseName(encoding), flags);
    return QStringDecoder(unicodeEncoding(encoding), flags);
}

// Made in the slot itself: a QStringEncoder moved loses the ICU converter's error state.
void makeQtEncoder(std::optional<QStringEncoder>& slot, Encoding encoding)
{
    if (japaneseName(encoding))
        slot.emplace(japaneseName(encoding));
    else if (encoding != Encoding::Utf8 && encoding != Encoding::Windows1252)
        slot.emplace(unicodeEncoding(encoding));
    else
        slot.emplace();
}

// Where a piece of the bytes that starts where a character does, in the decoder's first state, ends:
// at the piece's end, or the first place after it where such a piece can start, so that each piece
// decodes on its own as it would in the whole.
qsizetype pieceEnd(Encoding encoding, QByteArrayView bytes, const platform::Piece& piece)
{
    qsizetype end = piece.to;  // a multiple of 4 on, as UTF-16 and -32 need
    if (end >= bytes.size())
        return bytes.size();
    const auto byteAt = [&bytes](qsizetype at) { return static_cast<unsigned char>(bytes[at]); };
    switch (encoding) {
    case Encoding::Utf8:
        // A byte 10xxxxxx goes on with the character before it.
        while (end < bytes.size() && (byteAt(end) & 0xC0) == 0x80)
            ++end;
        break;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        // A low surrogate ends the pair that its high one starts.
        const qsizetype high = encoding == Encoding::Utf16LE ? 1 : 0;
        if (end + 1 < bytes.size() && (byteAt(end + high) & 0xFC) == 0xDC)
            end += 2;
        break;
    }
    case Encoding::ShiftJis:
    case Encoding::EucJp:
        // A byte below 0x40 (a digit, a space, a line break) is a character of its own in both: none
        // of their characters of two or three bytes holds one. A piece without one (kanji and kana
        // alone) is walked character by character.
        for (qsizetype at = end; at > piece.from; --at) {
            if (byteAt(at - 1) < 0x40)
                return at;
        }
        for (end = piece.from; end < piece.to;)
            end += characterLength(encoding, bytes, end);
        break;
    case Encoding::Iso2022Jp: {
        // After a byte read as ASCII, where a decoder that starts anew (as a stateless one ought
        // to) reads on as the whole would: its escapes switch sets for the bytes that follow. It is
        // back in ASCII after ESC ( B, and after a line feed from a set of two bytes (ESC $ ...),
        // which ends there; the other sets last until the next escape.
        enum { Ascii, TwoBytes, Other } set = Ascii;
        for (qsizetype at = piece.from; at < bytes.size(); ++at) {
            if (byteAt(at) == 0x1B) {
                const QByteArrayView escape = bytes.sliced(at);
                set = escape.startsWith("\x1b(B") ? Ascii : escape.startsWith("\x1b$") ? TwoBytes : Other;
                if (set != Other)
                    at += escape.startsWith("\x1b$(") ? 3 : 2;  // the escape's last byte
                continue;
            }
            if (set == TwoBytes && byteAt(at) == '\n')
                set = Ascii;
            if (set == Ascii && at + 1 >= piece.to)
                return at + 1;
        }
        return bytes.size();
    }
    default:
        break;
    }
    return std::min(end, bytes.size());
}

// Where a piece of a text ends for the encoder: at the piece's end, or just after it so that it cuts
// no surrogate pair in two. ISO-2022-JP's converter carries its set from one piece to the next, and
// ends each in ASCII (see converted): its pieces end after an ASCII character, which it writes in
// ASCII or in the Roman letters of JIS X 0201, never in a set of two bytes.
qsizetype textPieceEnd(Encoding encoding, QStringView text, const platform::Piece& piece)
{
    if (encoding != Encoding::Iso2022Jp)
        return piece.to < text.size() && text[piece.to].isLowSurrogate() ? piece.to + 1 : piece.to;
    for (qsizetype at = std::max(piece.from, piece.to - 1); at < text.size(); ++at) {
        if (text[at].unicode() < 0x80)
            return at + 1;
    }
    return text.size();
}

}  // namespace

QString decodeWindows1252(QByteArrayView bytes, platform::PacedStopCheck& paced)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const platform::Piece& piece : paced.pieces(bytes.size())) {
        for (const char byte : bytes.sliced(piece.from, piece.size())) {
            const auto b = static_cast<unsigned char>(byte);
            *out++ = b >= 0x80 && b < 0xA0 ? QChar(kWindows1252[b - 0x80]) : QChar(b);
        }
    }
    return text;
}

StrictDecoder::StrictDecoder(Encoding encoding)
    : m_encoding(encoding)
    , m_decoder(qtDecoder(encoding))
{
}

QChar* StrictDecoder::appendTo(QChar* out, QByteArrayView bytes, platform::PacedStopCheck& paced)
{
    for (platform::Piece& piece : paced.pieces(bytes.size())) {
        if (failed())
            break;
        piece.to = pieceEnd(m_encoding, bytes, piece);
        out = m_decoder.appendToBuffer(out, bytes.sliced(piece.from, piece.size()));
    }
    return out;
}

std::optional<QString> decodeStrictly(Encoding encoding, QByteArrayView bytes, platform::PacedStopCheck& paced)
{
    if (encoding == Encoding::Windows1252)
        return decodeWindows1252(bytes, paced);
    StrictDecoder decoder(encoding);
    if (decoder.failed())
        return std::nullopt;
    QString text(decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
    const QChar* const end = decoder.appendTo(text.data(), bytes, paced);
    if (decoder.failed())
        return std::nullopt;
    text.truncate(end - text.constData());
    return text;
}

std::optional<QString> decodeStrictly(Encoding encoding, QByteArrayView bytes)
{
    platform::PacedStopCheck neverStops;
    return decodeStrictly(encoding, bytes, neverStops);
}

namespace {

// Every code of a Japanese encoding, each as a whole piece: ISO-2022-JP's with the escape into its
// set and the one back to ASCII.
std::vector<QByteArray> everyCode(Encoding encoding)
{
    std::vector<QByteArray> codes;
    const auto code = [](std::initializer_list<int> bytes) {
        QByteArray out;
        for (const int byte : bytes)
            out += char(byte);
        return out;
    };
    switch (encoding) {
    case Encoding::ShiftJis:
    case Encoding::EucJp:
        // Every byte and pair of bytes beyond ASCII, and EUC-JP's three bytes of JIS X 0212: the
        // decoder reads some beyond the ranges the standards give (8E E0 as "¢" in EUC-JP).
        for (int lead = 0x80; lead <= 0xFF; ++lead) {
            codes.push_back(code({lead}));
            for (int trail = 0x21; trail <= 0xFE; ++trail)
                codes.push_back(code({lead, trail}));
        }
        if (encoding == Encoding::EucJp) {
            for (int row = 0xA1; row <= 0xFE; ++row) {
                for (int cell = 0xA1; cell <= 0xFE; ++cell)
                    codes.push_back(code({0x8F, row, cell}));
            }
        }
        break;
    case Encoding::Iso2022Jp:
        for (int row = 0x21; row <= 0x7E; ++row) {
            codes.push_back("\x1b(I" + code({row}) + "\x1b(B");
            codes.push_back("\x1b(J" + code({row}) + "\x1b(B");
            for (int cell = 0x21; cell <= 0x7E; ++cell) {
                codes.push_back("\x1b$B" + code({row, cell}) + "\x1b(B");
                codes.push_back("\x1b$(D" + code({row, cell}) + "\x1b(B");
            }
        }
        break;
    default:
        break;
    }
    return codes;
}

std::vector<std::pair<char16_t, QByteArray>> findFormsOnlyRead(Encoding encoding)
{
    std::vector<std::pair<char16_t, QByteArray>> forms;
    std::optional<QStringEncoder> encoder;
    for (const QByteArray& code : everyCode(encoding)) {
        const std::optional<QString> character = decodeStrictly(encoding, code);
        if (!character || character->size() != 1)
            continue;
        if (!encoder)
            encoder.emplace(japaneseName(encoding));
        const QByteArray written = encoder->encode(*character);  // encodes only once made a QByteArray
        if (!encoder->hasError())
            continue;
        encoder.reset();  // it stays failed
        if (std::none_of(forms.begin(), forms.end(), [&](const auto& form) { return form.first == character->at(0); }))
            forms.emplace_back(character->at(0).unicode(), code);
    }
    std::sort(forms.begin(), forms.end());
    return forms;
}

}  // namespace

const std::vector<std::pair<char16_t, QByteArray>>& formsOnlyRead(Encoding encoding)
{
    // Read from the converters themselves, once, the first time a text needs them: what ICU reads
    // without a way back depends on its version.
    static const std::vector<std::pair<char16_t, QByteArray>> none;
    switch (encoding) {
    case Encoding::ShiftJis: {
        static const auto forms = findFormsOnlyRead(Encoding::ShiftJis);
        return forms;
    }
    case Encoding::EucJp: {
        static const auto forms = findFormsOnlyRead(Encoding::EucJp);
        return forms;
    }
    case Encoding::Iso2022Jp: {
        static const auto forms = findFormsOnlyRead(Encoding::Iso2022Jp);
        return forms;
    }
    default:
        return none;
    }
}

Encoder::Encoder(Encoding encoding)
    : m_encoding(encoding)
{
    makeQtEncoder(m_encoder, encoding);
}

Encoder::Encoder(Encoding encoding, platform::PacedStopCheck& paced)
    : Encoder(encoding)
{
    m_paced = &paced;
}

std::optional<QByteArray> Encoder::operator()(QStringView text)
{
    QByteArray bytes;
    const bool written = write(text, [&bytes](QStringView, QByteArray piece) {
        if (bytes.isEmpty())
            bytes = std::move(piece);
        else
            bytes += piece;
        return true;
    });
    if (!written)
        return std::nullopt;
    return bytes;
}

bool Encoder::write(QStringView text, const std::function<bool(QStringView piece, QByteArray bytes)>& take)
{
    platform::PacedStopCheck nobody;
    for (platform::Piece& piece : (m_paced ? *m_paced : nobody).pieces(text.size())) {
        piece.to = textPieceEnd(m_encoding, text, piece);
        const QStringView part = text.sliced(piece.from, piece.size());
        std::optional<QByteArray> bytes = this->piece(part);
        if (!bytes || !take(part, std::move(*bytes)))
            return false;
    }
    return true;
}

std::optional<QByteArray> Encoder::piece(QStringView text)
{
    if (m_encoding == Encoding::Utf8)
        return text.toUtf8();
    if (m_encoding == Encoding::Windows1252)
        return encodeWindows1252(text);
    if (auto bytes = converted(text))
        return bytes;
    return withFormsOnlyRead(text);
}

std::optional<QByteArray> Encoder::converted(QStringView text)
{
    if (!m_encoder->isValid())
        return std::nullopt;
    QByteArray bytes = m_encoder->encode(text);
    if (m_encoding == Encoding::Iso2022Jp) {
        // Qt leaves the converter open between pieces, so the escape back to ASCII that ends the
        // piece would never come: a NUL encoded after it brings it, and its byte goes.
        const QChar nul(0);
        bytes += m_encoder->encode(QStringView(&nul, 1));
        bytes.chop(1);
    }
    if (m_encoder->hasError()) {
        makeQtEncoder(m_encoder, m_encoding);
        return std::nullopt;
    }
    return bytes;
}

std::optional<QByteArray> Encoder::withFormsOnlyRead(QStringView text)
{
    // Each such character as it is read, the text between by the converter; every piece ends in
    // ASCII, so ISO-2022-JP's escapes fit together.
    const auto& forms = formsOnlyRead(m_encoding);
    if (forms.empty())
        return std::nullopt;
    QByteArray bytes;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const auto form = std::lower_bound(forms.begin(), forms.end(), c,
                                           [](const auto& entry, char16_t key) { return entry.first < key; });
        if (form == forms.end() || form->first != c)
            continue;
        const auto before = converted(text.sliced(start, i - start));
        if (!before)
            return std::nullopt;
        bytes += *before;
        bytes += form->second;
        start = i + 1;
    }
    if (start == 0)
        return std::nullopt;  // none of them: the converter failed on a character the encoding lacks
    const auto rest = converted(text.sliced(start));
    if (!rest)
        return std::nullopt;
    bytes += *rest;
    // ICU refuses an escape that only leads to another, as the pieces' ends back to ASCII do where
    // another set follows.
    if (m_encoding == Encoding::Iso2022Jp)
        bytes.replace("\x1b(B\x1b", "\x1b");
    return bytes;
}

}  // namespace textcodecs
