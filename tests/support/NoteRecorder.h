#pragma once

#include "platform/NotePlayer.h"
#include "platform/Synthesizer.h"

#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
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
    std::string soundFontError() const override { return soundFontFailure; }
    std::string soundFontFailure;  // as a sound font that could not be loaded says it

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

// For the life of a test: the synthesiser's making, as of a sound font that loads slowly, lasts
// until the test ends it, and then gives what `make` makes. A GUI thread that waited for it would
// hold the test until the making's own guard gives up, half a minute on. At the end the making is
// ended and waited for, also when a quit gave it up.
class HeldMaking {
public:
    explicit HeldMaking(std::function<std::unique_ptr<platform::Synthesizer>()> make)
    {
        platform::Synthesizer::resetForTesting([this, make = std::move(make)](std::string*) {
            ++started;
            {
                std::unique_lock lock(m_lock);
                m_ended.wait_for(lock, std::chrono::seconds(30), [this] { return m_mayEnd; });
            }
            auto synth = make();
            ++made;
            return synth;
        });
    }
    ~HeldMaking()
    {
        end();
        platform::Synthesizer::resetForTesting(nullptr);
    }
    HeldMaking(const HeldMaking&) = delete;
    HeldMaking& operator=(const HeldMaking&) = delete;

    void end()
    {
        const std::lock_guard lock(m_lock);
        m_mayEnd = true;
        m_ended.notify_all();
    }

    std::atomic<int> started = 0;
    std::atomic<int> made = 0;

private:
    std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_mayEnd = false;
};
