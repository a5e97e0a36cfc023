// The main window's memory and language: the first run, the settings file it
// writes, switching languages, and the options window.

#include "MainFormTest.h"
#include "editor/dialogs/EasingDemo.h"
#include "editor/dialogs/OptionsForm.h"
#include "files/SettingsFile.h"
#include "model/app/MultiLanguage.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/BackgroundRegistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <map>
#include <set>

namespace {
using TSnapshot = std::map<std::pair<const QObject*, QString>, QString>;

// Every text the window shows: captions, titles and hints of its widgets and actions.
TSnapshot Texts(const QWidget& AWindow) {
    // Keys pair an object with a property name, so two snapshots of the same window compare entry
    // by entry; the pointers make them meaningless across windows.
    TSnapshot Result;
    // Empty properties are skipped, so a widget without text adds nothing.
    const auto Take = [&](const QObject* AObject, const char* AProperty) {
        const QString Text = AObject->property(AProperty).toString();
        if (!Text.isEmpty())
            Result[{AObject, QString::fromLatin1(AProperty)}] = Text;
    };
    Take(&AWindow, "windowTitle");
    // findChildren is recursive, so actions and widgets at every depth count.
    for (const QObject* Object : AWindow.findChildren<QObject*>()) {
        if (qobject_cast<const QAction*>(Object) || qobject_cast<const QAbstractButton*>(Object) ||
            qobject_cast<const QLabel*>(Object))
            Take(Object, "text");
        if (qobject_cast<const QGroupBox*>(Object))
            Take(Object, "title");
        if (Object->isWidgetType() || qobject_cast<const QAction*>(Object))
            Take(Object, "toolTip");
    }
    return Result;
}

// The path follows the current Settings(), which each test's setup replaces.
QString SettingsFile() {
    return SettingsFilePath(Settings());
}

class SettingsWindowTest : public TMainFormTest {};

// The window is made inside each test, after any files are prepared; TearDown destroys it before
// the base class cleans up.
class FirstRunTest : public TScriptedTest {
protected:
    void TearDown() override {
        Form.reset();
        TScriptedTest::TearDown();
    }
    std::unique_ptr<TMainForm> Form;
};
} // namespace

TEST_F(FirstRunTest, TheFirstRunAsksForALanguageAndKeepsIt) {
    // No settings file means a first run.
    ASSERT_FALSE(QFileInfo::exists(SettingsFile()));
    // Picks index 1 of the offered list; the comment gives that list's order.
    Asked->Choices = {1}; // English, then Deutsch
    Form = std::make_unique<TMainForm>();
    UseProject(Form->Session().Project());
    Form->show();
    // The language question is the only one the first run asks.
    ASSERT_EQ(Asked->Questions, QStringList{"Language"});
    // The list offers first the language the system speaks.
    EXPECT_EQ(Asked->ChoiceOffered, std::vector<int>{SystemLanguage({"English", "Deutsch"})});
    EXPECT_EQ(MultiLang().Lang, QStringLiteral("Deutsch"));
    EXPECT_EQ(Form->menuBar()->actions().constFirst()->text(), QStringLiteral("Datei"));
    // Qt's own texts follow: the save question's buttons, the file dialogs, key names.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("Speichern"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("Datei&name:"));
    EXPECT_EQ(QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText), QStringLiteral("Entf"));
    // The new project's built-in background and figure type are named in German.
    EXPECT_EQ(Backgrounds().Name(0), QStringLiteral("Weißer Hintergrund"));
    EXPECT_EQ(FigureTypes().Name(1), QStringLiteral("Standard"));
    // The choice is written to the settings file at once.
    EXPECT_EQ(TIniText::FromFile(SettingsFile()).Value("Movra.Settings", "Language"),
              QStringLiteral("Deutsch"));
    // The user's own folder has the English file to translate from, every phrase in it.
    const TIniText English =
        TIniText::FromFile(QDir(Settings().AppDataDir).filePath("languages/English.ini"));
    // Every phrase key has a value in the English file.
    for (int I = 0; I < PhraseCount; ++I)
        EXPECT_TRUE(English.Value("Language", TMultiLang::KeyOf(TPhraseType(I))).has_value()) << I;

    // The next run starts in that language and asks nothing.
    Form.reset();
    // The window and both singletons are reset, so the next window knows only what was saved.
    MultiLang().Reset();
    Settings().Reset();
    Asked->Questions.clear();
    Form = std::make_unique<TMainForm>();
    UseProject(Form->Session().Project());
    Form->show();
    EXPECT_TRUE(Asked->Questions.isEmpty());
    EXPECT_EQ(MultiLang().Lang, QStringLiteral("Deutsch"));
    // Back in English, Qt speaks English again.
    ASSERT_TRUE(Form->WindowSettings->SetLanguage("English"));
    // true means the language changed, and Qt's texts switch back with it.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("Save"));
}

