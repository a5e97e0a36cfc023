// File > Export Animation and the hidden Export Test, through the real window.

#include "../export/VideoReadBack.h"
#include "MainFormTest.h"
#include "animation/Player.h"
#include "editor/dialogs/CappedSpinBox.h"
#include "editor/dialogs/ImageOptionsForm.h"
#include "editor/dialogs/ProgressForm.h"
#include "editor/dialogs/VideoExportRun.h"
#include "editor/dialogs/VideoForm.h"
#include "export/video/SoundImport.h"
#include "files/AnimationFile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
class ExportMenuTest : public TMainFormTest {
protected:
    QAction* Entry(const QString& AText) const {
        for (QAction* Action : Form->findChild<QMenu*>(QStringLiteral("ExportMenu"))->actions())
            if (Action->text() == AText)
                return Action;
        return nullptr;
    }
    // Runs ASetUp inside the modal video options window, then presses Export.
    void WithVideoOptions(std::function<void(TVideoForm&)> ASetUp) {
        QTimer::singleShot(0, [this, ASetUp] {
            ASetUp(*Form->Exports->VideoOptions());
            Form->Exports->VideoOptions()->accept();
        });
    }
    bool WaitForExport() const {
        return QTest::qWaitFor([this] { return !Form->Exports->VideoRun->Running(); }, 60000);
    }

    QTemporaryDir Dir;
};

QByteArray Contents(const QString& APath) {
    QFile File(APath);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}
} // namespace

TEST_F(ExportMenuTest, TheEntriesInThePartsOrderThenLottie) {
    QStringList Texts;
    for (QAction* Action : Form->findChild<QMenu*>(QStringLiteral("ExportMenu"))->actions())
        Texts << Action->text();
    EXPECT_EQ(Texts, (QStringList{"Animated GIF", "Animated PNG", "Video", "Separate Images",
                                  "Lottie (web) (.json)"}));
    for (const QString& Text : Texts) {
        Asked->Told.clear();
        Entry(Text)->trigger(); // no frames yet
        EXPECT_EQ(Asked->Told, QStringList{"You must create at least one frame before saving an animation"});
    }
}

TEST_F(ExportMenuTest, SeparateImagesFromTheMenu) {
    QAction* Images = Entry(QStringLiteral("Separate Images"));
    ASSERT_NE(Images, nullptr);
    AddFrames(3);
    Asked->Files = {Dir.filePath("walk.png")};
    // The options window is modal: accept it from inside its own loop, at half height.
    QTimer::singleShot(0, [this] {
        Form->Exports->ImageOptions()->HeightEdit->setText(QStringLiteral("1,80"));
        Form->Exports->ImageOptions()->accept();
    });
    Images->trigger();
    EXPECT_EQ(QDir(Dir.filePath("walk")).entryList(QDir::Files, QDir::Name),
              (QStringList{"walk_0000.png", "walk_0001.png", "walk_0002.png"}));
    EXPECT_EQ(QImage(Dir.filePath("walk/walk_0000.png")).height(), 180);
    EXPECT_EQ(Form->Exports->Progress->windowTitle(), QStringLiteral("Video Exported Successfully"));
    EXPECT_TRUE(Form->menuBar()->isEnabled());

    // SVG: drawings, which the viewer smooths itself.
    Asked->Files = {Dir.filePath("drawn.svg")};
    QTimer::singleShot(0, [this] {
        Form->Exports->ImageOptions()->SvgButton->setChecked(true);
        EXPECT_FALSE(Form->Exports->ImageOptions()->SmoothComboBox->isEnabled());
        Form->Exports->ImageOptions()->accept();
    });
    Images->trigger();
    EXPECT_EQ(QDir(Dir.filePath("drawn")).entryList(QDir::Files, QDir::Name),
              (QStringList{"drawn_0000.svg", "drawn_0001.svg", "drawn_0002.svg"}));

    // Too large a height is refused and the options stay open until cancelled.
    Asked->Told.clear();
    Asked->Files = {Dir.filePath("big.png")};
    QTimer::singleShot(0, [this] {
        Form->Exports->ImageOptions()->HeightEdit->setText(QStringLiteral("8000"));
        Form->Exports->ImageOptions()->accept();
        const bool StillOpen = Form->Exports->ImageOptions()->isVisible();
        Form->Exports->ImageOptions()->reject();
        EXPECT_TRUE(StillOpen);
    });
    Images->trigger();
    EXPECT_EQ(Asked->Told, QStringList{"Image Height is too large"});
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath("big")));
}

