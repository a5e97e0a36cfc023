/*
 * Lets the user place a sprite's anchor and end handles on a picture. LoadImage reads and checks
 * the picture into FSourceBitmap, and Initialise builds the sprite from it, copies its two points
 * into TSpriteHandles, sizes the canvas and runs the dialog modally. Drags on TSpriteCanvas and
 * arrow keys both go through MoveHandle, which keeps the handles on the picture and apart, rounds
 * them into the sprite's integer points and refreshes the labels and canvas.
 */
#include "editor/dialogs/SpriteForm.h"

#include "model/app/Asker.h"
#include "model/app/Captions.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/core/Bitmaps.h"
#include "model/core/Common.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
QColor HandleColour(TColor AColor) {
    // TColor keeps red in the low byte, then green, then blue, so 0x0000FF gives pure red.
    return QColor(int(AColor & 0xFF), int((AColor >> 8) & 0xFF), int((AColor >> 16) & 0xFF));
}

QString PointText(TPointF APoint) {
    return FormatNumber(2, APoint.X) + QStringLiteral(" , ") + FormatNumber(2, APoint.Y);
}
} // namespace

bool TSpriteHandles::Move(int AHandle, TPointF APoint) {
    // The point is clamped to the picture, 0..Width and 0..Height inclusive, before the distance
    // test. For example, with the other handle at (2,0), a drag to (-3,0) clamps to (0,0), which
    // is 2 pixels away and under MinDistance 4, so nothing moves.
    const TPointF P{std::clamp(APoint.X, 0.0f, float(Width)), std::clamp(APoint.Y, 0.0f, float(Height))};
    const TPointF Other = AHandle == 0 ? End : Anchor;
    if (std::hypot(P.X - Other.X, P.Y - Other.Y) < MinDistance)
        return false;
    (AHandle == 0 ? Anchor : End) = P;
    return true;
}

double TSpriteHandles::AngleDegrees() const {
    // Y grows downwards on the screen, so an end straight below the anchor gives 90 and one
    // straight to its right gives 0.
    return std::atan2(End.Y - Anchor.Y, End.X - Anchor.X) * 180 / Pi;
}

