/*
 * Answers help, version and unknown long options before any window exists, and prints such
 * replies.
 */
#include "app/common/CommandLine.h"

#include <cstdio>

std::optional<TCommandLineReply> HeadlessReply(const QString& AProgram, const QString& AVersion,
                                               const QString& AUsage, const QStringList& AArguments) {
    // The first matching argument decides, so "--bogus --help" reports the unknown option with
    // exit 2; arguments without "--", other than -h, are passed over.
    for (const QString& Argument : AArguments) {
        if (Argument == QLatin1String("--help") || Argument == QLatin1String("-h"))
            return TCommandLineReply{0, AUsage, {}};
        if (Argument == QLatin1String("--version"))
            return TCommandLineReply{0, AProgram + ' ' + AVersion + '\n', {}};
        if (Argument.startsWith(QLatin1String("--")))
            return TCommandLineReply{2, {}, AProgram + ": unknown option " + Argument + "\n" + AUsage};
    }
    return std::nullopt;
}

int PrintReply(const TCommandLineReply& AReply) {
    std::fputs(AReply.Output.toLocal8Bit().constData(), stdout);
    std::fputs(AReply.Error.toLocal8Bit().constData(), stderr);
    return AReply.ExitCode;
}