TEST_F(ExportMenuTest, LottieFromTheMenu) {
    QAction* Lottie = Entry(QStringLiteral("Lottie (web) (.json)"));
    ASSERT_NE(Lottie, nullptr);
    AddFrames(3);
    // Exported while playing, with a pose not stored yet: playing stops, the
    // stored frames are written, and the pose stays, still to be stored.
    const int32_t Stored = Document().NumFrames();
    Form->Session().EditFrame().Figures[0].Move({7, 0});
    Form->Session().SetFrameEdited(true);
    const float Posed = EditX();
    Form->PlaybackPanel->PlayButton->click();
    ASSERT_TRUE(Form->Playback->Playing());
    // A name without .json gets it; .tgs makes a sticker.
    Asked->Files = {Dir.filePath("walk")};
    Lottie->trigger();
    EXPECT_FALSE(Form->Playback->Playing());
    EXPECT_EQ(EditX(), Posed);
    EXPECT_TRUE(Form->Session().FrameEditedSinceSelected());
    EXPECT_EQ(Document().NumFrames(), Stored);
    const QJsonObject Root = QJsonDocument::fromJson(Contents(Dir.filePath("walk.json"))).object();
    EXPECT_EQ(Root["op"].toInt(), int(TPlayer(Document().Frames).TotalFrameCount(-1)));
    EXPECT_EQ(Form->Exports->Progress->windowTitle(), QStringLiteral("Video Exported Successfully"));
    EXPECT_TRUE(Form->Exports->Progress->FolderButton->isVisible());
    Document().FrameRate = 30;
    Asked->Files = {Dir.filePath("wave.tgs")};
    Lottie->trigger();
    EXPECT_TRUE(Contents(Dir.filePath("wave.tgs")).startsWith("\x1f\x8b"));

    // A sticker's limit is named, and the file that was there stays as it was.
    Document().FrameRate = 24;
    const QByteArray Before = Contents(Dir.filePath("wave.tgs"));
    Asked->Files = {Dir.filePath("wave.tgs")};
    Asked->Answers = {TAnswer::Yes}; // replace it
    Lottie->trigger();
    EXPECT_EQ(Form->Exports->Progress->windowTitle(), QStringLiteral("Video Export Incomplete"));
    EXPECT_TRUE(Form->Exports->Progress->Result->text().contains("30 or 60 frames a second"));
    EXPECT_EQ(Contents(Dir.filePath("wave.tgs")), Before);
    EXPECT_TRUE(Form->menuBar()->isEnabled());
}

TEST_F(ExportMenuTest, VideoFromTheMenu) {
    AddFrames(3);
    Asked->Files = {Dir.filePath("walk.avi")};
    int Suggested = 0;
    // Shown for a GIF before: the video's own rows come back, with room to show.
    Form->Exports->VideoOptions()->Reset(TExportFormat::efGif);
    QTimer::singleShot(0, Form->Exports->VideoOptions(), &QDialog::reject);
    Form->Exports->VideoOptions()->exec();
    WithVideoOptions([&](TVideoForm& AForm) {
        EXPECT_GT(AForm.CodecComboBox->height(), 10);
        EXPECT_GT(AForm.BitrateNumberBox->height(), 10);
        EXPECT_FALSE(AForm.LoopCheckBox->isVisible());
        // 360 pixels high is doubled for video; HD asks for 1080.
        Suggested = AForm.SpinBox1->value();
        AForm.HDButton->click();
        EXPECT_EQ(AForm.SpinBox1->value(), 1080);
        EXPECT_EQ(AForm.SizeLabel->text(), QStringLiteral("1920 × 1080 pixels"));
        AForm.CodecComboBox->setCurrentIndex(int(TVideoChoice::Mpeg4));
        AForm.SpinBox1->setValue(91);
        EXPECT_EQ(AForm.SizeLabel->text(), QStringLiteral("162 × 90 pixels: this format needs even sizes"));
    });
    Entry(QStringLiteral("Video"))->trigger();
    EXPECT_EQ(Suggested, 720);
    EXPECT_EQ(Form->Exports->VideoOptions()->windowTitle(), QStringLiteral("Export Video"));
    // The window stays responsive while the frames are encoded; one export runs at a time.
    EXPECT_TRUE(Form->Exports->VideoRun->Running());
    QMenu* Exports = Form->menuBar()->findChild<QMenu*>(QStringLiteral("ExportMenu"));
    ASSERT_NE(Exports, nullptr);
    EXPECT_TRUE(Form->menuBar()->isEnabled());
    EXPECT_FALSE(Exports->isEnabled());
    ASSERT_TRUE(WaitForExport());
    EXPECT_TRUE(Exports->isEnabled());
    EXPECT_EQ(Form->Exports->Progress->windowTitle(), QStringLiteral("Video Exported Successfully"));
    // The file takes the format's extension.
    EXPECT_GT(QFileInfo(Dir.filePath("walk.mp4")).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath("walk.avi")));
}

