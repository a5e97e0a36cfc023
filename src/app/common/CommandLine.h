#pragma once

// The command-line options that are answered without a window: --help and --version.

#include <QString>
#include <QStringList>

#include <optional>

struct TCommandLineReply {
    int ExitCode = 0;
    QString Output; // for stdout
    QString Error;  // for stderr
};

// The reply for an option handled without a display, or nothing when the editor
// should start. AProgram names the program ("movra" or "movra4").
std::optional<TCommandLineReply> HeadlessReply(const QString& AProgram, const QString& AVersion,
                                               const QString& AUsage, const QStringList& AArguments);

// Prints a reply on the standard streams and answers its exit code.
int PrintReply(const TCommandLineReply& AReply);