// The picture on a checkerboard inside a dashed frame, with the two handles.
class TSpriteCanvas : public QWidget {
public:
    // Mouse tracking delivers moves with no button held too; mouseMoveEvent acts only while
    // FDragged names a handle.
    explicit TSpriteCanvas(TSpriteForm& AForm) : FForm(AForm) { setMouseTracking(true); }
    void Rebuild(const QImage& APicture) {
        FPicture = APicture;
        // The canvas is the picture plus Margin on every side, so handles on the edges still draw
        // whole; a 100x50 picture gives a 132x82 canvas.
        const QSize Size = APicture.size() + QSize(2 * TSpriteForm::Margin, 2 * TSpriteForm::Margin);
        setFixedSize(Size);
        FCheque = QImage(Size, QImage::Format_ARGB32_Premultiplied);
        // The checkerboard and dashed frame are drawn once here into FCheque rather than on every
        // paint.
        FillCheckerboard(FCheque, 10, 0xFFFFFFFF, 0xFFE0E0E0);
        QPainter Painter(&FCheque);
        QPen Dashes(Qt::black, 1);
        Dashes.setDashPattern({2, 4});
        Painter.setPen(Dashes);
        // The extra half pixel puts the one-pixel dashed line on pixel centres so it stays sharp.
        const double M = TSpriteForm::Margin + 0.5;
        Painter.drawRect(QRectF(M, M, APicture.width(), APicture.height()));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter Painter(this);
        Painter.drawImage(0, 0, FCheque);
        Painter.drawImage(TSpriteForm::Margin, TSpriteForm::Margin, FPicture);
        Painter.setRenderHint(QPainter::Antialiasing);
        // Handle positions are in picture coordinates, so the painter moves to the picture's
        // corner first.
        Painter.translate(TSpriteForm::Margin, TSpriteForm::Margin);
        const TSpriteHandles& H = FForm.Handles();
        // The radius is never below 3 pixels, however small HandleMaxSize is set.
        const float Radius = std::max(3.0f, Settings().HandleMaxSize / 2.0f);
        const std::pair<TPointF, TColor> Handles[] = {{H.Anchor, Settings().HandleColOrigin},
                                                      {H.End, Settings().HandleColSeg}};
        for (const auto& [At, Colour] : Handles) {
            Painter.setPen(Qt::black);
            Painter.setBrush(HandleColour(Colour));
            Painter.drawEllipse(QPointF(At.X, At.Y), Radius, Radius);
        }
        // A thick round dot marks the handle that the arrow keys will move.
        const TPointF Chosen = FForm.Selected() == 0 ? H.Anchor : H.End;
        Painter.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
        Painter.drawPoint(QPointF(Chosen.X, Chosen.Y));
    }
    void mousePressEvent(QMouseEvent* AEvent) override {
        const TPointF P = PictureAt(AEvent->position());
        const TSpriteHandles& H = FForm.Handles();
        // The press may land a little outside the drawn circle: the reach is at least 5 pixels and
        // 2 more than the radius.
        const float Reach = std::max(5.0f, Settings().HandleMaxSize / 2.0f + 2);
        const auto Near = [&](TPointF AHandle) {
            return std::hypot(AHandle.X - P.X, AHandle.Y - P.Y) <= Reach;
        };
        // The end is tested first, so when both handles are within reach the end is taken; -1
        // means the press missed both.
        FDragged = Near(H.End) ? 1 : Near(H.Anchor) ? 0 : -1;
        if (FDragged >= 0)
            FForm.Select(FDragged);
    }
    void mouseMoveEvent(QMouseEvent* AEvent) override {
        if (FDragged >= 0)
            FForm.MoveHandle(FDragged, PictureAt(AEvent->position()));
    }
    void mouseReleaseEvent(QMouseEvent*) override { FDragged = -1; }

private:
    static TPointF PictureAt(QPointF APos) {
        // Widget position to picture position: the canvas is offset by Margin on each side.
        return {float(APos.x() - TSpriteForm::Margin), float(APos.y() - TSpriteForm::Margin)};
    }

    TSpriteForm& FForm;
    QImage FPicture;
    QImage FCheque;
    int FDragged = -1;
};

TSpriteForm::TSpriteForm(QWidget* AParent) : QDialog(AParent) {
    Captions().Bind(this, "windowTitle", TPhraseType::BSpriteFormCap);
    FCanvas = new TSpriteCanvas(*this);
    FScrollBox = new QScrollArea(this);
    FScrollBox->setWidget(FCanvas);
    FScrollBox->setAlignment(Qt::AlignCenter);
    // The arrow keys move a handle, not the view.
    FScrollBox->setFocusPolicy(Qt::NoFocus);
    AnchorLabel = new QLabel(this);
    EndPtLabel = new QLabel(this);
    EndPtLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AngleLabel = new QLabel(this);
    AngleLabel->setAlignment(Qt::AlignCenter);
    BindToolTip(AngleLabel, TPhraseType::BAngleBetween);
    auto* Labels = new QHBoxLayout;
    Labels->addWidget(AnchorLabel, 1);
    Labels->addWidget(AngleLabel, 1);
    Labels->addWidget(EndPtLabel, 1);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The dialog keeps the keys: the arrows move a handle, Return is OK.
    for (QAbstractButton* Button : Buttons->buttons())
        Button->setFocusPolicy(Qt::NoFocus);
    // The dialog takes the keyboard focus itself, since neither the scroll area nor the button
    // does.
    setFocusPolicy(Qt::StrongFocus);
    auto* Column = new QVBoxLayout(this);
    Column->addWidget(FScrollBox, 1);
    Column->addLayout(Labels);
    Column->addWidget(Buttons, 0, Qt::AlignHCenter);
}