TEST_F(ExportMenuTest, CancelKeepsTheOldFile) {
    AddFrames(3);
    QFile Old(Dir.filePath("walk.gif"));
    ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
    Old.write("old");
    Old.close();
    Asked->Files = {Old.fileName()};
    Asked->Answers = {TAnswer::Yes}; // replace it
    WithVideoOptions([](TVideoForm& AForm) {
        EXPECT_TRUE(AForm.DitherCheckBox->isVisibleTo(&AForm));
        EXPECT_FALSE(AForm.CodecComboBox->isVisibleTo(&AForm));
    });
    Entry(QStringLiteral("Animated GIF"))->trigger();
    ASSERT_TRUE(Form->Exports->VideoRun->Running());
    Form->Exports->Progress->Button->click();
    ASSERT_TRUE(WaitForExport());
    EXPECT_EQ(Form->Exports->Progress->windowTitle(), QStringLiteral("Video Export Incomplete"));
    EXPECT_EQ(Contents(Old.fileName()), QByteArray("old"));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"walk.gif"});
    EXPECT_TRUE(Form->menuBar()->isEnabled());
}

TEST_F(ExportMenuTest, AviCompressorChooserCancelWritesNothing) {
    AddFrames(2);
    Asked->Files = {Dir.filePath("walk.avi")};
    WithVideoOptions([](TVideoForm& AForm) {
        AForm.CodecComboBox->setCurrentIndex(int(TVideoChoice::WindowsAvi));
        EXPECT_TRUE(AForm.CompressCheckBox->isVisibleTo(&AForm));
        EXPECT_FALSE(AForm.BitrateNumberBox->isVisibleTo(&AForm));
        AForm.CompressCheckBox->setChecked(true);
    });
    Entry(QStringLiteral("Video"))->trigger();
    EXPECT_FALSE(Form->Exports->VideoRun->Running());
    EXPECT_TRUE(QDir(Dir.path()).isEmpty(QDir::Files | QDir::Hidden));

    // Chosen: MJPEG, the first compressor.
    Asked->Files = {Dir.filePath("walk.avi")};
    Asked->Choices = {0};
    WithVideoOptions([](TVideoForm& AForm) { AForm.SpinBox1->setValue(40); });
    Entry(QStringLiteral("Video"))->trigger();
    ASSERT_TRUE(WaitForExport());
    EXPECT_TRUE(Contents(Dir.filePath("walk.avi")).contains("MJPG"));
}

TEST_F(ExportMenuTest, ExportTestWritesEveryFormatBesideTheChosenPath) {
    AddFrames(2);
    Form->ShowHiddenCommands();
    QAction* Test = nullptr;
    for (QAction* Action : Form->HiddenActions())
        if (Action->text() == QLatin1String("Export Test"))
            Test = Action;
    ASSERT_NE(Test, nullptr);
    Asked->Files = {Dir.filePath("try.mvx")};
    Form->Exports->VideoOptions()->SpinBox1->setValue(32);
    Test->trigger();
    ASSERT_TRUE(WaitForExport());
    const QStringList Written = QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const char* Name : {"try.png", "try.gif", "try_0.wmv", "try_2.mp4", "try_3.avi", "try_4.avi"})
        EXPECT_TRUE(Written.contains(QLatin1String(Name))) << Name << ": " << Written.join(' ').toStdString();
    EXPECT_TRUE(Asked->Told.isEmpty());
}

