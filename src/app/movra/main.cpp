#include "AskerUnit.h"
#include "CommandLine.h"
#include "CommandLineTools.h"
#include "KeyState.h"
#include "MainUnit.h"

#include <QApplication>
#include <QStyleFactory>

namespace {
const char* const Usage = "Usage: movra [FILE.mvx | FILE.stk]\n"
                          "       movra FILE.stk WIDTH HEIGHT\n"
                          "\n"
                          "Movra Animator: frame-by-frame stick-figure animation.\n"
                          "\n"
                          "Options:\n"
                          "  --info FILE.mvx          print the animation as JSON\n"
                          "  --convert [--v4] IN.mvx OUT.mvx  read an animation (any version) and write\n"
                          "                           it as version 5, or version 4 with --v4\n"
                          "  --help                   show this text\n"
                          "  --version                show the program's version\n";
}

int main(int argc, char* argv[]) {
    QStringList Arguments;
    for (int I = 1; I < argc; ++I)
        Arguments << QString::fromLocal8Bit(argv[I]);
    {
        QTextStream Out(stdout);
        QTextStream Err(stderr);
        const int Status = RunCommandLineTool(Arguments, Out, Err);
        if (Status >= 0)
            return Status;
    }
    if (const auto Reply = HeadlessReply(QStringLiteral("movra"), QStringLiteral(MOVRA_VERSION),
                                         QString::fromLatin1(Usage), Arguments))
        return PrintReply(*Reply);

    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Movra Animator"));
    QApplication::setApplicationVersion(QStringLiteral(MOVRA_VERSION));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    TKeyStateFilter KeyFilter;
    App.installEventFilter(&KeyFilter);

    TMainForm MainForm;
    InstallAsker(std::make_unique<TMessageBoxAsker>(&MainForm));
    MainForm.show();
    return App.exec();
}
