#pragma once

// The installed scalable font families, each shown in its own face, in a box
// that completes what is typed from the start of a family's name.

#include <QComboBox>
#include <QStringList>

class TFontSelector : public QComboBox {
    Q_OBJECT
public:
    // The family a text falls back to when its own is not installed.
    static const QString Fallback;

    explicit TFontSelector(QWidget* AParent);

    // Families fit for outlines: scalable, named, listed once, sorted.
    static QStringList Families();
    // The chosen family.
    QString Font() const;
    // Chooses AFamily, else the fallback, else the first family.
    void SetFont(const QString& AFamily);
    int IndexOf(const QString& AFamily) const;

signals:
    void FontChosen();
};