// An export draws from a copy of the animation taken when it starts: the user
// goes on editing, saving and playing, the title says that an export runs, and
// the video holds the animation as it was. Only closing waits for it.
TEST_F(ExportMenuTest, EditingSavingAndPlayingGoOnWhileAVideoIsExported) {
    AddFrames(3);
    for (int F = 0; F < 3; ++F)
        Form->Session().Frames().SetFrameTween(F, 40, false);
    const int64_t Played = TPlayer(Document().Frames).TotalFrameCount(-1);
    Asked->Files = {Dir.filePath("long.avi")};
    WithVideoOptions([](TVideoForm& AForm) {
        AForm.CodecComboBox->setCurrentIndex(int(TVideoChoice::WindowsAvi));
        AForm.SpinBox1->setValue(40);
    });
    Entry(QStringLiteral("Video"))->trigger();
    ASSERT_TRUE(Form->Exports->VideoRun->Running());
    EXPECT_TRUE(Form->windowTitle().endsWith(QStringLiteral("(exporting)")));

    // Another frame, every figure gone from it, a save and a run of playback.
    QApplication::setActiveWindow(Form.get());
    QTest::keyClick(Form.get(), Qt::Key_Space);
    Form->Session().Frames().SelectFrame(0, TFrameSelect::Single);
    Form->Session().EditFrame().SelectAll();
    Asked->Answers = {TAnswer::Yes};
    Form->Session().Figures().DeleteSelected();
    Form->Session().Frames().SetFrameTween(1, 2, false);
    Asked->Files = {Dir.filePath("edited.mvx")};
    Form->Session().Files().SaveAs();
    EXPECT_TRUE(Form->Session().Saved());
    Form->PlaybackPanel->PlayButton->click();
    Form->Playback->Stop();
    EXPECT_EQ(Document().NumFrames(), 4);
    EXPECT_TRUE(Asked->Questions.isEmpty()) << Asked->Questions.join('|').toStdString();

    // Closing (the window's button, Ctrl+Q, the desktop's logout) asks to wait.
    EXPECT_FALSE(Form->close());
    QApplication::setActiveWindow(Form.get());
    QTest::keyClick(Form.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Asked->Told, QStringList(2, Phrase(TPhraseType::MExportClose)));

    ASSERT_TRUE(WaitForExport());
    EXPECT_FALSE(Form->windowTitle().contains(QStringLiteral("(exporting)")));
    const TReadBack Video = ReadBackVideo(Dir.filePath("long.avi"));
    ASSERT_TRUE(Video.Opened);
    EXPECT_EQ(Video.Frames, Played);
    // The first frame still shows the figure that was deleted from it.
    int Inked = 0;
    for (int Y = 0; Y < Video.First.height(); ++Y)
        for (int X = 0; X < Video.First.width(); ++X)
            Inked += qGray(Video.First.pixel(X, Y)) < 128;
    EXPECT_GT(Inked, 5);
    TAnimationLoad Saved = LoadAnimationFile(Dir.filePath("edited.mvx"));
    ASSERT_TRUE(Saved.Animation);
    EXPECT_EQ(Saved.Animation->Frames.size(), 4u);
}

// A height typed past the largest the format takes becomes the largest, and the
// window says so; no digit is dropped. The size line notes even sizes only when
// the height had to change.
TEST_F(ExportMenuTest, TheHeightBoxTakesWhatIsTypedUpToItsLargest) {
    AddFrames(1);
    const struct {
        const char* Typed;
        TVideoChoice Choice;
        int Height;
        const char* Shown;
    } Cases[] = {
        {"4000", TVideoChoice::Wmv, 2160, "2160 is the largest height for video\n3840 × 2160 pixels"},
        {"2161", TVideoChoice::Wmv, 2160, "2160 is the largest height for video\n3840 × 2160 pixels"},
        {"99999", TVideoChoice::Wmv, 2160, "2160 is the largest height for video\n3840 × 2160 pixels"},
        {"400", TVideoChoice::Mpeg4, 400, "710 × 400 pixels"},
        {"401", TVideoChoice::Mpeg4, 401, "712 × 400 pixels: this format needs even sizes"},
        {"720", TVideoChoice::Wmv, 720, "1280 × 720 pixels"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Typed);
        Asked->Files = {Dir.filePath("walk.wmv")};
        int Height = 0;
        QString Shown;
        QTimer::singleShot(0, [&] {
            TVideoForm& Options = *Form->Exports->VideoOptions();
            Options.CodecComboBox->setCurrentIndex(int(Case.Choice));
            Options.SpinBox1->setFocus();
            Options.SpinBox1->selectAll();
            QTest::keyClicks(Options.SpinBox1, QString::fromLatin1(Case.Typed));
            // Tab takes the number, as Export would.
            Options.SpinBox1->interpretText();
            Height = Options.SpinBox1->value();
            Shown = Options.SizeLabel->text();
            Options.reject();
        });
        Entry(QStringLiteral("Video"))->trigger();
        EXPECT_EQ(Height, Case.Height);
        EXPECT_EQ(Shown, QString::fromUtf8(Case.Shown));
    }
}

