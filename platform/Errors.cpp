/*
 * Turns errors that escape handlers into either silence or a message box. guarded catches in order
 * and hands a text to reportUnhandled, which shows it through MsgBox, so through whichever dialog
 * service is installed.
 */
#include "platform/Errors.h"

#include "platform/Dialogs.h"

#include <exception>

namespace platform {

NilObjectException::NilObjectException(const QString& what)
    : std::runtime_error(what.toStdString())
{
}

void silently(const std::function<void()>& body)
{
    try {
        body();
    } catch (...) {
        // The handler's own catch-all: the error ends it and nothing is reported.
    }
}

void reportUnhandled(const QString& what)
{
    MsgBox(QStringLiteral("An error occurred and the action was stopped:\n%1").arg(what));
}

void guarded(const std::function<void()>& body)
{
    try {
        body();
    } catch (const NilObjectException& e) {
        reportUnhandled(QStringLiteral("NilObjectException: %1").arg(QString::fromStdString(e.what())));
    } catch (const std::exception& e) {
        reportUnhandled(QString::fromStdString(e.what()));
    } catch (...) {
        reportUnhandled(QStringLiteral("unknown error"));
    }
}

}  // namespace platform
