#pragma once

// "Options": the animation's size and play speed, in-betweening, and the
// editor's preferences. The window only shows and edits a set of values;
// whoever opens it applies what comes back from OK.

#include "animation/Document.h"
#include "model/core/GlobalTypes.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TEasingDemo;

struct TOptionValues {
    int Width = 640;
    int Height = 360;
    int Speed = 13;
    bool AutoEasing = true;
    int NumOnion = 0;
    bool ShowAhead = false;
    bool OnionTinted = true;
    TColor OnionBefore = 0x0000E0;
    TColor OnionAfter = 0x00A000;
    bool OnionFades = true;
    QString Language = QStringLiteral("English");
    bool ShowHandles = true;
    bool Autosize = true;
    bool BlackOutline = true;
    bool Dark = false;
    bool Autosave = true;
    int AutosaveInterval = 30;

    // What the settings and the open animation hold now.
    static TOptionValues Current(const TDocument& ADoc);
    bool operator==(const TOptionValues&) const = default;
};

// The sizes the resolution list offers, as "16:9  1920x1080".
QStringList ResolutionList();
// The width and height of such an entry; false when it holds none.
bool ParseResolution(const QString& AEntry, int& AWidth, int& AHeight);

class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TOptionsForm(QWidget* AParent);

    // Shows AValues, with ALanguages to choose from.
    void Fill(const TOptionValues& AValues, const QStringList& ALanguages);
    // What the controls show; boxes left with text that is no number take
    // their defaults.
    TOptionValues Values() const;
    void RestoreDefaults();

    QSpinBox* SpinEditWidth;
    QSpinBox* SpinEditHeight;
    QPushButton* ResButton;
    QListWidget* ResListBox;
    QToolButton* SwapButton;
    QSpinBox* SpinEditSpeed;
    QCheckBox* CheckBoxEase;
    TEasingDemo* Demo;
    QComboBox* LangComboBox;
    QSpinBox* SpinEditNumOnion;
    QCheckBox* AheadCheckBox;
    QLabel* OnionFollowsLabel;
    QComboBox* OnionColoursBox; // grey or tinted
    QToolButton* OnionBeforeButton;
    QToolButton* OnionAfterButton;
    QCheckBox* OnionFadeCheckBox;
    QCheckBox* HandlesCheckBox;
    QCheckBox* HandlesShrinkCheckBox;
    QCheckBox* OutlineCheckBox;
    QRadioButton* RadioButtonLight;
    QRadioButton* RadioButtonDark;
    QCheckBox* AutosaveCheckBox;
    QSpinBox* SpinEditAutosave;

signals:
    // The "?" button: the guide's page on the options.
    void HelpRequested();

protected:
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    // The window's parts, built once by the constructor.
    QWidget* BuildAnimationTab(QWidget* ATabs);
    QGroupBox* BuildDimensions(QWidget* AParent);
    QWidget* BuildPreferencesTab(QWidget* ATabs);
    QGroupBox* BuildOnionBox(QWidget* AParent);
    QDialogButtonBox* BuildButtons();
    // A swatch button that chooses the colour it shows.
    QToolButton* ColourButton(QWidget* AParent);
    void ShowColour(QToolButton* AButton, TColor AColour);
    // The colours and the fading are for tinted skins only.
    void EnableTinting();

    TColor FOnionBefore = 0;
    TColor FOnionAfter = 0;
};