// The name typed in the save dialog chooses the format when its extension is
// one the window offers; a name without one gets the chosen format's.
TEST_F(ExportMenuTest, TheTypedNameChoosesTheFormat) {
    AddFrames(2);
    const struct {
        const char* Typed;
        TVideoChoice Shown;
        const char* Written;
    } Cases[] = {
        {"big.mp4", TVideoChoice::H264, "big.mp4"},
        {"big.webm", TVideoChoice::WebM, "big.webm"},
        {"plain", TVideoChoice::Wmv, "plain.wmv"},
        {"my.walk", TVideoChoice::Wmv, "my.walk.wmv"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Typed);
        Asked->Files = {Dir.filePath(QString::fromLatin1(Case.Typed))};
        TVideoChoice Shown = TVideoChoice::Wmv;
        WithVideoOptions(
            [&](TVideoForm& AForm) { Shown = TVideoChoice(AForm.CodecComboBox->currentIndex()); });
        // Each case starts from the list's first entry.
        Form->Exports->VideoOptions()->CodecComboBox->setCurrentIndex(int(TVideoChoice::Wmv));
        Entry(QStringLiteral("Video"))->trigger();
        ASSERT_TRUE(WaitForExport());
        EXPECT_EQ(Shown, Case.Shown);
        EXPECT_GT(QFileInfo(Dir.filePath(QString::fromLatin1(Case.Written))).size(), 0);
    }
    // Separate Images: .jpg picks JPEG.
    Asked->Files = {Dir.filePath("shot.jpg")};
    bool Jpeg = false;
    QTimer::singleShot(0, [&] {
        Jpeg = Form->Exports->ImageOptions()->JpegButton->isChecked();
        Form->Exports->ImageOptions()->accept();
    });
    Entry(QStringLiteral("Separate Images"))->trigger();
    EXPECT_TRUE(Jpeg);
    EXPECT_TRUE(QFileInfo::exists(Dir.filePath("shot/shot_0000.jpg")));
}

// The save dialog starts beside the animation; the end of the export says where
// the file went, opens its folder, and says why when it stopped early.
TEST_F(ExportMenuTest, TheExportStartsBesideTheAnimationAndEndsSayingWhereItWent) {
    AddFrames(2);
    ASSERT_TRUE(QDir().mkpath(Dir.filePath("scenes")));
    const QString Animation = Dir.filePath("scenes/walk.mvx");
    Asked->Files = {Animation};
    Form->Session().Files().SaveAs();
    ASSERT_EQ(Form->Session().MvxPath(), Animation);

    QList<QUrl> Opened;
    Form->OpenUrl = [&](const QUrl& AUrl) {
        Opened << AUrl;
        return true;
    };
    Asked->FileStarts.clear();
    Asked->Files = {Dir.filePath("scenes/walk.gif")};
    WithVideoOptions([](TVideoForm&) {});
    Entry(QStringLiteral("Animated GIF"))->trigger();
    ASSERT_TRUE(WaitForExport());
    EXPECT_EQ(Asked->FileStarts, QStringList{Dir.filePath("scenes/walk.gif")});
    TProgressForm& Progress = *Form->Exports->Progress;
    EXPECT_TRUE(Progress.Result->isVisibleTo(&Progress));
    EXPECT_EQ(Progress.Result->text(),
              "Written to " + QDir::toNativeSeparators(Dir.filePath("scenes/walk.gif")));
    EXPECT_EQ(Progress.Percent->text(), QStringLiteral("100 %"));
    Progress.FolderButton->click();
    EXPECT_EQ(Opened, QList<QUrl>{QUrl::fromLocalFile(Dir.filePath("scenes"))});

    // Images that cannot be written: nothing went anywhere, and the reason shows.
    WriteWholeFile(Dir.filePath("blocked"), "a file, not a folder");
    Asked->Files = {Dir.filePath("blocked/shot.png")};
    QTimer::singleShot(0, [this] {
        Form->Exports->ImageOptions()->CreateFolderCheckBox->setChecked(false);
        Form->Exports->ImageOptions()->accept();
    });
    Entry(QStringLiteral("Separate Images"))->trigger();
    EXPECT_EQ(Progress.windowTitle(), QStringLiteral("Video Export Incomplete"));
    EXPECT_TRUE(Progress.Result->text().contains(QStringLiteral("Could not create a file in")))
        << Progress.Result->text().toStdString();
    EXPECT_FALSE(Progress.FolderButton->isVisibleTo(&Progress));
}

