#pragma once

// A number box that lets the user type past its maximum. A plain QSpinBox drops
// the key that would take it over, so that 4000 shows as 400; here the number
// typed becomes the maximum when it is taken, and the box remembers that it was
// cut, for the window to say so.

#include <QSpinBox>

class TCappedSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    // The value is the maximum because a larger number was typed.
    bool WasCapped() const { return FCapped && value() == maximum(); }

protected:
    QValidator::State validate(QString& AText, int& APos) const override;
    void fixup(QString& AText) const override;

private:
    bool Above(const QString& AText) const;
    mutable bool FCapped = false;
};
