#include "MainUnit.h"
#include "SpinBoxUtils.h"

#include "TestSupport.h"

#include <QLineEdit>
#include <QSpinBox>

namespace {
class EditorTest : public TModelTest {};
} // namespace

TEST_F(EditorTest, NewWindowIsTitledUntitled) {
    TMainForm Form;
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("Untitled - Movra Animator"));
}

TEST_F(EditorTest, SanitiseSpinBoxCleansTypedText) {
    QSpinBox Box;
    Box.setRange(0, 1000);
    Box.setValue(5);
    struct TCase {
        const char* Typed;
        int Expected;
    };
    const TCase Cases[] = {{"1,250", 1000}, {"", 3}, {"-5", 3}, {"12", 12}};
    for (const TCase& Case : Cases) {
        Box.findChild<QLineEdit*>()->setText(QString::fromLatin1(Case.Typed));
        SanitiseSpinBox(Box, 3, true);
        EXPECT_EQ(Box.value(), Case.Expected) << Case.Typed;
    }
}
