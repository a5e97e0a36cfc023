#pragma once

// The small dialog that names a figure type or a background: when one is added,
// and when the selectors rename one.

#include "model/app/Asker.h"

#include <QDialog>

class QLabel;
class QLineEdit;

class TNameForm : public QDialog {
    Q_OBJECT
public:
    explicit TNameForm(QWidget* AParent);
    // Shows the dialog for AKind starting from AName; the name on OK (AFallback
    // when the box was left empty), or an empty text.
    QString Ask(TNameKind AKind, const QString& AName, const QString& AFallback);

    QLabel* Label1;
    QLineEdit* Edit1;
};
