#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QString HomeForTests;
} // namespace

QString TestHome() {
    return HomeForTests;
}

int main(int argc, char** argv) {
    // ctest sets the offscreen platform; running a test binary by hand should not need a display either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    // Every standard location, and the home folder itself, lies in a folder of
    // this run's own: no test can touch the user's files or settings.
    QTemporaryDir Home(QDir::tempPath() + QStringLiteral("/movra-test-home-XXXXXX"));
    if (!Home.isValid())
        return 1;
    HomeForTests = Home.path();
    const QDir Root(HomeForTests);
    const std::pair<const char*, const char*> Locations[] = {{"HOME", "."},
                                                             {"XDG_CONFIG_HOME", ".config"},
                                                             {"XDG_DATA_HOME", ".local/share"},
                                                             {"XDG_CACHE_HOME", ".cache"},
                                                             {"XDG_STATE_HOME", ".local/state"},
                                                             {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto& [Variable, Folder] : Locations) {
        const QString Path = QDir::cleanPath(Root.filePath(QString::fromLatin1(Folder)));
        Root.mkpath(Path);
        qputenv(Variable, QFile::encodeName(Path));
    }
    QFile::setPermissions(Root.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QStandardPaths::setTestModeEnabled(true);
    QApplication App(argc, argv);
    return RUN_ALL_TESTS();
}
