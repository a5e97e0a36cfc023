#pragma once

// A scrolling grid of named thumbnails with hover hints and a search filter. The
// figure and background selectors show their entries in it. Thumbnails are asked
// for only when their row comes on screen, and made once.

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QString>

#include <functional>
#include <vector>

class TImageSelector : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int CellSize = 60;
    static constexpr int Margin = 8;
    static constexpr int TextHeight = 20;
    static constexpr int PitchX = CellSize + Margin;
    static constexpr int PitchY = Margin + TextHeight + CellSize;
    // Thumbnails are drawn at twice the cell's size and reduced once.
    static constexpr int SourceSize = 2 * CellSize;

    explicit TImageSelector(QWidget* AParent = nullptr);

    // The picture of entry AMem, at SourceSize on its longer side.
    std::function<QImage(int)> Thumbnail;
    // What the cells are filled with under their pictures; none when invalid.
    QColor CellColor;

    int Count() const { return int(FEntries.size()); }
    QString GetName(int AMem) const;
    void Rename(int AMem, const QString& AName);
    // Appends an entry; with DoCheckName a taken name gets "(2)", "(3)" and so on.
    // Answers the name given.
    QString Append(const QString& AName, const QString& AInfo, bool DoArrange, bool DoCheckName);
    // Fits ABmp into the cell, keeping its shape.
    void SetMemberImage(int AMem, const QImage& ABmp);
    // Forgets every thumbnail; each is made again when next on screen.
    void ForgetImages();
    void Delete(int AMem);
    void DeleteAll();
    void DeleteAllButFirst();
    void Arrange();
    int NumX() const { return FNumX; }
    // The entry at a point of the grid (scrolled content coordinates); -1 in the
    // margins and outside the entries.
    int MemberAtPos(int AX, int AY) const;
    // The entry's cell with its label, in content coordinates.
    QRect Region(int AMem) const;
    // Only the entries whose names contain AValue (ignoring case) show, in bold.
    void SetSearch(const QString& AValue);
    bool IsShown(int AMem) const;
    // A frame around the entry while the mouse button is down; -1 for none.
    void SetMarked(int AMem);
    bool HasImage(int AMem) const;

signals:
    void MemberPressed(int AMem);
    void MouseReleased();

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    bool viewportEvent(QEvent* AEvent) override;
    void scrollContentsBy(int ADx, int ADy) override;

private:
    struct TEntry {
        QString Name;
        QString Info;
        QImage Image;
        bool Made = false;
    };
    // Reduces ABmp once into the entry's cell-sized picture.
    static void FitImage(TEntry& AEntry, const QImage& ABmp);
    QPoint ContentPos(QPoint AViewportPos) const;
    bool Matches(int AMem) const;
    bool NameTaken(const QString& AName) const;

    std::vector<TEntry> FEntries;
    QString FSearch;
    int FNumX = 1;
    int FMarked = -1;
};
