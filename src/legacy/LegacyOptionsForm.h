#pragma once

// The earlier edition's options: the animation size, onion skins, language and
// the look of the handles, with Restore Defaults.

#include "animation/Document.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QSpinBox;

struct TLegacyOptionValues {
    int Width = 500;
    int Height = 400;
    int Onions = 0;
    bool OnionAhead = false;
    QString Language = QStringLiteral("English");
    bool ShowHandles = true;
    bool Autosize = true;
    bool BlackOutline = true;

    // What the settings and the open animation hold now.
    static TLegacyOptionValues Current(const TDocument& ADoc);
    bool operator==(const TLegacyOptionValues&) const = default;
};

class TLegacyOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TLegacyOptionsForm(QWidget* AParent);

    void Fill(const TLegacyOptionValues& AValues, const QStringList& ALanguages);
    TLegacyOptionValues Values() const;

    QSpinBox* WidthEdit;
    QSpinBox* HeightEdit;
    QSpinBox* OnionEdit;
    QCheckBox* AheadCheck;
    QComboBox* LanguageBox;
    QCheckBox* ShowHandlesCheck;
    QCheckBox* AutosizeCheck;
    QCheckBox* OutlineCheck;
};
