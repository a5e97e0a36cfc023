#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // ctest sets the offscreen platform; running a test binary by hand should not need a display either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication App(argc, argv);
    return RUN_ALL_TESTS();
}
