#pragma once

#include <QString>
#include <cstdint>

// Number and text conversions shared by every window. They follow one rule each, so that a number
// shown in one window reads back the same in another.
namespace platform {

// Shortest text that reads back to the same value, laid out as JavaScript prints numbers:
// "15", "0.30000000000000004", "1e-7", "1e+21", "NaN", "Infinity", "-Infinity".
QString Str(double value);
QString Str(int value);
inline QString Str(std::int64_t value) { return QString::number(value); }
inline QString Str(float value) { return Str(static_cast<double>(value)); }

// Skips leading blanks and reads the longest leading number (sign, digits, point, exponent).
// Text without a leading number gives 0.
double Val(const QString& text);

// Truncates toward zero and saturates at the Int32 limits; NaN gives 0.
std::int32_t toInt32(double value);

// Length in characters (Unicode code points, so a character outside the BMP counts once).
int Len(const QString& text);
// Length in UTF-8 bytes.
int LenB(const QString& text);
// Byte position (from 1) of the first occurrence of `find` in `text` at or after byte `start`
// (from 1; values below 1 count as 1), comparing UTF-8 bytes; 0 when there is none or `find` is empty.
int InStrB(int start, const QString& text, const QString& find);
int InStrB(const QString& text, const QString& find);

// Conversions between UTF-8 byte offsets and QString (UTF-16) offsets. A byte offset that falls
// inside a character counts as the start of that character.
int utf16OffsetFromByteOffset(const QString& text, int byteOffset);
int byteOffsetFromUtf16Offset(const QString& text, int utf16Offset);

// The one text equality of the program: letter case does not count ("x5" equals "X5").
bool TextEquals(const QString& a, const QString& b);
// The code of the text's first character (a Unicode code point); 0 for an empty text.
int Asc(const QString& text);

QString Uppercase(const QString& text);
QString Lowercase(const QString& text);

}  // namespace platform
