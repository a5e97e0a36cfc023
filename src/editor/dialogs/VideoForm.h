#pragma once

// "Video Export": the options of an animated GIF, an animated PNG or a video,
// laid out for the format it is opened with.

#include "export/video/VideoExport.h"

#include "model/app/PhraseType.h"

#include <QDialog>
#include <QHash>

#include <optional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class TCappedSpinBox;

class TProject;

class TVideoForm : public QDialog {
    Q_OBJECT
public:
    // The choices start from what AProject holds.
    explicit TVideoForm(const TProject& AProject, QWidget* AParent = nullptr);

    TCappedSpinBox* SpinBox1; // the height
    QPushButton* HDButton;
    QCheckBox* LoopCheckBox;
    QCheckBox* DitherCheckBox;
    QComboBox* CodecComboBox;
    QSpinBox* BitrateNumberBox;
    QSpinBox* QualityNumberBox; // H.264's constant quality
    QCheckBox* CompressCheckBox;
    // The project's sound goes with the video; shown when there is sound.
    QCheckBox* SoundCheckBox;
    QComboBox* SmoothComboBox;
    QLabel* SizeLabel;

    // Lays the window out for AFormat, with the height, dithering and smoothing
    // starting from the animation.
    void Reset(TExportFormat AFormat);
    TExportFormat Format() const { return FFormat; }
    // The name the user typed: an extension of a format the window offers
    // chooses that format.
    void TakeFileName(const QString& APath);
    // The job as chosen, for the file APath: its extension becomes the chosen
    // format's, or is added when it names no format.
    TVideoJob Job(const QString& APath) const;
    // Export: a size too large is said, and the window stays open.
    void accept() override;

private:
    const TProject& FProject;
    QGridLayout* FFields;
    QHash<QWidget*, QLabel*> FLabels;
    TExportFormat FFormat = TExportFormat::efVideo;
    TVideoOptions Chosen() const;
    void UpdateControls();
    // A row of the form; without ALabel the field spans both columns.
    void AddRow(std::optional<TPhraseType> ALabel, QWidget* AField);
    void ShowRow(QWidget* AField, bool AVisible);
};
