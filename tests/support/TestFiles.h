#pragma once

#include <QByteArray>
#include <QString>

// Whole files as bytes, for tests that check what the program wrote or give it what to read.
QByteArray readFileBytes(const QString& path);
void writeFileBytes(const QString& path, const QByteArray& bytes);
