#pragma once

// The earlier edition's export options, one dialog for its three kinds of
// output: "Save as Images Options", "Animated Gif Options" and "Avi Video Options".

#include "export/ImageSeries.h"
#include "export/gif/GifOptions.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSpinBox;

enum class TLegacyExportKind { Images, Gif, Avi };

struct TLegacyExportValues {
    TStillFormat Format = TStillFormat::Png;
    int Quality = 100;
    int Resize = 100;
    int SuperSample = 2;
    bool RepeatFrames = true;
    TGifOptions Gif;
    bool Compress = false;
    // The AVI compressor chosen when Compress is on; empty for uncompressed frames.
    QString Compressor;
};

class TLegacyExportForm : public QDialog {
    Q_OBJECT
public:
    explicit TLegacyExportForm(QWidget* AParent);

    // Shows the options of AKind, as they were last chosen.
    void Setup(TLegacyExportKind AKind);
    TLegacyExportValues Values() const;

    QComboBox* FormatBox;
    QSpinBox* QualityEdit;
    QSpinBox* ResizeEdit;
    QSpinBox* SuperSampleEdit;
    QCheckBox* RepeatCheck;
    QGroupBox* Advanced;
    QComboBox* PaletteBox;
    QComboBox* DitherBox;
    QCheckBox* MergeCheck;
    QCheckBox* ColourPaletteCheck;
    QCheckBox* CropCheck;
    QCheckBox* CompressCheck;

private:
    QWidget* FImageRows;
};
