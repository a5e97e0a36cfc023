#pragma once

// "Text Editor": a piece of text, its font, colours and outline, previewed at
// the size it will have, added as a figure type of its own or written back over
// the text type it was opened on.

#include "model/objects/MovraTextUnit.h"
#include "session/TextObject.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QToolButton;
class TEditSession;
class TFigureType;
class TFontSelector;

class TTextForm : public QDialog {
    Q_OBJECT
public:
    TTextForm(TEditSession& ASession, QWidget* AParent);

    // The text type the dialog was opened on, 0 for a new text. Modify works only on one.
    uint16_t FigTypeEdit() const { return FFigTypeEdit; }
    void SetFigTypeEdit(uint16_t AType);
    // Takes the text and look of a text type into the dialog.
    void FigTypeToText(const TFigureType& AType);
    // The controls into the text, and back.
    void Controls2Text();
    void Text2Controls();
    // Redraws the preview when anything it shows changed; true when it did.
    bool DrawPreview();

    // Add: a new type of the text and a figure of it; Modify: the opened type rewritten.
    void Add();
    void Modify();
    void Open();
    void SaveAs();

    const TMovraText& Text() const { return FText; }
    const TTextStyle& Style() const { return FStyle; }
    float PreviewScaleNow() const;

    // Where a new text figure goes: the page point under the canvas's centre.
    std::function<TPointF()> CanvasCentre;
    // Asks for a colour (with its alpha); a test may replace it.
    std::function<std::optional<QColor>(QColor)> AskColor;
    std::function<void()> ShowHelp;

    QPlainTextEdit* mText;
    TFontSelector* FontSelector;
    QToolButton* FillColorButton;
    QToolButton* OutlineColorButton;
    QSpinBox* WidthSpinBox;
    QCheckBox* GradCheckBox;
    QToolButton* GradColorButton;
    QCheckBox* cbBold;
    QCheckBox* cbItalic;
    QRadioButton* rbLeft;
    QRadioButton* rbCenter;
    QRadioButton* rbRight;
    QCheckBox* cbLiveUpdate;
    QLabel* PreviewImage;
    QScrollArea* PreviewBox;
    QPushButton* AddButton;
    QAction* ModifyAction;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    // The dialog's parts, built once by the constructor.
    QGroupBox* BuildFontGroup();
    QGroupBox* BuildAlignGroup();
    QGroupBox* BuildPreviewGroup();
    QToolButton* BuildMenuButton();
    void ConnectControls();
    // What the preview shows; it is drawn again only when this changes.
    struct TPreviewInputs {
        TTextLayout Layout;
        TTextStyle Style;
        bool operator==(const TPreviewInputs&) const = default;
    };
    void SetDefaults();
    void ShowColours();
    void ChooseColour(TAlphaColor& AColor);
    void ApplyStyleBits();
    void ApplyAlignment();
    void TakeTextFromMemo();
    bool Multiline() const;
    TTextAlign CheckedAlignment() const;

    TEditSession& FSession;
    TMovraText FText;
    TTextStyle FStyle;
    std::optional<TPreviewInputs> FLast;
    QImage FCheque;
    uint16_t FFigTypeEdit = 0;
};
