#include "app/common/CommandLine.h"
#include "editor/dialogs/AskerUnit.h"
#include "legacy/MainUnit.h"
#include "model/app/KeyState.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTimer>

#include <csignal>

namespace {
const char* const Usage = "Usage: movra4 [FILE.mvx]\n"
                          "\n"
                          "Movra Animator 4: the earlier edition, writing version 4 animation files.\n"
                          "\n"
                          "Options:\n"
                          "  --help       show this text\n"
                          "  --version    show the program's version\n";
}

int main(int argc, char* argv[]) {
    // Past a file size limit, writes fail and saving says so, instead of the program being killed.
    std::signal(SIGXFSZ, SIG_IGN);
    QStringList Arguments;
    for (int I = 1; I < argc; ++I)
        Arguments << QString::fromLocal8Bit(argv[I]);
    if (const auto Reply = HeadlessReply(QStringLiteral("movra4"), QStringLiteral(MOVRA4_VERSION),
                                         QString::fromLatin1(Usage), Arguments))
        return PrintReply(*Reply);
    if (Arguments.size() > 1)
        return PrintReply(
            {2, {}, QStringLiteral("movra4: one file at a time\n") + QString::fromLatin1(Usage)});

    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Movra Animator 4"));
    QApplication::setApplicationVersion(QStringLiteral(MOVRA4_VERSION));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    TKeyStateFilter KeyFilter;
    App.installEventFilter(&KeyFilter);

    TLegacyMainForm MainForm;
    InstallAsker(std::make_unique<TMessageBoxAsker>(&MainForm));
    MainForm.show();
    if (!Arguments.isEmpty())
        QTimer::singleShot(0, &MainForm, [&MainForm, &Arguments] { MainForm.OpenStartupFile(Arguments[0]); });
    return App.exec();
}
