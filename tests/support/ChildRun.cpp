#include "ChildRun.h"

#include "TestWaits.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

ChildRun::ChildRun(const QStringList& arguments)
{
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);  // what went wrong shows in the test's log
    // The link rather than the process's own name: a relative or moved name would not be found again.
    run.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(), arguments);
    if (!run.waitForFinished(testwait::kHangMs)) {
        m_failure = run.state() == QProcess::NotRunning ? QStringLiteral("did not start: %1").arg(run.errorString())
                                                        : QStringLiteral("still running after the hang bound");
        run.kill();
        run.waitForFinished(testwait::kHangMs);
        return;
    }
    m_output = run.readAllStandardOutput();
    if (run.exitStatus() != QProcess::NormalExit)
        m_failure = QStringLiteral("crashed: %1").arg(run.errorString());
    else if (run.exitCode() != 0)
        m_failure = QStringLiteral("exit code %1").arg(run.exitCode());
}
