#include "model/core/ErrorLog.h"

#include <QCoreApplication>
#include <QLocale>

TErrorLog& ErrorLog() {
    static TErrorLog Log;
    return Log;
}

void ShowMessage(const QString& AText) {
    TErrorLog& Log = ErrorLog();
    if (Log.MessagesEnabled && Log.MessageSink)
        Log.MessageSink(AText);
}

void LogError(const std::exception& E, const char* ATag) {
    TErrorLog& Log = ErrorLog();
    if (Log.MessagesEnabled) {
        const QDateTime Now = Log.Now();
        const QString Text = QString::fromUtf8(E.what()) + " in " + QString::fromUtf8(ATag);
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
    Log.ErrorReported = true;
}
