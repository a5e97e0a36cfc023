/*
 * Strips the box's prefix and suffix before parsing, and changes the value only when the text
 * yields a number.
 */
#include "editor/mainwindow/SpinBoxUtils.h"

#include "model/app/SpinBoxText.h"

#include <QSpinBox>

void SanitiseSpinBox(QSpinBox& ABox, int ADefault, bool APositiveOnly) {
    const QString Text = ABox.text().remove(ABox.prefix()).remove(ABox.suffix());
    if (const std::optional<int> Value =
            SanitiseSpinBoxText(Text, ADefault, APositiveOnly, ABox.minimum(), ABox.maximum()))
        ABox.setValue(*Value);
}
