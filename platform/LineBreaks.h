#pragma once

#include "platform/Stopping.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace platform {

// The line breaks a text can hold, as the text area's break marks number them. UsualBreak marks a
// line the text gained, which ends with its document's usual break. The text area breaks lines at
// the last three as well (U+2029, and the two characters its documents use to mark frames), so a
// document keeps them as breaks to be written back.
enum LineBreak : char { UsualBreak, Lf, Cr, CrLf, ParagraphSeparator, FrameStart, FrameEnd };
inline constexpr std::size_t kLineBreakKinds = 7;

// The text with every line break as "\n": the text area's documents start a new paragraph at each,
// so its plain text holds "\n" in their place.
QString withLineFeeds(QString text);

// A text with every break as "\n", and what each break was.
struct SplitLines {
    QString text;
    QByteArray usualBreak = "\n";  // the one most lines end with, among "\n", "\r\n" and "\r"
    QByteArray breaks;  // the LineBreak of each "\n" of the text, when they are not all the usual one
};
// Tells `paced` of its work (see platform/Stopping.h).
SplitLines splitLineBreaks(QString text, PacedStopCheck& paced);

// Each kind of break as a text or the bytes of an encoding hold it; none for a kind that cannot be
// written there.
template <class Text>
using LineBreakForms = std::array<std::optional<Text>, kLineBreakKinds>;

// The breaks as text, UsualBreak being the given one.
LineBreakForms<QString> lineBreakTexts(const QByteArray& usualBreak);

// The text, or its bytes in an encoding where "\n" is one byte that stands for itself, with each
// "\n" made into the break its mark names, or into the usual break where the marks do not fit;
// nothing when a mark names a break that has no form. Made for QString and QByteArray; tells
// `paced` of its work.
template <class Text>
std::optional<Text> withLineBreaks(Text text, const QByteArray& breaks, const LineBreakForms<Text>& forms,
                                   PacedStopCheck& paced);

}  // namespace platform
