/*
 * Keeps named entries, each with an info text and a thumbnail made on demand, laid out in rows of
 * FNumX cells that follow the viewport's width. Arrange resets FNumX and the scroll range after
 * the entries or the size change. Region and MemberAtPos convert between an entry's index and
 * content coordinates, with the scroll bar's value as the vertical offset. paintEvent draws only
 * the rows in view and asks Thumbnail for each shown entry not yet made. The search hides entries
 * but leaves their cells in place, and clicks and tooltips both go through MemberAtPos.
 */
#include "editor/selectors/ImageSelector.h"

#include "model/core/Bitmaps.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

TImageSelector::TImageSelector(QWidget* AParent) : QAbstractScrollArea(AParent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    // Each wheel or arrow step scrolls a quarter of a row.
    verticalScrollBar()->setSingleStep(PitchY / 4);
}

QString TImageSelector::GetName(int AMem) const {
    return AMem >= 0 && AMem < Count() ? FEntries[std::size_t(AMem)].Name : QString();
}

void TImageSelector::Rename(int AMem, const QString& AName) {
    if (AMem < 0 || AMem >= Count())
        return;
    FEntries[std::size_t(AMem)].Name = AName;
    viewport()->update();
}

bool TImageSelector::NameTaken(const QString& AName) const {
    return std::any_of(FEntries.begin(), FEntries.end(), [&](const TEntry& E) { return E.Name == AName; });
}

QString TImageSelector::Append(const QString& AName, const QString& AInfo, bool DoArrange, bool DoCheckName) {
    QString Name = AName;
    // Each candidate is built from AName itself, so with "Tree" and "Tree(2)" taken the result is
    // "Tree(3)", never "Tree(2)(2)".
    if (DoCheckName)
        for (int N = 2; NameTaken(Name); ++N)
            Name = AName + QStringLiteral("(%1)").arg(N);
    // New entries are not yet made, so the first paint that shows them asks Thumbnail. Without
    // DoArrange, the scroll range stays stale until Arrange is called.
    FEntries.push_back({Name, AInfo, {}, false});
    if (DoArrange)
        Arrange();
    return Name;
}

void TImageSelector::SetMemberImage(int AMem, const QImage& ABmp) {
    if (AMem < 0 || AMem >= Count())
        return;
    FitImage(FEntries[std::size_t(AMem)], ABmp);
    viewport()->update();
}

void TImageSelector::FitImage(TEntry& AEntry, const QImage& ABmp) {
    // The entry counts as made even when the picture is null or empty, so paint does not ask for
    // it again on every pass.
    AEntry.Made = true;
    AEntry.Image = {};
    if (ABmp.isNull() || ABmp.width() <= 0 || ABmp.height() <= 0)
        return;
    // The longer side is fitted to CellSize. For example, 120×60 scales by 0.5 to 60×30, and 30×20
    // scales by 2 to 60×40. Neither side drops below 1.
    const double Scale = std::min(double(CellSize) / ABmp.width(), double(CellSize) / ABmp.height());
    const QSize Fitted(std::max(1, int(std::lround(ABmp.width() * Scale))),
                       std::max(1, int(std::lround(ABmp.height() * Scale))));
    QImage Cell(Fitted, QImage::Format_ARGB32_Premultiplied);
    // Enlarging uses the painter's smooth scaling, while reducing hands a premultiplied copy to
    // ResampleBitmap for the fitted size.
    if (Scale >= 1) {
        Cell.fill(Qt::transparent);
        QPainter Painter(&Cell);
        Painter.setRenderHint(QPainter::SmoothPixmapTransform);
        Painter.drawImage(QRect(QPoint(), Fitted), ABmp);
    } else {
        ResampleBitmap(ABmp.convertToFormat(QImage::Format_ARGB32_Premultiplied), Cell);
    }
    AEntry.Image = std::move(Cell);
}

void TImageSelector::ForgetImages() {
    for (TEntry& Entry : FEntries) {
        Entry.Image = {};
        Entry.Made = false;
    }
    viewport()->update();
}

