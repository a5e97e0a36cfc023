/*
 * Tests application-wide state: the default settings and handle sizing, and the key state kept by
 * an event filter. It also covers caption bindings and how a process reset drops them, spin box
 * text cleaning, and dark theme detection from the palette. A last test checks that the test run
 * keeps every standard location under its own home folder.
 */
#include "animation/ProcessState.h"
#include "model/app/Captions.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/app/SpinBoxText.h"
#include "model/app/Theme.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QStandardPaths>

namespace {
class StateTest : public TModelTest {};
} // namespace

TEST_F(StateTest, SettingsDefaults) {
    const TSettings& S = Settings();
    EXPECT_EQ(S.DimX, 640);
    EXPECT_EQ(S.DimY, 360);
    EXPECT_EQ(S.FrameRate, 13);
    EXPECT_EQ(S.HandleColOrigin, 0x0088FFu);
    EXPECT_EQ(S.SelectedFrameColor, 0xFF0000u);
    EXPECT_EQ(S.DragIntervalMs, 20);
    EXPECT_FLOAT_EQ(S.HandleMinRadius, 2);
    EXPECT_FLOAT_EQ(S.HandleMaxRadius, 5);
    EXPECT_TRUE(S.MvxDir.endsWith("Movra Animator v5/Animations"));
    // The 15 passed gives a maximum handle radius of 7.5, which is 15 / 2.
    Settings().SetHandleSizes(6, 15);
    EXPECT_FLOAT_EQ(Settings().HandleMaxRadius, 7.5f);
}

// The filter updates the global KeyState from events sent to any object it is installed on.
TEST_F(StateTest, KeyStateFollowsTheEventFilter) {
    TKeyStateFilter Filter;
    QObject Target;
    Target.installEventFilter(&Filter);

    QKeyEvent CtrlDown(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QCoreApplication::sendEvent(&Target, &CtrlDown);
    EXPECT_TRUE(KeyState().IsCtrlDown());
    EXPECT_FALSE(KeyState().IsShiftDown());

    // Caps Lock delivered twice for one press must still turn the toggle on once.
    QKeyEvent CapsDown(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier);
    QCoreApplication::sendEvent(&Target, &CapsDown);
    QCoreApplication::sendEvent(&Target, &CapsDown); // seen twice on its way through the widgets
    EXPECT_TRUE(KeyState().IsCapsLockDown());
    EXPECT_TRUE(KeyState().CapsLockOn());

    // A pointer event tells the truth about the modifiers even if a release was missed.
    QMouseEvent Move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                     Qt::ShiftModifier);
    QCoreApplication::sendEvent(&Target, &Move);
    EXPECT_FALSE(KeyState().IsCtrlDown());
    EXPECT_TRUE(KeyState().IsShiftDown());

    // Losing application focus clears the held keys but keeps the Caps Lock toggle, which
    // PressCapsLock then flips.
    QEvent Deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(&Target, &Deactivate);
    EXPECT_FALSE(KeyState().IsShiftDown());
    EXPECT_FALSE(KeyState().IsCapsLockDown());
    EXPECT_TRUE(KeyState().CapsLockOn());
    KeyState().PressCapsLock();
    EXPECT_FALSE(KeyState().CapsLockOn());
}

// Apply writes the bound phrase over the changed property. After ResetProcessState the binding is
// gone, so Apply leaves the new name alone.
TEST_F(StateTest, AProcessResetForgetsTheBoundTexts) {
    QObject Bound;
    Captions().Bind(&Bound, "objectName", TPhraseType::MView);
    Bound.setObjectName(QStringLiteral("changed"));
    Captions().Apply();
    EXPECT_EQ(Bound.objectName(), Phrase(TPhraseType::MView));
    ResetProcessState();
    Bound.setObjectName(QStringLiteral("changed"));
    Captions().Apply();
    EXPECT_EQ(Bound.objectName(), QStringLiteral("changed"));
}

TEST_F(StateTest, SpinBoxTextCleaning) {
    struct TCase {
        const char* Text;
        bool PositiveOnly;
        std::optional<int> Expected;
    };
    const TCase Cases[] = {
        {"1,250", false, 1250},  {"", false, 7},     {"e5", false, 7},
        {"-5", false, -5},       {"-5", true, 7},    {"99999", false, 2000},
        {"-99999", false, -100}, {"1.5", false, 15}, {"abc", false, std::nullopt},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(SanitiseSpinBoxText(QString::fromLatin1(Case.Text), 7, Case.PositiveOnly, -100, 2000),
                  Case.Expected)
            << Case.Text;
}

TEST_F(StateTest, DarkThemeFollowsThePalette) {
    const QPalette Saved = QGuiApplication::palette();
    QPalette Dark = Saved;
    Dark.setColor(QPalette::Window, QColor(30, 30, 30));
    Dark.setColor(QPalette::WindowText, Qt::white);
    // The palette is put back at the end, so later tests see the original.
    QGuiApplication::setPalette(Dark);
    EXPECT_TRUE(IsDarkTheme());
    QPalette Light = Saved;
    Light.setColor(QPalette::Window, QColor(240, 240, 240));
    Light.setColor(QPalette::WindowText, Qt::black);
    QGuiApplication::setPalette(Light);
    EXPECT_FALSE(IsDarkTheme());
    QGuiApplication::setPalette(Saved);
}

TEST(TestEnvironment, NoStandardLocationIsInTheRealHomeFolder) {
    const QString Home = TestHome();
    ASSERT_FALSE(Home.isEmpty());
    EXPECT_EQ(QDir::homePath(), QDir(Home).canonicalPath());
    for (const auto Location :
         {QStandardPaths::HomeLocation, QStandardPaths::GenericDataLocation, QStandardPaths::AppDataLocation,
          QStandardPaths::GenericConfigLocation, QStandardPaths::DocumentsLocation,
          QStandardPaths::PicturesLocation, QStandardPaths::CacheLocation, QStandardPaths::RuntimeLocation}) {
        const QString Path = QStandardPaths::writableLocation(Location);
        // The path is compared both absolute and canonical, because canonicalPath resolves links
        // that may lead to the test home.
        EXPECT_TRUE(QDir(Path).absolutePath().startsWith(Home) || Path.startsWith(QDir(Home).canonicalPath()))
            << Location << ": " << Path.toStdString();
    }
}
