/*
 * Builds the sound dialog as a form with the track's name, a start-frame box, a volume box and a
 * mute check. The caller passes the current values in and, after exec returns, reads StartFrame,
 * Volume and Muted, which read the boxes directly, so the dialog must still exist when they are
 * called.
 */
#include "editor/dialogs/SoundForm.h"

#include "model/app/MultiLanguage.h"
#include "session/SessionSound.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

TSoundForm::TSoundForm(QWidget* AParent, const QString& AName, int64_t AStartFrame, int AVolume, bool AMuted)
    : QDialog(AParent) {
    setWindowTitle(Phrase(TPhraseType::SSound));
    auto* Layout = new QFormLayout(this);
    Layout->addRow(new QLabel(AName, this));
    FStart = new QSpinBox(this);
    FStart->setObjectName(QStringLiteral("StartFrame"));
    // Shown from 1, as the frame numbers are; a sound may begin before the first.
    FStart->setRange(int(1 - TSessionSound::MaxStartFrame), int(1 + TSessionSound::MaxStartFrame));
    // AStartFrame 0 shows as 1 and -5 as -4; a value outside the range is clamped by the box.
    FStart->setValue(int(AStartFrame + 1));
    Layout->addRow(Phrase(TPhraseType::SStartFrame), FStart);
    FVolume = new QSpinBox(this);
    FVolume->setObjectName(QStringLiteral("Volume"));
    FVolume->setRange(0, 200);
    FVolume->setSuffix(QStringLiteral(" %"));
    FVolume->setValue(AVolume);
    Layout->addRow(Phrase(TPhraseType::SVolume), FVolume);
    FMuted = new QCheckBox(Phrase(TPhraseType::SMute), this);
    FMuted->setObjectName(QStringLiteral("Muted"));
    FMuted->setChecked(AMuted);
    Layout->addRow(FMuted);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Layout->addRow(Buttons);
}

int64_t TSoundForm::StartFrame() const {
    // Undoes the shift by one from the constructor, so a shown 1 gives back frame 0.
    return FStart->value() - 1;
}

int TSoundForm::Volume() const {
    return FVolume->value();
}

bool TSoundForm::Muted() const {
    return FMuted->isChecked();
}