bool TImageSelector::HasImage(int AMem) const {
    return AMem >= 0 && AMem < Count() && FEntries[std::size_t(AMem)].Made;
}

void TImageSelector::Delete(int AMem) {
    if (AMem < 0 || AMem >= Count())
        return;
    // Later entries move up one place, and the grid is laid out again.
    FEntries.erase(FEntries.begin() + AMem);
    Arrange();
}

void TImageSelector::DeleteAll() {
    FEntries.clear();
    Arrange();
}

void TImageSelector::DeleteAllButFirst() {
    // With zero entries or one entry nothing is removed, but the grid is still laid out again.
    if (Count() > 1)
        FEntries.resize(1);
    Arrange();
}

void TImageSelector::Arrange() {
    // A scroll bar that comes or goes changes the width: the second pass settles it.
    for (int Pass = 0; Pass < 2; ++Pass) {
        // FNumX is at least 1, so Region never divides by zero. For example, a width of 280 gives
        // (280-8)/68 = 4 columns; 10 entries then need 3 rows and a content height of 8+3×88 =
        // 272.
        FNumX = std::max(1, (viewport()->width() - Margin) / PitchX);
        const int Rows = (Count() + FNumX - 1) / FNumX;
        const int Height = Margin + Rows * PitchY;
        verticalScrollBar()->setRange(0, std::max(0, Height - viewport()->height()));
        verticalScrollBar()->setPageStep(viewport()->height());
    }
    viewport()->update();
}

QRect TImageSelector::Region(int AMem) const {
    // With 4 columns, entry 5 is at column 1, row 1, so its rectangle is (76, 96, 60, 80).
    const int Column = AMem % FNumX;
    const int Row = AMem / FNumX;
    return {Margin + Column * PitchX, Margin + Row * PitchY, CellSize, CellSize + TextHeight};
}

int TImageSelector::MemberAtPos(int AX, int AY) const {
    if (AX < 0 || AY < 0)
        return -1;
    // The first Margin pixels of each pitch are the gap before a cell. At (80, 100), the column is
    // 1 and the row is 1, and both remainders are 12, which is past the gap, so the result is
    // entry FNumX+1. At x 75 the remainder is 7, so the result is -1.
    const int Column = AX / PitchX;
    const int Row = AY / PitchY;
    if (Column >= FNumX || AX % PitchX < Margin || AY % PitchY < Margin)
        return -1;
    const int Mem = Row * FNumX + Column;
    return Mem < Count() && IsShown(Mem) ? Mem : -1;
}

bool TImageSelector::Matches(int AMem) const {
    return FEntries[std::size_t(AMem)].Name.contains(FSearch, Qt::CaseInsensitive);
}

bool TImageSelector::IsShown(int AMem) const {
    return FSearch.isEmpty() || Matches(AMem);
}

void TImageSelector::SetSearch(const QString& AValue) {
    FSearch = AValue;
    // Scrolls the first match's row so that its top margin meets the top of the view; the scroll
    // bar clamps this near the end.
    if (!FSearch.isEmpty())
        for (int I = 0; I < Count(); ++I)
            if (Matches(I)) {
                verticalScrollBar()->setValue(Region(I).top() - Margin);
                break;
            }
    viewport()->update();
}

void TImageSelector::SetMarked(int AMem) {
    FMarked = AMem;
    viewport()->update();
}

QPoint TImageSelector::ContentPos(QPoint AViewportPos) const {
    return AViewportPos + QPoint(0, verticalScrollBar()->value());
}

