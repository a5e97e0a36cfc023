/*
 * Lists installed font families in an editable combo box, with each family drawn in its own face
 * except symbol faces. Families filters and sorts the names, and the constructor fills the rows
 * from it. Picking a row sets the edit line's face and emits FontChosen. Finishing an edit either
 * selects the family whose whole name matches, ignoring case, or puts back the current text.
 * SetFont and Font both work through IndexOf, and Fallback is the second choice.
 */
#include "editor/dialogs/FontSelector.h"

#include <QCompleter>
#include <QFontDatabase>
#include <QLineEdit>

#include <algorithm>

const QString TFontSelector::Fallback = QStringLiteral("DejaVu Sans");

namespace {
// Faces whose letters are pictures: their names are shown in the default face.
bool IsSymbolFont(const QString& AFamily) {
    static const QStringList Symbols = {"Symbol", "Webdings", "Wingdings", "Marlett", "OpenSymbol"};
    return Symbols.contains(AFamily, Qt::CaseInsensitive);
}
} // namespace

QStringList TFontSelector::Families() {
    static const QStringList Generic = {"Modern", "Roman", "Script"};
    QStringList Names;
    for (const QString& Family : QFontDatabase::families()) {
        // Skips names that are empty, names starting with '@', the generic names and faces that
        // cannot be scaled smoothly.
        if (Family.isEmpty() || Family.startsWith('@') || Generic.contains(Family, Qt::CaseInsensitive) ||
            !QFontDatabase::isSmoothlyScalable(Family))
            continue;
        // This only catches a name that differs from the previously kept one in case alone; exact
        // repeats that end up side by side are dropped after sorting.
        if (!Names.isEmpty() && Names.last().compare(Family, Qt::CaseInsensitive) == 0)
            continue;
        Names << Family;
    }
    Names.sort(Qt::CaseInsensitive);
    Names.removeDuplicates();
    // Because the list is never empty, the box always has a row for SetFont to fall back to.
    if (Names.isEmpty())
        Names << Fallback;
    return Names;
}

TFontSelector::TFontSelector(QWidget* AParent) : QComboBox(AParent) {
    setEditable(true);
    // Typed text never adds a row; the editingFinished handler decides what it means.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(16);
    for (const QString& Family : Families()) {
        addItem(Family);
        if (!IsSymbolFont(Family))
            setItemData(count() - 1, QFont(Family), Qt::FontRole);
    }
    completer()->setCompletionMode(QCompleter::InlineCompletion);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
        // Index -1 arrives when the box has no current row, so nothing is set and no signal goes
        // out.
        if (AIndex < 0)
            return;
        if (!IsSymbolFont(itemText(AIndex)))
            lineEdit()->setFont(QFont(itemText(AIndex)));
        emit FontChosen();
    });
    // What is typed and not a family goes back to the chosen one.
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // A whole-name match that ignores case, so "dejavu sans" selects "DejaVu Sans", while a
        // prefix alone matches nothing.
        const int Index = IndexOf(lineEdit()->text());
        if (Index < 0)
            lineEdit()->setText(currentText());
        else
            setCurrentIndex(Index);
    });
    // Runs after the connections so that the edit line takes the chosen face.
    SetFont(Fallback);
}

QString TFontSelector::Font() const {
    return currentIndex() >= 0 ? itemText(currentIndex()) : Fallback;
}

int TFontSelector::IndexOf(const QString& AFamily) const {
    return findText(AFamily, Qt::MatchFixedString);
}

void TFontSelector::SetFont(const QString& AFamily) {
    int Index = IndexOf(AFamily);
    if (Index < 0)
        Index = IndexOf(Fallback);
    // When neither AFamily nor Fallback is listed, both lookups give -1 and max turns that into
    // row 0.
    setCurrentIndex(std::max(Index, 0));
}
