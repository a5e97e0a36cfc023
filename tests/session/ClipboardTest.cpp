// Copy and paste of figures, frames and the camera through the session: within
// one project, into another project (as another running copy would paste), and
// of damaged or foreign clipboard data.

#include "session/EditSession.h"

#include "FrameConsistency.h"
#include "ScriptedAsker.h"
#include "TestSupport.h"
#include "animation/Document.h"
#include "files/ClipboardData.h"
#include "model/app/MultiLanguage.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/BackgroundRegistry.h"
#include "session/ClipboardStore.h"

#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <utility>

namespace {
// The edition is given to the session, so the legacy subclass runs the same helpers against the
// earlier edition's clipboard format.
class ClipboardTest : public TScriptedTest {
protected:
    explicit ClipboardTest(TEdition AEdition = TEdition::Current) : Session(AEdition) {}
    void SetUp() override {
        TScriptedTest::SetUp();
        UseProject(Session.Project());
        // The system clipboard and the stored file of every kind are cleared first, so a paste
        // sees only what the test itself copied or put.
        QGuiApplication::clipboard()->clear();
        for (const TClipKind Kind : {TClipKind::Figures, TClipKind::Frames, TClipKind::Camera})
            QFile::remove(ClipboardStore::FilePath(Kind));
        ASSERT_TRUE(Session.Files().NewProject());
    }

    // Another running copy: the same program, a project of its own.
    void StartAnotherProject() {
        // The project is marked saved, so starting the next one has no unsaved changes to raise.
        Session.SetSaved(true);
        // A pose left in the new frame is let go, as the other copy never had it.
        const std::deque<TAnswer> Later = std::exchange(Asked->Answers, {TAnswer::Yes});
        const QStringList AskedBefore = Asked->Questions;
        ASSERT_TRUE(Session.Files().NewProject());
        Asked->Answers = Later;
        Asked->Questions = AskedBefore;
        // The new project must carry a non-zero stamp.
        ASSERT_NE(Document().ProjectStamp, 0);
    }

    // A user type, the stick figure under another name and colour.
    uint16_t AddUserType(const QString& AName, TColor AColor) {
        auto Type = std::make_unique<TFigureType>();
        // Copies type 1 and recolours every segment, so two calls with equal name and colour give
        // equal types.
        Type->Assign(FigureTypes()[1]);
        for (TSegment& Segment : Type->Segments)
            Segment.Color = AColor;
        return Session.Registries().RegisterFigureType(std::move(Type), AName);
    }

    // A frame whose second figure is joined to the first's vertex 2.
    void MakeJoinedPair() {
        // The fresh frame already has figure 0, so this new figure is index 1. It is joined to
        // figure 0's vertex 2, the join is recorded as one undo step, and both figures are left
        // selected for copying.
        Session.Figures().AddFigure(1, {300, 100}, false, 1);
        Session.EditFrame().SelectFigure(1, true);
        Session.EditFrame().StartAttaching(1);
        ASSERT_TRUE(Session.EditFrame().AttachFigure(1, 0, 2, true));
        Session.AssignUndo(TPhraseType::MUndoJoin);
        Session.EditFrame().SelectAll();
    }

