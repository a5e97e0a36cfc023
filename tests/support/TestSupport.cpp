/*
 * Implements the shared fixtures and helpers declared in TestSupport.h. TModelTest::SetUp resets
 * the process state, deletes the settings file and the language and recovery folders under the app
 * data folder, and routes error log messages into Messages; TearDown resets the log.
 * TStickFigureTest runs that setup first and then builds its figure. The free functions compare
 * points and pictures, deflate bytes through CompressStream, and read or write whole files.
 */
#include "TestSupport.h"

#include "animation/ProcessState.h"

#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/core/Compression.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <cmath>

void TModelTest::SetUp() {
    ResetProcessState();
    // Each test starts from a first run: no settings file, no languages of the
    // user's, no recovery copies.
    const QDir Data(Settings().AppDataDir);
    QFile::remove(Data.filePath(QStringLiteral("Movra.ini")));
    QDir(Data.filePath(QStringLiteral("languages"))).removeRecursively();
    QDir(Data.filePath(QStringLiteral("recovery"))).removeRecursively();
    // The sink captures this fixture, so TearDown resets the error log after each test.
    ErrorLog().MessageSink = [this](const QString& AText) { Messages << AText; };
}

void TModelTest::TearDown() {
    ErrorLog().Reset();
}

void TStickFigureTest::SetUp() {
    TModelTest::SetUp();
    // The type must be set before the points are computed from its angles, and the extent is
    // computed from those points.
    Stick.SetFigType(FigureTypes(), 1);
    Stick.CalcPointsFromAngles({100, 150});
    Stick.ComputeExtent(false);
}

testing::AssertionResult PointNear(TPointF APoint, double AX, double AY, double ATolerance) {
    // Each axis is checked on its own, so the test region is a square. With tolerance 0.5, (10.4,
    // 9.6) passes against (10, 10).
    if (std::abs(APoint.X - AX) <= ATolerance && std::abs(APoint.Y - AY) <= ATolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << APoint.X << ", " << APoint.Y << ") is not within "
                                       << ATolerance << " of (" << AX << ", " << AY << ")";
}

QByteArray Deflated(const QByteArray& ABytes) {
    // The copy gives QBuffer the non-const byte array it needs.
    QByteArray Source = ABytes;
    QBuffer In(&Source);
    In.open(QIODevice::ReadOnly);
    QBuffer Out;
    Out.open(QIODevice::WriteOnly);
    CompressStream(In, Out, 9);
    return Out.data();
}

QString WriteWholeFile(const QString& APath, const QByteArray& ABytes) {
    QFile File(APath);
    EXPECT_TRUE(File.open(QIODevice::WriteOnly)) << APath.toStdString();
    EXPECT_EQ(File.write(ABytes), ABytes.size());
    return APath;
}

QByteArray ReadWholeFile(const QString& APath) {
    QFile File(APath);
    // A missing file and an empty file both give an empty array.
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

std::unique_ptr<TImageGeneral> SolidBackground(TAlphaColor AColor) {
    auto Back = std::make_unique<TImageGeneral>();
    Back->SetFormat(TImageFormat::ifSolid);
    Back->SetColor1(AColor);
    Back->SetSize(640, 360);
    return Back;
}

// Only A's size is scanned, so B must be at least as large. For two 2×2 pictures with three close
// pixels, the result is 3 / 4 = 0.75.
double ShareOfPixelsWithin(const QImage& A, const QImage& B, int ATolerance) {
    int64_t Close = 0;
    for (int Y = 0; Y < A.height(); ++Y)
        for (int X = 0; X < A.width(); ++X) {
            const QRgb P = A.pixel(X, Y), Q = B.pixel(X, Y);
            // The bool adds 1 only when all four channels are within tolerance.
            Close +=
                std::abs(qRed(P) - qRed(Q)) <= ATolerance && std::abs(qGreen(P) - qGreen(Q)) <= ATolerance &&
                std::abs(qBlue(P) - qBlue(Q)) <= ATolerance && std::abs(qAlpha(P) - qAlpha(Q)) <= ATolerance;
        }
    return double(Close) / (double(A.width()) * A.height());
}
