#include "platform/LineBreaks.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

namespace platform {

namespace {

const QStringView kBreakTexts[kLineBreakKinds] = {u"", u"\n", u"\r", u"\r\n", u"\u2029", u"\uFDD0", u"\uFDD1"};

// The breaks that are one character of their own beyond "\n" and "\r".
constexpr auto kUnicodeBreaks = std::begin(kBreakTexts) + ParagraphSeparator;

}  // namespace

QString withLineFeeds(QString text)
{
    if (text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    // QTextDocument stores its paragraph ends as U+2029, which must never leak out.
    for (auto breakText = kUnicodeBreaks; breakText != std::end(kBreakTexts); ++breakText) {
        if (text.contains(breakText->front()))
            text.replace(breakText->front(), QLatin1Char('\n'));
    }
    return text;
}

SplitLines splitLineBreaks(QString text, PacedStopCheck& paced)
{
    SplitLines out;
    // Each piece searched for each break while it is at hand, rather than the whole text once for each.
    bool otherBreaks = false;
    for (const Piece& piece : paced.pieces(text.size())) {
        const QStringView stretch = QStringView(text).sliced(piece.from, piece.size());
        otherBreaks = stretch.contains(QLatin1Char('\r'))
            || std::any_of(kUnicodeBreaks, std::end(kBreakTexts),
                           [&stretch](QStringView breakText) { return stretch.contains(breakText.front()); });
        if (otherBreaks)
            break;
    }
    if (!otherBreaks) {
        out.text = std::move(text);  // "\n" alone, or no break at all
        return out;
    }
    QByteArray kinds;
    qsizetype counts[kLineBreakKinds] = {};
    // In place, for no break is shorter than the "\n" it becomes: a copy of a large text would be one
    // more block to let go of at once.
    QChar* const begin = text.data();
    const QChar* const end = begin + text.size();
    const QChar* p = begin;
    QChar* to = begin;
    for (const Piece& piece : paced.pieces(text.size())) {
        // A "\r\n" across the piece's end is taken whole: the next piece starts after it.
        const QChar* const pieceEnd = begin + piece.to;
        while (p < pieceEnd) {
            LineBreak kind;
            switch (p->unicode()) {
            case u'\n':
                kind = Lf;
                break;
            case u'\r':
                kind = p + 1 != end && p[1] == QLatin1Char('\n') ? CrLf : Cr;
                break;
            case QChar::ParagraphSeparator:
                kind = ParagraphSeparator;
                break;
            case 0xfdd0:
                kind = FrameStart;
                break;
            case 0xfdd1:
                kind = FrameEnd;
                break;
            default:
                *to++ = *p++;
                continue;
            }
            *to++ = QLatin1Char('\n');
            kinds += static_cast<char>(kind);
            ++counts[kind];
            p += kBreakTexts[kind].size();
        }
    }
    text.truncate(to - begin);
    out.text = std::move(text);
    // Lines the text gains end as most of the file's lines do, with one of the ordinary breaks.
    LineBreak usual = Lf;
    if (counts[CrLf] > counts[Lf] && counts[CrLf] >= counts[Cr])
        usual = CrLf;
    else if (counts[Cr] > counts[Lf] && counts[Cr] > counts[CrLf])
        usual = Cr;
    out.usualBreak = kBreakTexts[usual].toLatin1();
    if (kinds.count(static_cast<char>(usual)) != kinds.size())
        out.breaks = std::move(kinds);
    return out;
}

LineBreakForms<QString> lineBreakTexts(const QByteArray& usualBreak)
{
    LineBreakForms<QString> out;
    for (std::size_t kind = 0; kind < out.size(); ++kind)
        out[kind] = kind == UsualBreak ? QString::fromLatin1(usualBreak) : kBreakTexts[kind].toString();
    return out;
}

namespace {

// The view of a text's characters or bytes.
template <class Text>
using ViewOf = std::conditional_t<std::is_same_v<Text, QString>, QStringView, QByteArrayView>;

template <class Text>
qsizetype lineFeeds(const Text& text, PacedStopCheck& paced)
{
    qsizetype count = 0;
    for (const Piece& piece : paced.pieces(text.size()))
        count += ViewOf<Text>(text.constData() + piece.from, piece.size()).count('\n');
    return count;
}

}  // namespace

template <class Text>
std::optional<Text> withLineBreaks(Text text, const QByteArray& breaks, const LineBreakForms<Text>& forms,
                                   PacedStopCheck& paced)
{
    const auto form = [&forms](char kind) -> const std::optional<Text>& {
        const auto k = static_cast<unsigned char>(kind);
        return forms[k < forms.size() ? k : std::size_t(UsualBreak)];
    };
    const bool usualIsLineFeed = *forms[UsualBreak] == Text("\n");
    if (breaks.isEmpty() && usualIsLineFeed)
        return text;
    const qsizetype feeds = lineFeeds(text, paced);
    const bool marked = !breaks.isEmpty() && feeds == breaks.size();
    if (!marked && usualIsLineFeed)
        return text;
    // Copied a piece at a time, with each "\n" made its break on the way: a line can be the whole text.
    Text out;
    out.reserve(text.size() + 2 * feeds);
    qsizetype line = 0;
    for (const Piece& piece : paced.pieces(text.size())) {
        qsizetype from = piece.from;
        for (qsizetype at; (at = ViewOf<Text>(text.constData(), piece.to).indexOf('\n', from)) >= 0; from = at + 1) {
            const std::optional<Text>& breakForm = marked ? form(breaks[line++]) : forms[UsualBreak];
            if (!breakForm)
                return std::nullopt;
            out.append(text.constData() + from, at - from);
            out += *breakForm;
        }
        out.append(text.constData() + from, piece.to - from);
    }
    return out;
}

template std::optional<QString> withLineBreaks(QString, const QByteArray&, const LineBreakForms<QString>&,
                                               PacedStopCheck&);
template std::optional<QByteArray> withLineBreaks(QByteArray, const QByteArray&, const LineBreakForms<QByteArray>&,
                                                  PacedStopCheck&);

}  // namespace platform
