/*
 * Holds the process-wide error log and routes plain messages and caught failures to its sink.
 * LogError builds "what in tag" text and, when called from another thread, queues Record onto the
 * application's thread. Record drops a repeat of the last shown text within 10 seconds by the
 * log's clock, appends the time and version, and sets ErrorReported even when messages are off.
 */
#include "model/core/ErrorLog.h"

#include <QCoreApplication>
#include <QLocale>
#include <QThread>

TErrorLog& ErrorLog() {
    static TErrorLog Log;
    return Log;
}

void ShowMessage(const QString& AText) {
    TErrorLog& Log = ErrorLog();
    if (Log.MessagesEnabled && Log.MessageSink)
        Log.MessageSink(AText);
}

namespace {
void Record(const QString& Text) {
    TErrorLog& Log = ErrorLog();
    if (Log.MessagesEnabled) {
        const QDateTime Now = Log.Now();
        // The window is measured from the last text actually shown: shown at 0 s, repeated at 9 s
        // (dropped) and again at 11 s, the third is shown and restarts the window.
        const bool Repeated = Text == Log.LastErrorText && Log.LastErrorTime.isValid() &&
                              Log.LastErrorTime.msecsTo(Now) <= 10000;
        if (!Repeated) {
            Log.LastErrorText = Text;
            Log.LastErrorTime = Now;
            if (Log.MessageSink)
                Log.MessageSink(
                    Text + " at " + QLocale().toString(Now, QLocale::ShortFormat) + " version " +
                    (Log.VersionText.isEmpty() ? QCoreApplication::applicationVersion() : Log.VersionText));
        }
    }
    // Set for repeats and disabled messages too, so callers testing the flag still see the
    // failure.
    Log.ErrorReported = true;
}
} // namespace

void LogError(const std::exception& E, const char* ATag) {
    const QString Text = QString::fromUtf8(E.what()) + " in " + QString::fromUtf8(ATag);
    // The log and its message box belong to the application's thread; a failure
    // on a worker (a band of a frame, an encoder) is recorded there.
    QCoreApplication* App = QCoreApplication::instance();
    // Without an application object the failure is recorded at once on the calling thread.
    if (App && QThread::currentThread() != App->thread()) {
        QMetaObject::invokeMethod(
            App, [Text] { Record(Text); }, Qt::QueuedConnection);
        return;
    }
    Record(Text);
}
