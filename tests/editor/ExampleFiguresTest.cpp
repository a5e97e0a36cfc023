// The example figure types that come with the program: each is found where the
// program looks, loads, draws, and saves back to the very bytes it was shipped as.

#include "TestSupport.h"
#include "editor/mainwindow/HelpFiles.h"
#include "files/StkFile.h"
#include "model/app/Settings.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/figure/FigureUnit.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

namespace {
// Visible pixels of the type's figure in its default pose, drawn at its place.
int DrawnPixels(const QString& APath) {
    auto Type = std::make_unique<TFigureType>();
    if (!LoadFigureTypeFile(APath, *Type).Ok())
        return 0;
    TFigureTypeRegistry Types;
    const uint16_t Slot = Types.Add(std::move(Type));
    TFigure Figure;
    Figure.SetFigType(Types, Slot);
    Figure.ComputeExtent(true);
    const TRectF Box = Figure.ExtentF();
    QImage Image(400, 400, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
    {
        QPainter Painter(&Image);
        Painter.translate(200 - (Box.Left + Box.Right) / 2, 200 - (Box.Top + Box.Bottom) / 2);
        Figure.Draw(Painter);
    }
    int Count = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            Count += qAlpha(Image.pixel(X, Y)) > 0;
    return Count;
}

class ExampleFiguresTest : public TModelTest {};
} // namespace

TEST_F(ExampleFiguresTest, EveryExampleLoadsDrawsAndSavesAsShipped) {
    const QString Folder = FindDataFolder(QStringLiteral("figures"));
    ASSERT_FALSE(Folder.isEmpty());
    const QStringList Files = QDir(Folder).entryList({QStringLiteral("*.stk")}, QDir::Files, QDir::Name);
    EXPECT_GE(Files.size(), 8);
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    for (const QString& Name : Files) {
        SCOPED_TRACE(Name.toStdString());
        const QString Shipped = QDir(Folder).filePath(Name);
        TFigureType Type;
        int Version = 0;
        ASSERT_TRUE(LoadFigureTypeFile(Shipped, Type, &Version).Ok());
        EXPECT_EQ(Version, StkCurrentVersion);
        EXPECT_GT(Type.NumSegments(), 0);
        EXPECT_GT(DrawnPixels(Shipped), 500);

        const QString Again = Dir.filePath(Name);
        SaveFigureTypeFile(Again, Type);
        EXPECT_EQ(ReadWholeFile(Again), ReadWholeFile(Shipped));
        TFigureType Reloaded;
        ASSERT_TRUE(LoadFigureTypeFile(Again, Reloaded).Ok());
        SaveFigureTypeFile(Again, Reloaded);
        EXPECT_EQ(ReadWholeFile(Again), ReadWholeFile(Shipped));
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// A new user's figures folder starts with the examples; an existing one is left
// as the user keeps it, and nothing of the user's is ever replaced.
TEST_F(ExampleFiguresTest, ANewFiguresFolderGetsTheExamplesOnce) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    TSettings S;
    S.AppDataDir = Dir.filePath(QStringLiteral("data/"));
    S.MvxDir = Dir.filePath(QStringLiteral("Animations"));
    S.StkDir = Dir.filePath(QStringLiteral("Figures"));
    const QStringList Shipped =
        QDir(FindDataFolder(QStringLiteral("figures"))).entryList({QStringLiteral("*.stk")}, QDir::Files);
    MakeUserFolders(S);
    EXPECT_EQ(QDir(S.StkDir).entryList({QStringLiteral("*.stk")}, QDir::Files), Shipped);
    EXPECT_TRUE(QFileInfo(S.MvxDir).isDir());

    // The user deleted one and changed another: the next start leaves both so.
    QFile::remove(QDir(S.StkDir).filePath(Shipped.first()));
    const QString Mine = WriteWholeFile(QDir(S.StkDir).filePath(Shipped.last()), "mine");
    MakeUserFolders(S);
    EXPECT_FALSE(QFileInfo::exists(QDir(S.StkDir).filePath(Shipped.first())));
    EXPECT_EQ(ReadWholeFile(Mine), QByteArray("mine"));

    // A folder the user made before the first start keeps its files too.
    QDir(S.StkDir).removeRecursively();
    QDir().mkpath(Dir.filePath(QStringLiteral("Other")));
    S.StkDir = Dir.filePath(QStringLiteral("Other"));
    MakeUserFolders(S);
    EXPECT_TRUE(QDir(S.StkDir).isEmpty());
}