// A language file is known by the language's own name or its English one.
TEST(LanguageLocaleTest, LanguageFilesNameTheirLocale) {
    const struct {
        const char* Name;
        QLocale::Language Language;
    } Cases[] = {{"Deutsch", QLocale::German},
                 {"german", QLocale::German},
                 {"Français", QLocale::French},
                 {"English", QLocale::English},
                 {"Elbisch", QLocale::C}};
    // A name that matches no language maps to QLocale::C.
    for (const auto& Case : Cases)
        EXPECT_EQ(LocaleOfLanguage(QString::fromUtf8(Case.Name)).language(), Case.Language) << Case.Name;
    const QStringList Langs{"English", "Dansk", "Deutsch"};
    // Matching is by language alone: German in Austria picks "Deutsch" at index 2, and a language
    // not in the list falls back to index 0.
    EXPECT_EQ(SystemLanguage(Langs, QLocale(QLocale::German, QLocale::Austria)), 2);
    EXPECT_EQ(SystemLanguage(Langs, QLocale(QLocale::Japanese)), 0);
}

TEST_F(FirstRunTest, DamagedSettingsFilesStillStartWithDefaults) {
    // A fixed, repeatable pattern of 3000 bytes with none of a settings file's structure.
    QByteArray Garbage(3000, '\0');
    for (int I = 0; I < Garbage.size(); ++I)
        Garbage[I] = char((I * 7919) % 251);
    const struct {
        const char* Name;
        QByteArray Text;
    } Cases[] = {
        {"binary garbage", Garbage},
        {"too large", QByteArray(TIniText::MaxFileBytes + 10, '[')},
        {"no equals signs", "[Movra.Settings]\nDimX 800\nFrameRate\n"},
        {"duplicate and out of range", "[Movra.Settings]\nDimX=9000\nDimX=800\nFrameRate=0\nNumOnion=99\n"},
        {"a colour that is no number", "[Movra.Settings]\nHandleColSeg=red\nFrameRate=20\n"},
        {"an unknown language", "[Movra.Settings]\nLanguage=../../etc/passwd\n"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Each case from a clean start.
        TearDown();
        // TearDown then SetUp gives each case a fresh settings folder, and mkpath creates that
        // folder so the damaged file can be written into it.
        SetUp();
        QDir().mkpath(Settings().AppDataDir);
        WriteWholeFile(SettingsFile(), Case.Text);
        Form = std::make_unique<TMainForm>();
        UseProject(Form->Session().Project());
        Form->show();
        // Whatever the file holds, the window starts with the defaults: width 640, 13 frames per
        // second, no onion skins and English.
        EXPECT_EQ(Document().AnimWidth, 640);
        EXPECT_EQ(Document().FrameRate, 13);
        EXPECT_EQ(Settings().NumOnion, 0);
        EXPECT_EQ(MultiLang().Lang, QStringLiteral("English"));
        // At most one message about the damaged file.
        EXPECT_LE(Messages.size(), 1);
        Form.reset();
    }
}

TEST_F(SettingsWindowTest, EveryCaptionFollowsTheLanguageAndComesBack) {
    const TSnapshot English = Texts(*Form);
    ASSERT_TRUE(Form->WindowSettings->SetLanguage("Deutsch"));
    // The German phrases are read after switching, while MultiLang().Def holds the English
    // defaults.
    const QStringList German = MultiLang().Phrases;
    const TSnapshot Translated = Texts(*Form);
    // A text that is a phrase (with what follows a tab or a bracket) must have changed
    // wherever its translation differs.
    int Checked = 0;
    for (const auto& [Key, Text] : English) {
        // The selected figure's type name is the project's, not a caption.
        if (Key.first == Form->Status->FigureStatus)
            continue;
        // A text counts as a phrase when it equals a default or starts with one followed by a tab
        // (a shortcut) or " (". Defaults under three characters, and those German leaves
        // unchanged, are skipped because they need not change.
        for (int P = 0; P < PhraseCount; ++P) {
            const QString& Def = MultiLang().Def[P];
            if (Def.size() < 3 || Def == German[P] ||
                !(Text == Def || Text.startsWith(Def + '\t') || Text.startsWith(Def + " (")))
                continue;
            ++Checked;
            EXPECT_NE(Translated.at(Key), Text) << Key.second.toStdString() << ": " << Text.toStdString();
            // Only the first matching phrase is checked for each text.
            break;
        }
    }
    // More than 40 texts must be checked, so the test cannot pass by matching almost nothing.
    EXPECT_GT(Checked, 40);
    // Longer words still fit: no button, box or label of the window cuts its caption.
    QCoreApplication::processEvents();
    for (const QWidget* Widget : Form->findChildren<QWidget*>()) {
        if (!Widget->isVisible())
            continue;
        // A push button's hint asks for more room than its text needs; a check
        // box's and a label's are what they need.
        if (const auto* Button = qobject_cast<const QPushButton*>(Widget)) {
            // The text's width plus 6 pixels must fit within the button's width.
            EXPECT_LE(Button->fontMetrics().horizontalAdvance(Button->text()) + 6, Button->width())
                << Button->text().toStdString() << " is cut";
        } else if (qobject_cast<const QCheckBox*>(Widget) || qobject_cast<const QLabel*>(Widget)) {
            EXPECT_LE(Widget->sizeHint().width(), Widget->width())
                << Widget->property("text").toString().toStdString() << " is cut";
        }
    }
    ASSERT_TRUE(Form->WindowSettings->SetLanguage("English"));
    // Back in English, every text is as it was, entry for entry.
    EXPECT_EQ(Texts(*Form), English);
    EXPECT_FALSE(Form->WindowSettings->SetLanguage("English")) << "already in use";
}

TEST_F(SettingsWindowTest, ClosingWritesTheSettingsEvenWhenTheCloseIsCalledOff) {
    // NumOnion 3 and two existing recent files; Gone is deleted later to check that it is dropped.
    Settings().NumOnion = 3;
    QTemporaryDir Dir;
    const QString Kept = WriteWholeFile(Dir.filePath("kept.mvx"), "x");
    const QString Gone = WriteWholeFile(Dir.filePath("gone.mvx"), "x");
    Settings().RecentFiles = {Gone, Kept};
    Form->resize(900, 650);
    AddFrames(1); // unsaved: closing asks
    // The unsaved frame makes closing ask; Cancel keeps the window open, yet the settings file is
    // still written.
    Asked->Answers = {TAnswer::Cancel};
    Form->close();
    EXPECT_TRUE(Form->isVisible());
    const TIniText Written = TIniText::FromFile(SettingsFile());
    EXPECT_EQ(Written.Value("Movra.Settings", "NumOnion"), QStringLiteral("3"));
    EXPECT_EQ(Written.Value("MainForm", "Width"), QString::number(Form->width()));
    // Recent1 holds Kept, the last of the list set above.
    EXPECT_EQ(Written.Value("Movra.RecentMvxs", "Recent1"), Kept);

    // The next run lists the recent animations that are still there, newest first.
    QFile::remove(Gone);
    // With Gone deleted, the next run's recent menu holds only Kept.
    Form.reset();
    Settings().Reset();
    Form = std::make_unique<TMainForm>();
    UseProject(Form->Session().Project());
    Form->show();
    QStringList Recent;
    for (QMenu* Menu : Form->findChildren<QMenu*>())
        if (Menu->objectName() == QLatin1String("RecentMenu"))
            for (QAction* Action : Menu->actions())
                Recent << Action->text();
    EXPECT_EQ(Recent, QStringList{Kept});
}

TEST_F(SettingsWindowTest, OptionsOkAppliesEachSetting) {
    TOptionValues Values = TOptionValues::Current(Document());
    Values.Width = 1024;
    Values.Height = 768;
    Values.Speed = 24;
    Values.AutoEasing = false;
    Values.NumOnion = 3;
    Values.ShowAhead = true;
    Values.Language = "Deutsch";
    Values.ShowHandles = false;
    Values.Autosize = false;
    Values.BlackOutline = false;
    Values.Dark = true;
    Form->WindowSettings->ApplyOptions(Values);
    // Current reads every option back exactly as applied.
    EXPECT_EQ(TOptionValues::Current(Document()), Values);
    // Dark mode also sets BuilderColor to this value.
    EXPECT_EQ(Settings().BuilderColor, 0x999998u);
    EXPECT_FALSE(Form->Action("view.handles")->isChecked());
    // OK writes the settings file at once.
    const TIniText Written = TIniText::FromFile(SettingsFile());
    EXPECT_EQ(Written.Value("Movra.Settings", "DimX"), QStringLiteral("1024"));
    EXPECT_EQ(Written.Value("Movra.Settings", "FrameRate"), QStringLiteral("24"));
    EXPECT_EQ(Written.Value("Movra.Settings", "DarkMode"), QStringLiteral("1"));
}

TEST_F(SettingsWindowTest, NoToTheSizeWarningDropsEverything) {
    AddFrames(2);
    const TOptionValues Before = TOptionValues::Current(Document());
    TOptionValues Values = Before;
    Values.Width = 800;
    Values.NumOnion = 4;
    // Changing the width while frames exist asks OChangeDimAll; No drops the whole change,
    // NumOnion included, and nothing is written.
    Asked->Answers = {TAnswer::No};
    Form->WindowSettings->ApplyOptions(Values);
    ASSERT_EQ(Asked->Questions.size(), 1);
    EXPECT_EQ(Asked->Questions[0], Phrase(TPhraseType::OChangeDimAll));
    EXPECT_EQ(TOptionValues::Current(Document()), Before);
    // A file of 20 bytes or less counts as nothing saved.
    EXPECT_FALSE(QFileInfo(SettingsFile()).size() > 20) << "nothing saved";
}

TEST_F(SettingsWindowTest, TheOptionsWindowFromTheMenu) {
    QAction* Options = nullptr;
    // The Options item is found by its Ctrl+Alt+O shortcut across every menu.
    for (QAction* Menu : Form->menuBar()->actions())
        for (QAction* Action : Menu->menu()->actions())
            if (Action->shortcut() == QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O))
                Options = Action;
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->text(), QStringLiteral("Options"));
    const uint16_t Types = NumFigureTypes();
    const TOptionValues Before = TOptionValues::Current(Document());
    TOptionsForm* Dialog = Form->WindowSettings->Options;

    // Restore Defaults, then Cancel: nothing changes. Meanwhile the demo runs
    // with a figure type of its own, which never enters the project.
    Settings().NumOnion = 5;
    QStringList Opened;
    // OpenUrl is replaced, so the link of the ? button is recorded rather than opened.
    Form->OpenUrl = [&](const QUrl& AUrl) {
        Opened << AUrl.toLocalFile() + "#" + AUrl.fragment();
        return true;
    };
    // Queued before the trigger below, so it runs once the options dialog is open.
    QTimer::singleShot(0, Dialog, [&] {
        EXPECT_TRUE(Dialog->Demo->Running());
        // The demo's own figure type is not added to the project's types.
        EXPECT_EQ(NumFigureTypes(), Types);
        // The dot travels: up the arc and back, through many places.
        std::set<std::pair<int, int>> Places;
        // Forty ticks of the demo; the dot must visit more than 10 distinct whole-pixel places.
        for (int Tick = 0; Tick < 40; ++Tick) {
            Dialog->Demo->Tick();
            const QPointF At = Dialog->Demo->DotPosition();
            Places.insert({int(At.x()), int(At.y())});
        }
        EXPECT_GT(Places.size(), 10u);
        for (QPushButton* Button : Dialog->findChildren<QPushButton*>())
            if (Button->text() == QLatin1String("?"))
                Button->click();
        // Restore Defaults sets onion skins to 0 in the dialog; reject then keeps the 5 set above.
        Dialog->RestoreDefaults();
        EXPECT_EQ(Dialog->SpinEditNumOnion->value(), 0);
        Dialog->reject();
    });
    Options->trigger();
    EXPECT_EQ(NumFigureTypes(), Types);
    EXPECT_EQ(Settings().NumOnion, 5);
    ASSERT_EQ(Opened.size(), 1) << "the ? button opens the guide";
    EXPECT_TRUE(Opened[0].endsWith("/guide/getting-started.html#options"));

    // The resolution list and the swap button, then OK.
    QTimer::singleShot(0, Dialog, [&] {
        Dialog->ResButton->click();
        // "4:3  1024x768", with two spaces, is the exact entry text, and clicking it fills the
        // width box.
        QListWidgetItem* Entry = Dialog->ResListBox->findItems("4:3  1024x768", Qt::MatchExactly).value(0);
        ASSERT_NE(Entry, nullptr);
        emit Dialog->ResListBox->itemClicked(Entry);
        EXPECT_EQ(Dialog->SpinEditWidth->value(), 1024);
        // Swap exchanges width and height, giving 768 by 1024 after OK.
        Dialog->SwapButton->click();
        // Autosave, off, which takes the interval's box with it.
        EXPECT_TRUE(Dialog->AutosaveCheckBox->isChecked());
        Dialog->SpinEditAutosave->setValue(120);
        // Unchecking autosave disables the interval box, yet the 120 typed into it is still
        // stored.
        Dialog->AutosaveCheckBox->setChecked(false);
        EXPECT_FALSE(Dialog->SpinEditAutosave->isEnabled());
        Dialog->accept();
    });
    Options->trigger();
    EXPECT_FALSE(Settings().Autosave);
    EXPECT_EQ(Settings().AutosaveInterval, 120);
    EXPECT_EQ(Document().AnimWidth, 768);
    EXPECT_EQ(Document().AnimHeight, 1024);
    EXPECT_EQ(NumFigureTypes(), Types);
    EXPECT_NE(TOptionValues::Current(Document()), Before);
}

TEST(Resolutions, EntriesGiveTheirSize) {
    int Width = 0, Height = 0;
    // Every entry of the list parses into a size; text without a size part does not.
    for (const QString& Entry : ResolutionList())
        EXPECT_TRUE(ParseResolution(Entry, Width, Height)) << Entry.toStdString();
    ASSERT_TRUE(ParseResolution("4:3  1024x768", Width, Height));
    EXPECT_EQ(Width, 1024);
    EXPECT_EQ(Height, 768);
    EXPECT_FALSE(ParseResolution("4:3", Width, Height));
}
