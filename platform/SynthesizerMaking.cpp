#include "platform/SynthesizerMaking.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

namespace platform {

SynthesizerMaking::SynthesizerMaking(Synthesizer::Factory make, Reports reports)
    : m_make(std::move(make))
    , m_reports(std::move(reports))
{
    const std::lock_guard lock(m_lock);
    m_outputWanted = true;
    m_openingsAsked = 1;
    startIfIdle();
}

SynthesizerMaking::~SynthesizerMaking()
{
    if (m_thread.joinable()) {
        m_thread.join();
        return;
    }
    // A making given up ends by itself, at the latest with the process: one deleted before is
    // waited for.
    std::unique_lock lock(m_lock);
    m_threadEnded.wait(lock, [this] { return !m_working; });
}

void SynthesizerMaking::wantOutput()
{
    const std::lock_guard lock(m_lock);
    if (m_outputWanted)
        return;
    m_outputWanted = true;
    ++m_openingsAsked;
    startIfIdle();
}

void SynthesizerMaking::dropOutput()
{
    const std::lock_guard lock(m_lock);
    if (!m_outputWanted)
        return;
    m_outputWanted = false;
    startIfIdle();
}

std::optional<MadeEngine> SynthesizerMaking::takeEngine()
{
    const std::lock_guard lock(m_lock);
    return std::exchange(m_handedOver, std::nullopt);
}

MadeEngine SynthesizerMaking::waitForEngine()
{
    std::unique_lock lock(m_lock);
    m_engineHandedOver.wait(lock, [this] { return m_stage != Stage::makingEngine; });
    MadeEngine made = std::move(m_handedOver).value_or(MadeEngine{});
    m_handedOver.reset();
    return made;
}

void SynthesizerMaking::finish()
{
    {
        const std::lock_guard lock(m_lock);
        stopLocked();
    }
    if (m_thread.joinable())
        m_thread.join();
}

bool SynthesizerMaking::giveUp()
{
    {
        const std::lock_guard lock(m_lock);
        stopLocked();
        m_givenUp = m_stage == Stage::makingEngine;
    }
    if (m_givenUp) {
        m_moduleLoadings.close();
        // Detached rather than left to the process's end unjoined: the process may end while the
        // thread still loads its sound font, and a thread neither joined nor detached by then counts
        // as leaked.
        m_thread.detach();
        return true;
    }
    if (m_thread.joinable())
        m_thread.join();
    return false;
}

void SynthesizerMaking::stopLocked()
{
    m_stopping = true;
    if (m_opening)
        m_opening->abandonOutput();  // it lives until after the thread's end
}

void SynthesizerMaking::startIfIdle()
{
    // An engine that could not be made has no output to open or close; any other change of wish
    // gives the thread a step, since it left with the output as it was wished then.
    if (m_working || m_stopping || m_stage == Stage::noEngine)
        return;
    if (m_thread.joinable())
        m_thread.join();  // it has done its work and is only leaving
    m_working = true;
    m_thread = std::thread([this] { work(); });
}

void SynthesizerMaking::work()
{
    if (m_stage == Stage::makingEngine && !makeEngine()) {
        const std::lock_guard lock(m_lock);
        m_working = false;
        m_threadEnded.notify_all();
        return;
    }
    runOutputSteps();
}

bool SynthesizerMaking::makeEngine()
{
    m_moduleLoadings.countThisThread();
    MadeEngine made;
    made.synth = m_make(&made.moduleError);
    std::unique_lock lock(m_lock);
    if (m_givenUp) {
        // Nobody will use it, and what is left of the program (the application may be gone) is not
        // to be reached.
        lock.unlock();
        made.synth.reset();
        return false;
    }
    m_engine = made.synth.get();
    m_stage = m_engine ? Stage::engineMade : Stage::noEngine;
    m_handedOver = std::move(made);
    m_engineHandedOver.notify_all();
    postToGuiThread(m_reports.engineMade);
    return true;
}

void SynthesizerMaking::runOutputSteps()
{
    std::unique_lock lock(m_lock);
    for (OutputStep step = outputStep(); step != OutputStep::none; step = outputStep()) {
        if (step == OutputStep::open) {
            m_opening = m_engine;
            m_openingServed = m_openingsAsked;
        }
        lock.unlock();
        std::string failed;
        if (step == OutputStep::open) {
            m_engine->openOutput();
            failed = m_engine->audioOutputError();
        } else {
            m_engine->closeOutput();
        }
        lock.lock();
        m_opening = nullptr;
        m_outputOpen = step == OutputStep::open;
        if (!failed.empty() && !m_stopping)
            postToGuiThread([report = m_reports.outputFailed, failed] { report(failed); });
    }
    m_working = false;
}

SynthesizerMaking::OutputStep SynthesizerMaking::outputStep() const
{
    if (m_stopping || !m_engine)
        return OutputStep::none;
    if (m_outputOpen && (!m_outputWanted || m_openingServed != m_openingsAsked))
        return OutputStep::close;
    if (!m_outputOpen && m_outputWanted)
        return OutputStep::open;
    return OutputStep::none;
}

void SynthesizerMaking::postToGuiThread(std::function<void()> call) const
{
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(call), Qt::QueuedConnection);
}

}  // namespace platform
