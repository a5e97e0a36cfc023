#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // ctest sets the offscreen platform; running a test binary by hand should not need a display either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    // Folders the program creates go to a test location, never the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QApplication App(argc, argv);
    return RUN_ALL_TESTS();
}
