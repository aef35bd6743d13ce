#pragma once

#include "editor/DocumentFile.h"
#include "editor/TextCodecs.h"

#include <QByteArrayView>

#include <memory>
#include <optional>

// The lines of a Japanese-encoded document that the encoder would not give back byte for byte: a
// character with a second byte form, or ISO-2022-JP's other ways of switching character sets.
namespace verbatimlines {

// For each such line's text, the bytes of every line with that text, in the order they came; null
// when the bytes do not break into as many lines as the text.
std::shared_ptr<const VerbatimLines> of(const QString& text, QByteArrayView bytes, DocumentFormat::Encoding encoding);

// The text encoded line by line, so that the lines kept come back as they were read: the n-th line
// with a kept text takes the n-th form that text had, a line beyond those the encoder's form. Lines
// are joined by "\n"; nothing when the encoder cannot write a line.
std::optional<QByteArray> encode(const QString& text, const VerbatimLines& kept, textcodecs::Encoder& encoder);

}  // namespace verbatimlines