// H.264 keeps a constant quality, set in place of the bit rate, which the
// classic formats keep.
TEST_F(ExportMenuTest, HighDefinitionVideoTakesAQualityAndTheOthersABitRate) {
    AddFrames(1);
    Asked->Files = {Dir.filePath("walk.mp4")};
    bool QualityShown = false, RateShown = true, RateShownForWmv = false;
    QTimer::singleShot(0, [&] {
        TVideoForm& Options = *Form->Exports->VideoOptions();
        ASSERT_EQ(TVideoChoice(Options.CodecComboBox->currentIndex()), TVideoChoice::H264);
        QualityShown = Options.QualityNumberBox->isVisibleTo(&Options);
        RateShown = Options.BitrateNumberBox->isVisibleTo(&Options);
        Options.QualityNumberBox->setValue(18);
        EXPECT_TRUE(Options.Job(Dir.filePath("walk.mp4")).Options.ConstantQuality);
        EXPECT_EQ(Options.Job(Dir.filePath("walk.mp4")).Options.Quality, 18);
        Options.CodecComboBox->setCurrentIndex(int(TVideoChoice::Wmv));
        RateShownForWmv = Options.BitrateNumberBox->isVisibleTo(&Options) &&
                          !Options.QualityNumberBox->isVisibleTo(&Options);
        Options.reject();
    });
    Entry(QStringLiteral("Video"))->trigger();
    EXPECT_TRUE(QualityShown);
    EXPECT_FALSE(RateShown);
    EXPECT_TRUE(RateShownForWmv);
}

// The "Sound" tick shows only with sound; the export keeps the sound it started
// with, whatever happens to the project's meanwhile, and leaves it out unticked.
TEST_F(ExportMenuTest, TheSoundTickAndTheSoundAnExportStartedWith) {
    AddFrames(3);
    bool Shown = true;
    Asked->Files = {Dir.filePath("silent.avi")};
    WithVideoOptions([&](TVideoForm& AForm) {
        Shown = AForm.SoundCheckBox->isVisible();
        AForm.CodecComboBox->setCurrentIndex(int(TVideoChoice::Ffv1));
        AForm.SpinBox1->setValue(32);
    });
    Entry(QStringLiteral("Video"))->trigger();
    ASSERT_TRUE(WaitForExport());
    EXPECT_FALSE(Shown) << "no sound, no tick";

    Form->Session().Sound().Place(
        TSoundTrack::FromSamples(std::vector<int16_t>(TrackRate * 2, 9000), "hum.wav"));
    for (const bool Ticked : {true, false}) {
        SCOPED_TRACE(Ticked);
        const QString Path = Dir.filePath(Ticked ? "with.avi" : "without.avi");
        Asked->Files = {Path};
        WithVideoOptions([&](TVideoForm& AForm) {
            Shown = AForm.SoundCheckBox->isVisible();
            AForm.SoundCheckBox->setChecked(Ticked);
            AForm.CodecComboBox->setCurrentIndex(int(TVideoChoice::Ffv1));
            AForm.SpinBox1->setValue(32);
        });
        Entry(QStringLiteral("Video"))->trigger();
        EXPECT_TRUE(Shown);
        // Taken away while the export runs: the export has its own copy.
        Form->Session().Sound().Remove();
        ASSERT_TRUE(WaitForExport());
        TSoundTrack Back;
        QString Error;
        EXPECT_EQ(ImportSound(Path, Back, Error), Ticked) << Error.toStdString();
        if (Ticked) {
            EXPECT_EQ(Back.Samples->at(100), 9000);
        }
        Form->Session().Undo();
        ASSERT_FALSE(Form->Session().Sound().Track().Empty());
    }
}
