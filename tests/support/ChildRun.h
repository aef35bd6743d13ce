#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// This test binary run again as a process of its own, under the offscreen platform, for what only a
// whole process shows: how it ends. The arguments name what the child does (its main() looks at
// them before it runs the tests); the run is waited for only against a hang.
class ChildRun {
public:
    explicit ChildRun(const QStringList& arguments);

    // It ended by itself, normally, with exit code 0.
    bool endedCleanly() const { return m_failure.isEmpty(); }
    // How it did not, for the test's message; empty when it did.
    const QString& failure() const { return m_failure; }
    // What it wrote on its standard output.
    const QByteArray& output() const { return m_output; }

private:
    QString m_failure;
    QByteArray m_output;
};