    TEditSession Session;
};

// The same with the earlier edition's session.
class LegacyClipboardTest : public ClipboardTest {
protected:
    LegacyClipboardTest() : ClipboardTest(TEdition::Legacy) {}
};

TEST_F(ClipboardTest, FiguresKeepTheirIdentityAndJoinsWithinTheirProject) {
    MakeJoinedPair();
    // The IDs are kept so they can be compared after the paste.
    const int32_t ParentID = Session.EditFrame().Figures[0].ID, ChildID = Session.EditFrame().Figures[1].ID;
    Session.Clipboard().CopyFigures();
    Session.Frames().AddFrame();
    // A new frame without those figures: they come back as they were.
    Session.EditFrame().SelectAll();
    Session.Figures().DeleteSelected();
    ASSERT_EQ(Session.EditFrame().NumFigures(), 0);
    ASSERT_TRUE(Session.Clipboard().PasteFigures());
    TFigures& Frame = Session.EditFrame();
    ASSERT_EQ(Frame.NumFigures(), 2);
    // Within the same project free IDs are kept, and the join still points at index 0.
    EXPECT_EQ(Frame.Figures[0].ID, ParentID);
    EXPECT_EQ(Frame.Figures[1].ID, ChildID);
    EXPECT_TRUE(Frame.Figures[1].Attachment.Attached);
    EXPECT_EQ(Frame.Figures[1].Attachment.Figure, 0);
    EXPECT_EQ(Frame.NumSelected(), 2);
    EXPECT_TRUE(FrameConsistent(Frame));
    // The paste is one undo step under the paste caption.
    EXPECT_EQ(Session.UndoCaption(), QStringLiteral("Undo ") + Phrase(TPhraseType::MUndoPaste));

    // A second paste into the same frame: those IDs are taken, so all are new.
    ASSERT_TRUE(Session.Clipboard().PasteFigures());
    ASSERT_EQ(Frame.NumFigures(), 4);
    for (int Fig : {2, 3})
        EXPECT_GT(Frame.Figures[Fig].ID, ChildID);
    EXPECT_TRUE(Frame.Figures[3].Attachment.Attached);
    EXPECT_EQ(Frame.Figures[3].Attachment.Figure, 2);
    EXPECT_TRUE(FrameConsistent(Frame));
    EXPECT_TRUE(Asked->Told.isEmpty());
}

TEST_F(ClipboardTest, ACopiedChildWithoutItsParentComesUnjoined) {
    MakeJoinedPair();
    // Only the child is left selected for copying, so its parent is not in the clipboard.
    Session.EditFrame().SelectFigure(1, true);
    Session.Clipboard().CopyFigures();
    ASSERT_TRUE(Session.Clipboard().PasteFigures());
    const TFigure& Pasted = Session.EditFrame().Figures.back();
    EXPECT_FALSE(Pasted.Attachment.Attached);
    EXPECT_TRUE(FrameConsistent(Session.EditFrame()));
}

TEST_F(ClipboardTest, FiguresFromAnotherProjectMatchTypesTheProjectHas) {
    const uint16_t Bob = AddUserType(QStringLiteral("Bob"), 0x0000FF);
    Session.Figures().AddFigure(Bob, {200, 200}, false, 1);
    Session.EditFrame().SelectAll();
    Session.Clipboard().CopyFigures();

    // Another project with an equal Bob and a different Jim of the same shape.
    StartAnotherProject();
    // An equal Bob (same shape and colour) in the new project is matched, so no type is added.
    const uint16_t OtherBob = AddUserType(QStringLiteral("Bob"), 0x0000FF);
    const uint16_t Before = NumFigureTypes();
    const int32_t LastID = Document().LastFigureID;
    ASSERT_TRUE(Session.Clipboard().PasteFigures());
    EXPECT_EQ(NumFigureTypes(), Before) << "the equal type is used, not added";
    const TFigures& Frame = Session.EditFrame();
    // The fresh frame's own figure plus the two pasted ones; the pasted Bob is the last.
    ASSERT_EQ(Frame.NumFigures(), 3);
    EXPECT_EQ(Frame.Figures[2].FigType(), OtherBob);
    for (int Fig : {1, 2})
        EXPECT_GT(Frame.Figures[Fig].ID, LastID) << "figures of another project get new IDs";

    // The same name with another look is another type.
    StartAnotherProject();
    // Same name, other colour: the type is added and renamed with the numbered suffix.
    AddUserType(QStringLiteral("Bob"), 0x00FF00);
    ASSERT_TRUE(Session.Clipboard().PasteFigures());
    EXPECT_EQ(FigureTypes().Name(Session.EditFrame().Figures.back().FigType()), QStringLiteral("Bob(2)"));
}

TEST_F(ClipboardTest, FramesGoIntoAFreshProjectWithTheirSizeRateBackgroundsAndTypes) {
    const uint16_t Bob = AddUserType(QStringLiteral("Bob"), 0x0000FF);
    // A solid background entered straight into the registry, without the session asking for a
    // name.
    auto Sky = std::make_unique<TImageGeneral>();
    Sky->SetFormat(TImageFormat::ifSolid);
    Sky->SetColor1(0xFF80C0FF);
    Sky->SetSize(640, 360);
    const uint16_t SkyIndex = Backgrounds().Add(std::move(Sky), QStringLiteral("Sky"));
    TDocument& Doc = Document();
    Doc.AnimWidth = 800;
    Doc.AnimHeight = 450;
    Doc.FrameRate = 24;
    Session.Figures().AddFigure(Bob, {200, 200}, false, 1);
    Session.Frames().AddFrame();
    Session.Frames().AddFrame();
    Doc.Frames[0]->SetBackground(SkyIndex);
    // Blending from no picture towards the sky.
    Doc.Frames[1]->SetBackground2(SkyIndex);
    Doc.Frames[1]->SetBackgroundRatio(100);
    // Frames 0 and 1 are selected as a range; the third frame stays out of the copy.
    Session.Frames().SelectFrame(0, TFrameSelect::Single);
    Session.Frames().SelectFrame(1, TFrameSelect::Range);
    Session.Clipboard().CopyFrames();

    StartAnotherProject();
    ASSERT_EQ(Doc.NumFrames(), 0);
    // Into a fresh project the frames bring the size and rate, Sky (index 1) and Bob (index 2,
    // after the two types the project already has).
    ASSERT_TRUE(Session.Clipboard().PasteFrames(0));
    ASSERT_EQ(Doc.NumFrames(), 2);
    EXPECT_EQ(Doc.AnimWidth, 800);
    EXPECT_EQ(Doc.AnimHeight, 450);
    EXPECT_EQ(Doc.FrameRate, 24);
    ASSERT_EQ(NumBackgrounds(), 2);
    ASSERT_EQ(NumFigureTypes(), 3);
    EXPECT_EQ(Doc.Frames[0]->Background(), 1);
    EXPECT_EQ(Doc.Frames[1]->Background(), 0);
    EXPECT_EQ(Doc.Frames[1]->Background2(), 1);
    EXPECT_EQ(Doc.Frames[1]->BackgroundRatio(), 100);
    EXPECT_EQ(Doc.Frames[1]->Figures[1].FigType(), 2);
    // The frames' figures keep their identity among themselves, so they tween.
    EXPECT_EQ(Doc.Frames[0]->Figures[1].ID, Doc.Frames[1]->Figures[1].ID);
    EXPECT_EQ(Doc.Frames[0]->Figures[1].Next, 1);
    for (const auto& Frame : Doc.Frames)
        EXPECT_TRUE(FrameConsistent(*Frame));

    // Pasted again, before the first frame: nothing is added twice.
    ASSERT_TRUE(Session.Clipboard().PasteFrames(0));
    EXPECT_EQ(Doc.NumFrames(), 4);
    EXPECT_EQ(NumBackgrounds(), 2);
    EXPECT_EQ(NumFigureTypes(), 3);
    EXPECT_NE(Doc.Frames[0]->Figures[1].ID, Doc.Frames[2]->Figures[1].ID);
    // One undo step takes the frames out again.
    ASSERT_TRUE(Session.Undo());
    EXPECT_EQ(Doc.NumFrames(), 2);
    EXPECT_TRUE(Asked->Told.isEmpty());
}

TEST_F(ClipboardTest, TheCameraGoesToTheEditFrame) {
    Session.EditFrame().Camera.Pos = {40, -20};
    Session.EditFrame().Camera.Scale = 1.5f;
    Session.EditFrame().Camera.Angle = 0.25f;
    Session.Clipboard().CopyCamera();
    Session.Frames().AddFrame();
    // The new frame's camera is reset, so only the paste can bring the values back.
    Session.EditFrame().Camera.Reset();
    ASSERT_TRUE(Session.Clipboard().PasteCamera());
    EXPECT_EQ(Session.EditFrame().Camera.Pos, (TPointF{40, -20}));
    EXPECT_FLOAT_EQ(Session.EditFrame().Camera.Scale, 1.5f);
    EXPECT_DOUBLE_EQ(Session.EditFrame().Camera.Angle, 0.25);
}

TEST_F(ClipboardTest, TheNewerOfTheSystemClipboardAndTheFileIsPasted) {
    Session.EditFrame().SelectAll();
    Session.Clipboard().CopyFigures();
    const QMimeData* Held = QGuiApplication::clipboard()->mimeData();
    // A copy puts the figures under the program's own type and also a picture for other programs.
    ASSERT_TRUE(Held->hasFormat(QStringLiteral("application/x-movra-figures")));
    EXPECT_TRUE(Held->hasImage()) << "other programs get a picture";

    // Another running copy copied two figures since, to the system clipboard.
    Session.Figures().AddFigure(1, {100, 100}, false, 1);
    Session.EditFrame().SelectAll();
    // A block built from the current frame's two figures, stamped one minute ahead, so it is newer
    // than the file the earlier copy wrote. QClipboard takes ownership of the QMimeData.
    auto* Newer = new QMimeData;
    Newer->setData(QStringLiteral("application/x-movra-figures"),
                   FigureClipBytes(Project(), Session.EditFrame()));
    Newer->setData(QStringLiteral("application/x-movra-copied-at"),
                   QByteArray::number(QDateTime::currentMSecsSinceEpoch() + 60000));
    QGuiApplication::clipboard()->setMimeData(Newer);
    const int Before = Session.EditFrame().NumFigures();
    ASSERT_TRUE(Session.Clipboard().PasteFigures());
    // Two figures added shows the system clipboard's block was pasted, not the file's.
    EXPECT_EQ(Session.EditFrame().NumFigures(), Before + 2);
}

TEST_F(ClipboardTest, DamagedOrForeignDataPastesNothing) {
    Session.EditFrame().SelectAll();
    // Valid blocks are built first; each case then damages a copy of them.
    const QByteArray Figures = FigureClipBytes(Project(), Session.EditFrame());
    Session.Frames().AddFrame();
    Session.Frames().SelectFrame(0, TFrameSelect::Single);
    const QByteArray Frames = FrameClipBytes(Project(), {0});
    ASSERT_GT(Figures.size(), 40);
    // Returns a copy of the bytes with one byte set, leaving the original block intact for the
    // other cases.
    const auto Changed = [](QByteArray ABytes, int AAt, char AValue) {
        ABytes[AAt] = AValue;
        return ABytes;
    };
    struct TCase {
        const char* Name;
        TClipKind Kind;
        QByteArray Bytes;
        TPhraseType Told;
    };
    const TCase Cases[] = {
        {"empty", TClipKind::Figures, QByteArray(), TPhraseType::CorruptedFile},
        {"cut short", TClipKind::Figures, Figures.left(Figures.size() - 3), TPhraseType::CorruptedFile},
        {"version 4", TClipKind::Figures, Changed(Figures, 8, 4), TPhraseType::MvxWrongVer},
        {"figure count beyond the bytes", TClipKind::Figures, Changed(Figures, 10, char(0xFF)),
         TPhraseType::CorruptedFile},
        {"frames cut short", TClipKind::Frames, Frames.left(Frames.size() / 2), TPhraseType::CorruptedFile},
        {"frames of version 9", TClipKind::Frames, Changed(Frames, 8, 9), TPhraseType::MvxWrongVer},
        {"camera cut short", TClipKind::Camera, QByteArray(5, '\0'), TPhraseType::CorruptedFile},
        {"camera of NaNs", TClipKind::Camera, QByteArray(1, 0) + QByteArray(63, char(0xFF)),
         TPhraseType::CorruptedFile},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Asked->Told.clear();
        // The block is stored for its kind, and the paste of that kind must fail with exactly one
        // message.
        ClipboardStore::Put(Case.Kind, Case.Bytes);
        const int FiguresBefore = Session.EditFrame().NumFigures();
        const int FramesBefore = Document().NumFrames();
        const uint16_t TypesBefore = NumFigureTypes();
        const TCamera CameraBefore = Session.EditFrame().Camera;
        // The kind decides which paste is tried.
        const bool Pasted = Case.Kind == TClipKind::Figures  ? Session.Clipboard().PasteFigures()
                            : Case.Kind == TClipKind::Frames ? Session.Clipboard().PasteFrames(0)
                                                             : Session.Clipboard().PasteCamera();
        EXPECT_FALSE(Pasted);
        EXPECT_EQ(Asked->Told, QStringList{Phrase(Case.Told)});
        // A failed paste must change nothing: figures, frames, types and the camera position stay
        // as they were.
        EXPECT_EQ(Session.EditFrame().NumFigures(), FiguresBefore);
        EXPECT_EQ(Document().NumFrames(), FramesBefore);
        EXPECT_EQ(NumFigureTypes(), TypesBefore);
        EXPECT_EQ(Session.EditFrame().Camera.Pos, CameraBefore.Pos);
    }
}

TEST_F(ClipboardTest, PastesReachTheSelectedFramesWhenTheUserAgrees) {
    Session.Figures().AddFigure(1, {100, 100}, false, 1);
    // Only the added figure is copied, together with a camera at 25,5.
    Session.EditFrame().SelectFigure(1, true);
    Session.Clipboard().CopyFigures();
    Session.EditFrame().Camera.Pos = {25, 5};
    Session.Clipboard().CopyCamera();

    StartAnotherProject();
    for (int I = 0; I < 3; ++I)
        Session.Frames().AddFrame();
    Session.Frames().SelectFrame(0, TFrameSelect::Single);
    Session.Frames().SelectFrame(2, TFrameSelect::Range);
    // Two Yes answers are queued: one for the figure paste, one for the camera paste, each asked
    // once for the selection.
    Asked->Answers = {TAnswer::Yes, TAnswer::Yes};
    ASSERT_TRUE(Session.Clipboard().PasteFigures());
    EXPECT_EQ(Asked->Questions.size(), 1);
    // The same figure everywhere, so that it tweens from frame to frame.
    const int32_t ID = Session.EditFrame().Figures.back().ID;
    for (int F = 0; F < 3; ++F) {
        const TFigures& Frame = *Document().Frames[F];
        ASSERT_EQ(Frame.NumFigures(), 2) << F;
        EXPECT_EQ(Frame.Figures.back().ID, ID) << F;
        EXPECT_TRUE(FrameConsistent(Frame)) << F;
    }
    ASSERT_TRUE(Session.Clipboard().PasteCamera());
    EXPECT_EQ(Asked->Questions.size(), 2);
    for (int F = 0; F < 3; ++F)
        EXPECT_EQ(Document().Frames[F]->Camera.Pos, (TPointF{25, 5})) << F;
}
} // namespace

