#pragma once

// The error log through which every model operation reports its failures, and
// the small helper that each operation uses at its boundary.

#include <QDateTime>
#include <QString>

#include <exception>
#include <functional>
#include <type_traits>

struct TErrorLog {
    // Error and warning messages may be shown; off for headless runs.
    bool MessagesEnabled = true;
    // Set by every LogError call; callers clear it before an operation and test it after.
    bool ErrorReported = false;
    QString LastErrorText;
    QDateTime LastErrorTime;
    // The program's version in messages; empty: the application's.
    QString VersionText;

    // Where messages go: a message box in the program, a recorder in tests.
    std::function<void(const QString&)> MessageSink;
    // The clock used for the de-duplication window; tests replace it.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    void Reset() { *this = TErrorLog(); }
};

TErrorLog& ErrorLog();

// Hands a message to the sink when messages are enabled.
void ShowMessage(const QString& AText);

// Records a caught failure. The same text within 10 seconds is shown only once.
// From another thread than the application's, it is recorded there later.
void LogError(const std::exception& E, const char* ATag);

// Runs an operation's body; a failure is logged under the operation's tag and the
// fallback is returned instead.
template <typename F, typename R = std::invoke_result_t<F>>
R Guarded(const char* ATag, R AFallback, F&& ABody) {
    try {
        return ABody();
    } catch (const std::exception& E) {
        LogError(E, ATag);
        return AFallback;
    }
}

template <typename F> void Guarded(const char* ATag, F&& ABody) {
    try {
        ABody();
    } catch (const std::exception& E) {
        LogError(E, ATag);
    }
}