void TImageSelector::paintEvent(QPaintEvent*) {
    QPainter Painter(viewport());
    const int Top = verticalScrollBar()->value();
    Painter.translate(0, -Top);
    // These are the rows at least partly in view. For example, with the view's top at 200 and its
    // height 300, rows 2 to 5 are drawn.
    const int FirstRow = std::max(0, (Top - Margin) / PitchY);
    const int LastRow = (Top + viewport()->height()) / PitchY;
    QFont Bold = font();
    Bold.setBold(true);
    for (int Row = FirstRow; Row <= LastRow; ++Row)
        for (int Column = 0; Column < FNumX; ++Column) {
            const int Mem = Row * FNumX + Column;
            // Entries fill the rows in order, so the first index past Count ends the whole paint.
            if (Mem >= Count())
                return;
            if (!IsShown(Mem))
                continue;
            TEntry& Entry = FEntries[std::size_t(Mem)];
            // Only entries that are shown and in view get made, so scrolling fast through a long
            // list asks only for the rows it stops on.
            if (!Entry.Made && Thumbnail)
                FitImage(Entry, Thumbnail(Mem)); // no update: this is the paint
            const QRect Cell = Region(Mem);
            if (CellColor.isValid())
                Painter.fillRect(Cell.left(), Cell.top(), CellSize, CellSize, CellColor);
            // A fitted picture is centred in its cell; a 60×30 picture sits 15 pixels below the
            // cell's top.
            if (!Entry.Image.isNull())
                Painter.drawImage(Cell.left() + (CellSize - Entry.Image.width()) / 2,
                                  Cell.top() + (CellSize - Entry.Image.height()) / 2, Entry.Image);
            // While searching, every name shown is a match, and all of them are drawn bold.
            Painter.setFont(FSearch.isEmpty() ? font() : Bold);
            // The label reaches Margin/4 past each side of the cell, and the name is elided to
            // that width.
            const QRect Label(Cell.left() - Margin / 4, Cell.top() + CellSize + 2, CellSize + Margin / 2,
                              TextHeight);
            Painter.drawText(Label, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                             Painter.fontMetrics().elidedText(Entry.Name, Qt::ElideRight, Label.width()));
            // The mark is drawn 4 pixels outside the cell and its label, as a 2-pixel pen in the
            // highlight colour.
            if (Mem == FMarked) {
                Painter.setPen(QPen(palette().highlight().color(), 2));
                Painter.setBrush(Qt::NoBrush);
                Painter.drawRect(Cell.adjusted(-4, -4, 4, 4));
            }
        }
}

void TImageSelector::resizeEvent(QResizeEvent* AEvent) {
    QAbstractScrollArea::resizeEvent(AEvent);
    Arrange();
}

void TImageSelector::mousePressEvent(QMouseEvent* AEvent) {
    if (AEvent->button() != Qt::LeftButton)
        return;
    // Viewport points are turned into content points before the lookup, since MemberAtPos works in
    // content coordinates.
    const QPoint P = ContentPos(AEvent->position().toPoint());
    const int Mem = MemberAtPos(P.x(), P.y());
    if (Mem >= 0)
        emit MemberPressed(Mem);
}

// Released is emitted for any button, even one whose press was ignored.
void TImageSelector::mouseReleaseEvent(QMouseEvent*) {
    emit MouseReleased();
}

bool TImageSelector::viewportEvent(QEvent* AEvent) {
    if (AEvent->type() == QEvent::ToolTip) {
        auto* Help = static_cast<QHelpEvent*>(AEvent);
        const QPoint P = ContentPos(Help->pos());
        const int Mem = MemberAtPos(P.x(), P.y());
        if (Mem < 0) {
            // The tooltip event is taken in both cases; over a gap or a hidden entry, any hint
            // still showing is hidden.
            QToolTip::hideText();
        } else {
            const TEntry& Entry = FEntries[std::size_t(Mem)];
            // The rectangle is in viewport coordinates, so the hint goes away once the mouse
            // leaves that cell.
            QToolTip::showText(Help->globalPos(), Entry.Name + '\n' + Entry.Info, viewport(),
                               Region(Mem).translated(0, -verticalScrollBar()->value()));
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(AEvent);
}

// Scrolling only repaints, because paintEvent reads the offset from the scroll bar itself.
void TImageSelector::scrollContentsBy(int, int) {
    viewport()->update();
}