// The earlier edition's blocks travel on the system clipboard alone, under its
// own types, so another copy of it (a fresh project here) pastes them.
TEST_F(LegacyClipboardTest, TheEarlierEditionRoundTripsFiguresAndFramesThroughTheSystemClipboard) {
    const uint16_t Bob = AddUserType(QStringLiteral("Bob"), 0x0000FF);
    MakeJoinedPair();
    Session.Figures().AddFigure(Bob, {200, 200}, false, 1);
    Session.EditFrame().SelectAll();
    Session.Clipboard().CopyFigures();
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    // The earlier edition's block starts with its version byte, 4, and no clipboard file is
    // written.
    ASSERT_TRUE(Data->hasFormat("application/x-movra4-figures"));
    EXPECT_EQ(Data->data("application/x-movra4-figures").at(0), 4) << "starts with the version byte";
    EXPECT_FALSE(QFile::exists(ClipboardStore::FilePath(TClipKind::Figures)));
    Session.Frames().AddFrame();
    // Frame 0 is given a tween of 3, which the paste must bring back.
    Session.Frames().SetFrameTween(0, 3, false);
    Session.Frames().SelectFrame(0, TFrameSelect::Single);
    Session.Clipboard().CopyFrames();
    // Copying frames replaces the figures block on the system clipboard.
    EXPECT_TRUE(ClipboardStore::SystemClipboardHolds(TClipKind::Frames, TEdition::Legacy));
    EXPECT_FALSE(ClipboardStore::SystemClipboardHolds(TClipKind::Figures, TEdition::Legacy));

    StartAnotherProject();
    // The fresh project gets one frame: the original figure, the joined child and Bob, found by
    // name, with the join kept.
    ASSERT_TRUE(Session.Clipboard().PasteFrames(0));
    ASSERT_EQ(Document().NumFrames(), 1);
    const TFigures& Pasted = *Document().Frames[0];
    EXPECT_EQ(Pasted.FrameTween(), 3) << "the repeat count";
    ASSERT_EQ(Pasted.NumFigures(), 3);
    EXPECT_EQ(FigureTypes().Name(Pasted.Figures[2].FigType()), QStringLiteral("Bob"));
    EXPECT_TRUE(Pasted.Figures[1].Attachment.Attached);
    EXPECT_TRUE(FrameConsistent(Pasted));
}