bool TSpriteForm::LoadImage(const QString& APath) {
    QImage Picture;
    const TPictureLoad Loaded = LoadSpriteImage(Picture, APath);
    // A picture narrower than the handles' distance leaves them no room.
    if (Loaded == TPictureLoad::Ok &&
        (Picture.width() < TSpriteHandles::MinDistance || Picture.height() < TSpriteHandles::MinDistance)) {
        Asker().Inform(Phrase(TPhraseType::MSmallImage));
        return false;
    }
    switch (Loaded) {
    case TPictureLoad::Ok:
        FSourceBitmap = Picture;
        return true;
    case TPictureLoad::Missing:
        Asker().Inform(Phrase(TPhraseType::MFileNotExist));
        return false;
    case TPictureLoad::Unreadable:
        Asker().Inform(Phrase(TPhraseType::MFileTypeWrong));
        return false;
    case TPictureLoad::WrongSize:
        Asker().Inform(Phrase(TPhraseType::MSmallImage));
        return false;
    }
    // Reached only for a load result outside the cases above.
    return false;
}

bool TSpriteForm::Initialise() {
    FSprite.AssignFromBitmap(FSourceBitmap);
    // The handles start from the sprite's integer points; from here on they move as floats and go
    // back to the sprite rounded.
    FHandles = {{float(FSprite.Anchor().X), float(FSprite.Anchor().Y)},
                {float(FSprite.EndPt().X), float(FSprite.EndPt().Y)},
                FSprite.Width(),
                FSprite.Height()};
    FCanvas->Rebuild(FSprite.Bitmap());
    AnchorLabel->setStyleSheet(
        QStringLiteral("color: %1").arg(HandleColour(Settings().HandleColOrigin).name()));
    EndPtLabel->setStyleSheet(QStringLiteral("color: %1").arg(HandleColour(Settings().HandleColSeg).name()));
    FSelected = 0;
    ShowHandles();
    // Leaves room around the canvas for the labels and the button, kept between 250x200 and
    // 740x600; a larger picture scrolls.
    resize(std::clamp(FCanvas->width() + 40, 250, 740), std::clamp(FCanvas->height() + 110, 200, 600));
    // Focus on the dialog so the arrow keys reach keyPressEvent at once.
    setFocus();
    const bool Ok = exec() == QDialog::Accepted;
    // The source picture is dropped after each run, so LoadImage must succeed again before the
    // next Initialise.
    FSourceBitmap = QImage();
    return Ok;
}

void TSpriteForm::Select(int AHandle) {
    FSelected = AHandle;
    ShowHandles();
}

void TSpriteForm::MoveHandle(int AHandle, TPointF APoint) {
    // A refused move leaves both the handles and the sprite as they were.
    if (!FHandles.Move(AHandle, APoint))
        return;
    // The sprite keeps whole pixels; std::lround rounds halves away from zero, so 2.5 becomes 3.
    FSprite.SetPoints({int32_t(std::lround(FHandles.Anchor.X)), int32_t(std::lround(FHandles.Anchor.Y))},
                      {int32_t(std::lround(FHandles.End.X)), int32_t(std::lround(FHandles.End.Y))});
    ShowHandles();
}

void TSpriteForm::ShowHandles() {
    // A dot marks the selected handle, on the outer side of its label.
    AnchorLabel->setText((FSelected == 0 ? QStringLiteral("\u25CF ") : QString()) +
                         PointText(FHandles.Anchor));
    EndPtLabel->setText(PointText(FHandles.End) + (FSelected == 1 ? QStringLiteral(" \u25CF") : QString()));
    AngleLabel->setText(FormatNumber(2, FHandles.AngleDegrees()) + QStringLiteral("\u00B0"));
    FCanvas->update();
}

void TSpriteForm::keyPressEvent(QKeyEvent* AEvent) {
    TPointF Step;
    switch (AEvent->key()) {
    case Qt::Key_Left:
        Step = {-1, 0};
        break;
    case Qt::Key_Right:
        Step = {1, 0};
        break;
    case Qt::Key_Up:
        Step = {0, -1};
        break;
    case Qt::Key_Down:
        Step = {0, 1};
        break;
    default:
        QDialog::keyPressEvent(AEvent);
        return;
    }
    // The step is one picture pixel from the handle's current float position, so a fraction left
    // by a drag is kept. A step past the edge is clamped by Move, and one that would come within
    // MinDistance of the other handle is refused.
    const TPointF From = FSelected == 0 ? FHandles.Anchor : FHandles.End;
    MoveHandle(FSelected, From + Step);
}
