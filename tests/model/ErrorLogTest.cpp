/*
 * Tests the error log's message text, its ten-second repeat filter and its hand-over between
 * threads. The fixture points the log's clock at its own Clock field and fixes the version text,
 * so tests step time with addSecs and can predict how each message ends. LogError adds a message
 * to Messages and sets ErrorReported; Guarded runs a lambda and returns the fallback when it
 * throws.
 */
#include "model/core/ErrorLog.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QThread>

#include <stdexcept>
#include <thread>

namespace {
class ErrorLogTest : public TModelTest {
protected:
    void SetUp() override {
        TModelTest::SetUp();
        // Now is read at each LogError, so moving Clock moves the log's time.
        ErrorLog().Now = [this] { return Clock; };
        ErrorLog().VersionText = QStringLiteral("5.0.0");
    }
    QDateTime Clock = QDateTime(QDate(2026, 12, 12), QTime(10, 0, 0));
};
} // namespace

TEST_F(ErrorLogTest, SameFailureWithinTenSecondsIsShownOnce) {
    const std::runtime_error Failure("Range check error");
    LogError(Failure, "TFigure.Rotate");
    // Nine seconds is inside the window, so the identical failure is not shown again.
    Clock = Clock.addSecs(9);
    LogError(Failure, "TFigure.Rotate");
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith("Range check error in TFigure.Rotate at "));
    EXPECT_TRUE(Messages[0].endsWith(" version 5.0.0"));

    LogError(std::runtime_error("Other"), "TFigure.Rotate");
    EXPECT_EQ(Messages.size(), 2);

    // Eleven seconds after the first Other, outside the window, the same failure shows again.
    Clock = Clock.addSecs(11);
    LogError(std::runtime_error("Other"), "TFigure.Rotate");
    EXPECT_EQ(Messages.size(), 3);
    EXPECT_TRUE(ErrorLog().ErrorReported);
}

// Without a version of its own, the log names the program's.
TEST_F(ErrorLogTest, MessagesNameTheProgramsVersion) {
    ErrorLog().VersionText.clear();
    QCoreApplication::setApplicationVersion(QStringLiteral("5.4.3"));
    LogError(std::runtime_error("Broken"), "Tag");
    // Clears the application-wide version so later tests don't see it.
    QCoreApplication::setApplicationVersion(QString());
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].endsWith(" version 5.4.3")) << Messages[0].toStdString();
}

TEST_F(ErrorLogTest, DisabledMessagesStillReportTheFailure) {
    ErrorLog().MessagesEnabled = false;
    LogError(std::runtime_error("Broken"), "Tag");
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_TRUE(ErrorLog().ErrorReported);
    // With messages off the failure is still flagged, but no text is kept as the last error.
    EXPECT_TRUE(ErrorLog().LastErrorText.isEmpty());
}

TEST_F(ErrorLogTest, GuardedReturnsTheFallbackAndLogsTheTag) {
    const int Result =
        Guarded("TTest.Operation", -1, []() -> int { throw std::out_of_range("Index out of range"); });
    EXPECT_EQ(Result, -1);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith("Index out of range in TTest.Operation"));
    // When the lambda returns normally its value passes through instead of the fallback.
    EXPECT_EQ(Guarded("TTest.Operation", -1, [] { return 7; }), 7);
}

// A failure on a worker thread reaches the sink on the application's thread.
TEST_F(ErrorLogTest, AFailureOnAWorkerIsShownOnTheApplicationsThread) {
    QThread* ShownOn = nullptr;
    ErrorLog().MessageSink = [&](const QString& AText) {
        Messages << AText;
        ShownOn = QThread::currentThread();
    };
    std::thread([] { LogError(std::runtime_error("Broken"), "TWorker.Run"); }).join();
    // The worker's message is only queued; processEvents delivers it on the application's thread.
    EXPECT_TRUE(Messages.isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith("Broken in TWorker.Run"));
    EXPECT_EQ(ShownOn, QCoreApplication::instance()->thread());
}