TEST_F(LegacyClipboardTest, DamagedEarlierEditionBlocksPasteNothing) {
    Session.EditFrame().SelectAll();
    // Valid earlier-edition blocks are built first; each case damages a copy of them.
    const QByteArray Figures = LegacyFigureClipBytes(Project(), Session.EditFrame());
    Session.Frames().AddFrame();
    Session.Frames().SelectFrame(0, TFrameSelect::Single);
    const QByteArray Frames = LegacyFrameClipBytes(Project(), {0});
    const auto Changed = [](QByteArray ABytes, int AAt, char AValue) {
        ABytes[AAt] = AValue;
        return ABytes;
    };
    // Figures: version, type count (2), frame count and background, figure count.
    struct TCase {
        const char* Name;
        TClipKind Kind;
        QByteArray Bytes;
        TPhraseType Told;
    };
    const TCase Cases[] = {
        {"empty", TClipKind::Figures, QByteArray(), TPhraseType::CorruptedFile},
        {"version 5", TClipKind::Figures, Changed(Figures, 0, 5), TPhraseType::MvxWrongVer},
        {"cut short", TClipKind::Figures, Figures.left(Figures.size() - 3), TPhraseType::CorruptedFile},
        {"type count beyond the bytes", TClipKind::Figures, Changed(Figures, 2, char(0x40)),
         TPhraseType::CorruptedFile},
        {"a background it does not carry", TClipKind::Figures, Changed(Figures, 5, 1),
         TPhraseType::CorruptedFile},
        {"figure count beyond the bytes", TClipKind::Figures, Changed(Figures, 7, char(0x7F)),
         TPhraseType::CorruptedFile},
        {"an unknown figure type", TClipKind::Figures, Changed(Figures, 12, 9), TPhraseType::CorruptedFile},
        {"frames of version 1", TClipKind::Frames, Changed(Frames, 0, 1), TPhraseType::MvxWrongVer},
        {"frames cut short", TClipKind::Frames, Frames.left(Frames.size() - 5), TPhraseType::CorruptedFile},
        {"frame count beyond the bytes", TClipKind::Frames, Changed(Frames, 12, char(0x7F)),
         TPhraseType::CorruptedFile},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Asked->Told.clear();
        // Stored for the earlier edition, so the paste reads the system clipboard under that
        // edition's type.
        ClipboardStore::Put(Case.Kind, Case.Bytes, {}, TEdition::Legacy);
        const int FiguresBefore = Session.EditFrame().NumFigures();
        const int FramesBefore = Document().NumFrames();
        const uint16_t TypesBefore = NumFigureTypes();
        // Each damaged block fails with one message and leaves figures, frames and types
        // unchanged.
        EXPECT_FALSE(Case.Kind == TClipKind::Figures ? Session.Clipboard().PasteFigures()
                                                     : Session.Clipboard().PasteFrames(0));
        EXPECT_EQ(Asked->Told, QStringList{Phrase(Case.Told)});
        EXPECT_EQ(Session.EditFrame().NumFigures(), FiguresBefore);
        EXPECT_EQ(Document().NumFrames(), FramesBefore);
        EXPECT_EQ(NumFigureTypes(), TypesBefore);
    }
}
