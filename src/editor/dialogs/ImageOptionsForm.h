#pragma once

// "Export as Images": the format (PNG, JPEG or GIF), JPEG quality, height, smoothing and whether the
// images go into a folder of their own.

#include "export/ImageSeries.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class TProject;

class TImageOptionsForm : public QDialog {
    Q_OBJECT
public:
    // The choices start from what AProject holds.
    explicit TImageOptionsForm(const TProject& AProject, QWidget* AParent = nullptr);

    QRadioButton* PngButton;
    QRadioButton* JpegButton;
    QRadioButton* GifButton;
    QRadioButton* SvgButton;
    QLineEdit* QualityEdit;
    QLineEdit* HeightEdit;
    QComboBox* SmoothComboBox;
    QCheckBox* CreateFolderCheckBox;

    // The height and smoothing start from the animation each time.
    void Reset();
    // The name the user typed: an extension of a format the window offers
    // chooses that format.
    void TakeFileName(const QString& APath);
    TImageSeriesOptions Options() const;
    bool CreateFolder() const;
    // Export: a size too large is said, and the window stays open.
    void accept() override;

private:
    const TProject& FProject;
    void FormatChanged();
};
