// The sprite dialog: which pictures it takes, and the two handles that stay on
// the picture and apart.

#include "editor/dialogs/SpriteForm.h"

#include "ScriptedAsker.h"
#include "model/app/MultiLanguage.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
using SpriteFormTest = TScriptedTest;

// Saves a solid red picture of the given size under AName and returns its path; QImage::save picks
// the format from the extension, so "photo.jpg" becomes a real JPEG, which the dialog refuses by
// type.
QString Picture(const QTemporaryDir& ADir, const QString& AName, int AWidth, int AHeight) {
    QImage Image(AWidth, AHeight, QImage::Format_ARGB32);
    Image.fill(Qt::red);
    const QString Path = ADir.filePath(AName);
    Image.save(Path);
    return Path;
}
} // namespace

TEST(SpriteHandlesTest, HandlesStayOnThePictureAndApart) {
    // The anchor starts at (0,20) and the end at (40,20), on a picture 40 wide and 20 high.
    TSpriteHandles Handles{{0, 20}, {40, 20}, 40, 20};
    // (60,-5) lies off the picture, so the end is clamped to the nearest point on it, (40,0), and
    // the move still counts.
    EXPECT_TRUE(Handles.Move(1, {60, -5}));
    EXPECT_EQ(Handles.End, (TPointF{40, 0}));
    // (2,18) is about 2.8 from the anchor at (0,20), so the move is refused and the end stays
    // where it was.
    EXPECT_FALSE(Handles.Move(1, {2, 18}));
    EXPECT_EQ(Handles.End, (TPointF{40, 0}));
    // With the anchor at (36,0) and the end at (40,0), the line is level, so the angle is 0.
    EXPECT_TRUE(Handles.Move(0, {36, 0}));
    EXPECT_NEAR(Handles.AngleDegrees(), 0, 1e-9);
    // The anchor is now straight below the end, at (40,20) against (40,0); y grows downward, so
    // this reads as -90 degrees.
    EXPECT_TRUE(Handles.Move(0, {40, 20}));
    EXPECT_NEAR(Handles.AngleDegrees(), -90, 1e-4);
}

// Each refused path must give exactly its own phrase: a wrong file type, a picture only 3 wide,
// and a file that does not exist.
TEST_F(SpriteFormTest, OnlySpritePicturesOfRoomySizesAreTaken) {
    QTemporaryDir Dir;
    TSpriteForm Form(nullptr);
    const std::pair<QString, TPhraseType> Refused[] = {
        {Picture(Dir, "photo.jpg", 20, 20), TPhraseType::MFileTypeWrong},
        {Picture(Dir, "tiny.png", 3, 20), TPhraseType::MSmallImage},
        {Dir.filePath("gone.png"), TPhraseType::MFileNotExist}};
    for (const auto& [Path, Told] : Refused) {
        // Cleared for each case, so the check sees only the message from this load.
        Asked->Told.clear();
        EXPECT_FALSE(Form.LoadImage(Path));
        EXPECT_EQ(Asked->Told, QStringList{Phrase(Told)}) << Path.toStdString();
    }
    EXPECT_TRUE(Form.LoadImage(Picture(Dir, "flag.png", 40, 20)));
}

TEST_F(SpriteFormTest, ArrowKeysMoveTheChosenHandleAndOkKeepsThePoints) {
    QTemporaryDir Dir;
    TSpriteForm Form(nullptr);
    ASSERT_TRUE(Form.LoadImage(Picture(Dir, "flag.png", 40, 20)));
    // Queued with a zero delay, this runs from the event loop that Initialise enters, so the keys
    // reach the open dialog and accept lets Initialise return.
    QTimer::singleShot(0, &Form, [&Form] {
        Form.Select(1);
        for (int I = 0; I < 5; ++I)
            QTest::keyClick(&Form, Qt::Key_Up);
        QTest::keyClick(&Form, Qt::Key_Left);
        // Five Up presses and one Left move handle 1 to (39,15); against the anchor (0,20) that is
        // 39 across and 5 up, so atan(5/39) gives -7.31 degrees.
        EXPECT_EQ(Form.AngleLabel->text(), QString::fromUtf8("-7.31°"));
        Form.accept();
    });
    ASSERT_TRUE(Form.Initialise());
    EXPECT_EQ(Form.Sprite().Anchor(), (TPoint{0, 20}));
    EXPECT_EQ(Form.Sprite().EndPt(), (TPoint{39, 15}));
    // The length is the anchor-to-end distance: hypot(39,5) is about 39.32.
    EXPECT_NEAR(Form.Sprite().Length(), std::hypot(39, 5), 1e-4);
}
