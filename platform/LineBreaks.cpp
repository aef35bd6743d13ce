#include "platform/LineBreaks.h"

#include <algorithm>
#include <iterator>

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

SplitLines splitLineBreaks(QString text, const StopCheck& stop)
{
    SplitLines out;
    // Each piece searched for each break while it is at hand, rather than the whole text once for each.
    bool otherBreaks = false;
    for (qsizetype from = 0; from < text.size() && !otherBreaks; from += kStopLookInterval) {
        stop();
        const QStringView piece = QStringView(text).sliced(from, std::min(kStopLookInterval, text.size() - from));
        otherBreaks = piece.contains(QLatin1Char('\r'))
            || std::any_of(kUnicodeBreaks, std::end(kBreakTexts),
                           [&piece](QStringView breakText) { return piece.contains(breakText.front()); });
    }
    if (!otherBreaks) {
        out.text = std::move(text);  // "\n" alone, or no break at all
        return out;
    }
    QByteArray kinds;
    qsizetype counts[kLineBreakKinds] = {};
    QString lines(text.size(), Qt::Uninitialized);
    QChar* to = lines.data();
    const QChar* const end = text.constEnd();
    for (const QChar* p = text.constBegin(); p < end;) {
        stop();
        const QChar* const pieceEnd = p + std::min<qsizetype>(kStopLookInterval, end - p);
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
    lines.truncate(to - lines.constData());
    out.text = std::move(lines);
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

template <class Text>
std::optional<Text> withLineBreaks(Text text, const QByteArray& breaks, const LineBreakForms<Text>& forms)
{
    const auto form = [&forms](char kind) -> const std::optional<Text>& {
        const auto k = static_cast<unsigned char>(kind);
        return forms[k < forms.size() ? k : std::size_t(UsualBreak)];
    };
    if (breaks.isEmpty() || text.count('\n') != breaks.size()) {
        if (*forms[UsualBreak] != Text("\n"))
            text.replace('\n', *forms[UsualBreak]);
        return text;
    }
    Text out;
    out.reserve(text.size() + 2 * breaks.size());
    qsizetype from = 0;
    for (const char kind : breaks) {
        if (!form(kind))
            return std::nullopt;
        const qsizetype at = text.indexOf('\n', from);
        out.append(text.constData() + from, at - from);
        out += *form(kind);
        from = at + 1;
    }
    out.append(text.constData() + from, text.size() - from);
    return out;
}

template std::optional<QString> withLineBreaks(QString, const QByteArray&, const LineBreakForms<QString>&);
template std::optional<QByteArray> withLineBreaks(QByteArray, const QByteArray&, const LineBreakForms<QByteArray>&);

}  // namespace platform
