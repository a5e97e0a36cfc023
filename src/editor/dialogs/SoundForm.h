#pragma once

// The sound window: where the track starts, its volume and whether it is muted.

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QSpinBox;

class TSoundForm : public QDialog {
    Q_OBJECT
public:
    // AStartFrame counts played frames from 0; the window shows them from 1.
    TSoundForm(QWidget* AParent, const QString& AName, int64_t AStartFrame, int AVolume, bool AMuted);

    int64_t StartFrame() const;
    int Volume() const;
    bool Muted() const;

private:
    QSpinBox* FStart;
    QSpinBox* FVolume;
    QCheckBox* FMuted;
};
