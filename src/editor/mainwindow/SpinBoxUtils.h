#pragma once

class QSpinBox;

// Cleans what the user typed into a number box and sets the box's value from it,
// limited to the box's range. A text that is no number leaves the value as it was.
void SanitiseSpinBox(QSpinBox& ABox, int ADefault, bool APositiveOnly);
