#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

namespace platform {

// Raised when code uses an object that is not there: a window control or menu item that no name
// finds, a picture that was never made.
class NilObjectException : public std::runtime_error {
public:
    explicit NilObjectException(const QString& what = QStringLiteral("Nil object"));
};

// Returns *pointer, or raises the nil-object error when it is null.
template <class T>
T& deref(T* pointer, const char* what = "Nil object")
{
    if (!pointer)
        throw NilObjectException(QString::fromUtf8(what));
    return *pointer;
}

// Runs a handler that ends in a catch-all: any error it raises is dropped without a word.
void silently(const std::function<void()>& body);

// Runs an event handler on behalf of the platform. An error that escapes it is reported in a message
// box and the application keeps running.
void guarded(const std::function<void()>& body);
template <class R>
R guardedResult(R fallback, const std::function<R()>& body)
{
    R result = fallback;
    guarded([&] { result = body(); });
    return result;
}

// Shows the unhandled-error report for an error that escaped a handler.
void reportUnhandled(const QString& what);

}  // namespace platform
