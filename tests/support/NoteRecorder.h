#pragma once

#include "platform/NotePlayer.h"
#include "platform/Synthesizer.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

// A synthesiser that writes down what reaches it ("on 60 64 program 1", "off 60") instead of sounding.
class RecordingSynthesizer : public platform::Synthesizer {
public:
    explicit RecordingSynthesizer(QStringList* log, std::string audioOutputError = {})
        : m_log(log)
        , m_audioOutputError(std::move(audioOutputError))
    {
    }

    void noteOn(int program, int note, int velocity) override
    {
        m_log->append(QStringLiteral("on %1 %2 program %3").arg(note).arg(velocity).arg(program));
        if (onNoteOn)
            onNoteOn();
    }
    void noteOff(int note) override { m_log->append(QStringLiteral("off %1").arg(note)); }
    std::string audioOutputError() const override { return m_audioOutputError; }

    // The output opens and closes on the synthesiser's own thread: tests watch it from theirs.
    void openOutput() override
    {
        ++outputOpenings;
        outputOpen = true;
    }
    void closeOutput() override { outputOpen = false; }
    std::atomic<bool> outputOpen = false;
    std::atomic<int> outputOpenings = 0;

    // Runs at every note-on, for tests that look at the window at that moment.
    std::function<void()> onNoteOn;

private:
    QStringList* m_log;
    std::string m_audioOutputError;
};

// For the life of a test: what the note players were asked to do, and what reached the
// synthesiser, which is a recording one made (as the real one is) when the first note sounds.
class NoteRecorder {
public:
    NoteRecorder()
    {
        platform::traceNotePlayersForTesting(&asked);
        platform::Synthesizer::resetForTesting([this](std::string*) {
            auto synth = std::make_unique<RecordingSynthesizer>(&reached);
            recording = synth.get();
            return synth;
        });
    }
    ~NoteRecorder()
    {
        platform::traceNotePlayersForTesting(nullptr);
        platform::Synthesizer::resetForTesting(nullptr);
    }
    NoteRecorder(const NoteRecorder&) = delete;
    NoteRecorder& operator=(const NoteRecorder&) = delete;

    void clear()
    {
        asked.clear();
        reached.clear();
    }

    QStringList asked;    // "Instrument 5", "PlayNote 60 64"
    QStringList reached;  // "on 60 64 program 5", "off 60"
    // Once the synthesiser's thread has made it (for the first note, or as a window opened).
    std::atomic<RecordingSynthesizer*> recording = nullptr;
};
