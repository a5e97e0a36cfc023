// The hidden File menu's SVG commands in the real window: Import SVG (beta),
// and the frame on the canvas as a drawing with and without its handles.

#include "MainFormTest.h"
#include "ScriptedAsker.h"
#include "editor/mainwindow/MainUnit.h"

#include "animation/Document.h"
#include "model/app/Settings.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>

namespace {
class SvgWindowTest : public TMainFormTest {
protected:
    // Searches every action under the menu bar, hidden menus included, for this exact text and
    // fires the first match. FAIL returns only from this helper, so a missing item is recorded but
    // the test goes on.
    void Trigger(const QString& AText) {
        for (QAction* Action : Form->menuBar()->findChildren<QAction*>())
            if (Action->text() == AText) {
                Action->trigger();
                return;
            }
        FAIL() << "no menu item " << AText.toStdString();
    }
    // Returns an empty string when the file cannot be opened, so the contains checks that follow
    // fail instead of crashing.
    QString Read(const QString& APath) {
        QFile File(APath);
        return File.open(QIODevice::ReadOnly) ? QString::fromUtf8(File.readAll()) : QString();
    }
    QTemporaryDir Dir;
};

// The edit frame starts with one figure, so a successful import makes two, and the new figure's
// type is named after the file's base name.
TEST_F(SvgWindowTest, ImportSvgAddsAFigureOfTheDrawing) {
    const QString Path = Dir.filePath("kite.svg");
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("<svg\n width=\"40\"\n height=\"40\">\n<path\n style=\"fill:#00ff00\"\n d=\"m 5,5 30,0 0,30 "
               "z\"/>\n</svg>\n");
    File.close();
    Asked->Files = {Path};
    Trigger(QStringLiteral("Import SVG (beta)"));
    ASSERT_EQ(Form->Session().EditFrame().NumFigures(), 2);
    const uint16_t Type = Form->Session().EditFrame().Figures.back().FigType();
    EXPECT_EQ(FigureTypes().Name(Type), QStringLiteral("kite"));
    EXPECT_EQ(FigureTypes()[Type].NumPolygons(), 1);

    // A drawing it cannot read changes nothing and says why.
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    // "#green" is not a hex colour, and this file also lacks its closing svg tag; the message
    // names the colour.
    File.write(
        "<svg\n width=\"40\"\n height=\"40\">\n<path\n style=\"fill:#green\"\n d=\"m 5,5 30,0 0,30 z\"/>\n");
    File.close();
    Asked->Files = {Path};
    Trigger(QStringLiteral("Import SVG (beta)"));
    // The failed import leaves the second figure as the last one and shows exactly one message.
    EXPECT_EQ(Form->Session().EditFrame().NumFigures(), 2);
    EXPECT_EQ(Asked->Told, QStringList{"Could not read path colour"});
}

TEST_F(SvgWindowTest, TheFrameOnTheCanvasWithAndWithoutHandlesAndWithOnionSkins) {
    AddFrames(3);
    // Two onion skins are drawn for the selected figure.
    Settings().NumOnion = 2;
    Form->Session().EditFrame().SelectFigure(0, true);
    // Given without an extension, the name is saved as handles.svg; the plain export below is
    // given ".svg" and is read back under that same name.
    Asked->Files = {Dir.filePath("handles")};
    Trigger(QStringLiteral("SVG handles"));
    const QString WithHandles = Read(Dir.filePath("handles.svg"));
    EXPECT_TRUE(WithHandles.contains(QStringLiteral("<g id=\"handles\"")));
    // The selected figure and its two onion skins, the nearer more opaque.
    EXPECT_EQ(WithHandles.count(QStringLiteral("<g id=\"fig0\"")), 3);
    EXPECT_FALSE(WithHandles.contains(QStringLiteral("id=\"cam\"")));

    Asked->Files = {Dir.filePath("plain.svg")};
    Trigger(QStringLiteral("SVG no handles"));
    const QString Plain = Read(Dir.filePath("plain.svg"));
    EXPECT_FALSE(Plain.contains(QStringLiteral("handles")));
    // The export ends its last line with a carriage return and line feed.
    EXPECT_TRUE(Plain.endsWith(QStringLiteral("</svg>\r\n")));
}
} // namespace
