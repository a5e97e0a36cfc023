/*
 * Validation for a spin box that lets typing run past its maximum, then has fixup put the maximum
 * in its place and set FCapped.
 */
#include "editor/dialogs/CappedSpinBox.h"

bool TCappedSpinBox::Above(const QString& AText) const {
    bool Number = false;
    const qlonglong Typed = locale().toLongLong(AText.trimmed(), &Number);
    return Number && Typed > maximum();
}

QValidator::State TCappedSpinBox::validate(QString& AText, int& APos) const {
    if (Above(AText))
        return QValidator::Intermediate;
    // Any other text clears the flag, so WasCapped holds only while the shown maximum came from
    // fixup.
    if (AText.trimmed() != textFromValue(maximum()))
        FCapped = false;
    return QSpinBox::validate(AText, APos);
}

void TCappedSpinBox::fixup(QString& AText) const {
    if (Above(AText)) {
        AText = textFromValue(maximum());
        FCapped = true;
        return;
    }
    QSpinBox::fixup(AText);
}
