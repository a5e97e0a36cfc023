// movra --thumbnail, as a file manager's thumbnailer runs it.

#include "ExportProcess.h"
#include "StickFrames.h"
#include "TestSupport.h"
#include "animation/Document.h"
#include "files/AnimationFile.h"
#include "files/StkFile.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

namespace {
class ThumbnailTest : public TModelTest {
protected:
    // Writes a two-frame animation with the figure at x = 200 in frame 0 and x = 400 in frame 1.
    // Figure type 1 is also written on its own as stick.stk, both in the temporary folder.
    void SetUp() override {
        TModelTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
        Document().SetNumFrames(2);
        for (int F = 0; F < 2; ++F)
            FillStickFrame(FigureTypes(), *Document().Frames[F], 1, [F](int) {
                return TPointF{float(200 + 200 * F), 180};
            });
        LinkAllFrames(Document());
        WriteAnimationFile(Dir.filePath("walk.mvx"), Project());
        SaveFigureTypeFile(Dir.filePath("stick.stk"), FigureTypes()[1]);
    }
    int Thumbnail(const QString& AIn, const QString& AOut, const QString& ASize, QString* AError = nullptr) {
        // RunMovra runs the program in the temporary folder, so relative input and output names
        // resolve there; its exit status is returned.
        return RunMovra(Dir.path(), {"--thumbnail", AIn, AOut, ASize}, AError);
    }
    // Columns holding anything darker than the white around the figure.
    static std::pair<int, int> InkedColumns(const QImage& AImage) {
        // Each column is scanned down until its first dark pixel. First keeps the earliest such
        // column and Last the latest; both stay -1 on an image with no dark pixel.
        int First = -1, Last = -1;
        for (int X = 0; X < AImage.width(); ++X)
            for (int Y = 0; Y < AImage.height(); ++Y)
                if (qGray(AImage.pixel(X, Y)) < 128) {
                    First = First < 0 ? X : First;
                    Last = X;
                    break;
                }
        return {First, Last};
    }

    QTemporaryDir Dir;
};
} // namespace

TEST_F(ThumbnailTest, DrawsTheFirstFrameOrTheFigureAtTheSizeAsked) {
    ASSERT_EQ(Thumbnail("walk.mvx", "walk.png", "128"), 0);
    const QImage Walk(Dir.filePath("walk.png"));
    // 128 wide keeps the 640 by 360 aspect: 128 * 360 / 640 = 72.
    EXPECT_EQ(Walk.size(), QSize(128, 72));
    // The first frame's figure stands at x = 200 of 640: a fifth of the way across.
    const auto [First, Last] = InkedColumns(Walk);
    EXPECT_GT(First, 20);
    // x = 200 of 640 lands near column 40 of 128, while the second frame's x = 400 would land near
    // 80. So Last below 60 shows only the first frame is drawn.
    EXPECT_LT(Last, 60);

    ASSERT_EQ(Thumbnail("stick.stk", "stick.png", "96"), 0);
    const QImage Stick(Dir.filePath("stick.png"));
    EXPECT_EQ(Stick.size(), QSize(96, 96));
    EXPECT_GE(InkedColumns(Stick).first, 0);
    // A successful run must not leave a .tmp file in the folder.
    EXPECT_EQ(QDir(Dir.path()).entryList({"*.tmp"}, QDir::Files), QStringList());
}

// Whatever the input, a failure writes no file and says why.
TEST_F(ThumbnailTest, RefusesWhatItCannotShowAndWritesNothing) {
    WriteWholeFile(Dir.filePath("garbage.mvx"), "this is no animation");
    WriteWholeFile(Dir.filePath("garbage.stk"), QByteArray(300, '\x7f'));
    // A payload past 64 MiB that a small file holds.
    WriteWholeFile(Dir.filePath("bomb.mvx"), Deflated(QByteArray(1, '\x05') + QByteArray(80 << 20, '\0')));
    // With no frames, empty.mvx is a readable animation with nothing to draw.
    Document().SetNumFrames(0);
    WriteAnimationFile(Dir.filePath("empty.mvx"), Project());
    const struct {
        const char* In;
        const char* Size;
        int Status;
    } Cases[] = {
        {"garbage.mvx", "128", 1}, {"garbage.stk", "128", 1}, {"bomb.mvx", "128", 1},
        {"empty.mvx", "128", 1},   {"missing.mvx", "128", 1}, {"walk.mvx", "0", 2},
        {"walk.mvx", "5000", 2},   {"walk.mvx", "big", 2},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.In) + " " + C.Size);
        QString Error;
        EXPECT_EQ(Thumbnail(C.In, "out.png", C.Size, &Error), C.Status);
        // A file's problem is one line: the program, the file, what is wrong.
        const QString Said = Error.section('\n', -2, -2);
        if (C.Status == 1) {
            EXPECT_TRUE(Said.startsWith(QStringLiteral("movra: %1: ").arg(QString::fromLatin1(C.In))))
                << Error.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(Dir.filePath("out.png")));
    }
    // Without a size the arguments themselves are wrong, exit 2. An output folder that does not
    // exist is a file problem, exit 1.
    EXPECT_EQ(RunMovra(Dir.path(), {"--thumbnail", "walk.mvx"}), 2);
    EXPECT_EQ(Thumbnail("walk.mvx", "no such folder/out.png", "64"), 1);
    EXPECT_EQ(QDir(Dir.path()).entryList({"*.tmp"}, QDir::Files), QStringList());
}
