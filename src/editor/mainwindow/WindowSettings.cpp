/*
 * Reads and writes the editor's settings file and applies the Options dialog. Load runs once: it
 * reads the file into the shared settings, puts every window back in its place, settles the
 * language (asking on a first run), and emits SettingsChanged. Save copies the open document's
 * size, rate and easing into the settings and writes them with the windows' places. ApplyOptions
 * compares the dialog's values with the current ones, asks before a size change, sends each change
 * to the playback panel, document or settings, then saves and signals.
 */
#include "editor/mainwindow/WindowSettings.h"

#include "editor/canvas/EditCanvas.h"
#include "editor/dialogs/OptionsForm.h"
#include "editor/mainwindow/ActionTable.h"
#include "editor/mainwindow/HelpFiles.h"
#include "editor/mainwindow/MainStatusBar.h"
#include "editor/mainwindow/Themes.h"
#include "editor/panel/TrackBarLabel.h"
#include "editor/playback/PlaybackController.h"
#include "editor/playback/PlaybackPanel.h"
#include "files/SettingsFile.h"
#include "model/app/Asker.h"
#include "model/app/Captions.h"
#include "model/app/MultiLanguage.h"
#include "model/core/ErrorLog.h"
#include "model/objects/BackgroundRegistry.h"
#include "session/EditSession.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <stdexcept>

namespace {

// A window goes where it was, on a screen that is still there; AShow shows a
// maximised one at once.
void RestorePlacement(QWidget& AWindow, const TIniText& AIni, bool AShow) {
    // The window's current geometry and maximised state are the defaults when the file has nothing
    // under its object name.
    const TWindowPlacement Placement =
        ReadPlacement(AIni, AWindow.objectName(), {AWindow.geometry(), AWindow.isMaximized()});
    QList<QRect> Screens;
    for (const QScreen* Screen : QGuiApplication::screens())
        Screens << Screen->availableGeometry();
    const QScreen* Primary = QGuiApplication::primaryScreen();
    // PlaceOnScreens gets the available area of every screen, plus the primary screen's area to
    // fall back on, or the window's own geometry when there is no primary screen.
    AWindow.setGeometry(PlaceOnScreens(Placement.Bounds, AWindow.geometry(), Screens,
                                       Primary ? Primary->availableGeometry() : AWindow.geometry()));
    // The state is set even on a window not shown yet, so a later show opens it maximised.
    if (Placement.Maximised)
        AWindow.setWindowState(AWindow.windowState() | Qt::WindowMaximized);
    if (Placement.Maximised && AShow)
        AWindow.showMaximized();
}

void KeepPlacement(TIniText& AIni, const QWidget& AWindow) {
    const bool Maximised = AWindow.isMaximized();
    // A maximised window keeps its normal geometry, so it comes back at that size when restored.
    WritePlacement(AIni, AWindow.objectName(),
                   {Maximised ? AWindow.normalGeometry() : AWindow.geometry(), Maximised});
}

} // namespace

TWindowSettings::TWindowSettings(const TMainParts& AParts, TPlaybackPanel& APlaybackPanel,
                                 std::vector<QWidget*> AWindows)
    : QObject(&AParts.Window), FParts(AParts), FPlaybackPanel(APlaybackPanel), FWindows(std::move(AWindows)) {
    // The dialog is a child of the main window; its help button opens the options section of the
    // guide.
    Options = new TOptionsForm(&FParts.Window);
    connect(Options, &TOptionsForm::HelpRequested, this,
            [this] { FParts.OpenHelpFile(QStringLiteral("guide/getting-started.html#options")); });
}

void TWindowSettings::Contribute(TActionTable& ATable) {
    ATable.Contribute(
        QStringLiteral("edit.options"),
        {TPhraseType::MOptions, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O), [this] { ShowOptions(); }});
}

void TWindowSettings::Load() {
    TSettings& S = Settings();
    const QString Path = SettingsFilePath(S);
    // Checked before the file is read: a missing file marks the first run, which asks for the
    // language below.
    const bool FirstRun = !QFileInfo::exists(Path);
    QString Problem;
    const TIniText Ini = TIniText::FromFile(Path, &Problem);
    // A read problem is only logged; loading goes on with whatever Ini holds.
    if (!Problem.isEmpty())
        LogError(std::runtime_error(Problem.toStdString()), "TWindowSettings.Load");
    // The desktop's own palette tells whether the user likes it dark.
    S.DarkMode = QGuiApplication::palette().window().color().lightness() < 128;
    // ReadSettings comes after the palette guess, so anything it sets in S, DarkMode included,
    // overrides the guess.
    ReadSettings(Ini, S);

    // FWindows must not be empty; the main window is placed first because the others are centred
    // over it.
    QWidget& Main = *FWindows.front();
    RestorePlacement(Main, Ini, true);
    for (QWidget* Other : FWindows) {
        if (Other == &Main)
            continue;
        // Until it has a place of its own, a window opens over the middle of the main window.
        Other->move(Main.geometry().center() - Other->rect().center());
        // The centring is only the default a saved place overrides; these windows are not shown
        // here.
        RestorePlacement(*Other, Ini, false);
    }

    FindLanguages();
    // A language whose file is gone gives way to English, and that is kept.
    if (!MultiLang().GetLangs().contains(S.Language)) {
        S.Language = QStringLiteral("English");
        Save();
    } else {
        SetLanguage(S.Language);
    }
    if (FirstRun) {
        const QStringList Langs = MultiLang().GetLangs();
        // With one language or none there is nothing to choose, so no question is asked; the
        // system's language is the offered default.
        if (Langs.size() > 1) {
            const int Chosen = Asker().Choose(Phrase(TPhraseType::OLangBox), Langs, SystemLanguage(Langs));
            // A negative index means no choice was made, and the language stays as it is.
            if (Chosen >= 0)
                SetLanguage(Langs[Chosen]);
        }
        // Saved even without a choice, so the file exists and the next run is not a first run.
        Save();
    }
    FPlaybackPanel.RepeatCheckBox->setChecked(S.LoopPlay);
    // Emitted last, after placement and language, so listeners see the settings complete.
    emit SettingsChanged();
}

void TWindowSettings::Save() {
    // The animation's size, rate and easing are what the next new one starts with.
    TSettings& S = Settings();
    // Taken from the open document at each save, so the values kept are those in use at closing.
    const TDocument& Doc = FParts.Session.Project().Doc;
    S.DimX = Doc.AnimWidth;
    S.DimY = Doc.AnimHeight;
    S.FrameRate = Doc.FrameRate;
    S.TweenLinear = Doc.TweenLinear;
    const QString Path = SettingsFilePath(S);
    // The sections of windows not open in this run stay as they were.
    TIniText Ini = TIniText::FromFile(Path);
    WriteSettings(S, Ini);
    // A window's place is kept once it has been on the screen.
    for (const QWidget* Window : FWindows)
        if (Window == FWindows.front() || Window->testAttribute(Qt::WA_WState_Created))
            KeepPlacement(Ini, *Window);
    SaveIniFile(Ini, Path);
}

bool TWindowSettings::SetLanguage(const QString& ALang) {
    // When MultiLang refuses the language nothing changes; otherwise the setting and every bound
    // caption follow it.
    if (!MultiLang().SetLang(ALang))
        return false;
    Settings().Language = ALang;
    Captions().Apply();
    return true;
}

void TWindowSettings::ApplyTheme() {
    UpdateTheme(Settings().DarkMode);
    FParts.Canvas.Redraw();
}

void TWindowSettings::ShowOptions() {
    // Any drag ends and playback stops before the modal dialog opens; Cancel leaves everything as
    // it was.
    FParts.EndDragAndStop();
    Options->Fill(TOptionValues::Current(FParts.Session.Project().Doc), MultiLang().GetLangs());
    if (Options->exec() == QDialog::Accepted)
        ApplyOptions(Options->Values());
}

bool TWindowSettings::ConfirmNewSize() const {
    const TDocument& Doc = FParts.Session.Project().Doc;
    // An empty animation changes size without a question.
    if (Doc.NumFrames() == 0)
        return true;
    // A picture background is laid out for the old size.
    const TBackgroundRegistry& Backs = FParts.Session.Project().Backgrounds;
    // A frame counts as a picture when its background index is inside the registry and that
    // background is not solid; an index past the end does not count.
    const bool Pictures = std::any_of(Doc.Frames.begin(), Doc.Frames.end(), [&Backs](const auto& AFrame) {
        const uint16_t Back = AFrame->Background();
        return Back < Backs.Count() && Backs[Back].Format() != TImageFormat::ifSolid;
    });
    QString Question = Phrase(TPhraseType::OChangeDimAll);
    // The alignment warning is added only with more than one registered background: with a single
    // one, even a picture, the plain question is asked.
    if (Backs.Count() > 1 && Pictures)
        Question = Phrase(TPhraseType::OBackAlignLost) + ' ' + Question;
    return Confirm(Question, TTone::Warning);
}

void TWindowSettings::ApplyOptions(const TOptionValues& AValues) {
    TDocument& Doc = FParts.Session.Project().Doc;
    const TOptionValues Old = TOptionValues::Current(Doc);
    // Unchanged values mean no save, no signal and no redraw.
    if (AValues == Old)
        return;
    TSettings& S = Settings();
    // The size is handled first because refusing it returns before any other option is applied;
    // the new size itself goes out through SizeChosen.
    if (AValues.Width != Old.Width || AValues.Height != Old.Height) {
        // No keeps everything as it was, the other choices too.
        if (!ConfirmNewSize())
            return;
        FParts.Playback.Stop();
        emit SizeChosen(AValues.Width, AValues.Height);
    }
    if (AValues.Speed != Old.Speed)
        FPlaybackPanel.RateScrollBar->setValue(AValues.Speed);
    if (AValues.AutoEasing != Old.AutoEasing) {
        // AutoEasing is the inverse of TweenLinear; the project is marked unsaved only when it has
        // frames.
        Doc.TweenLinear = !AValues.AutoEasing;
        if (Doc.NumFrames() > 0)
            FParts.Session.SetSaved(false);
    }
    // The onion and handle settings are written every time, changed or not.
    S.NumOnion = uint8_t(AValues.NumOnion);
    S.OnionAhead = AValues.ShowAhead;
    S.OnionTinted = AValues.OnionTinted;
    S.OnionColourBefore = AValues.OnionBefore;
    S.OnionColourAfter = AValues.OnionAfter;
    S.OnionFades = AValues.OnionFades;
    if (AValues.Language != Old.Language)
        SetLanguage(AValues.Language);
    S.ShowHandles = AValues.ShowHandles;
    S.ShrinkHandlesClose = AValues.Autosize;
    S.OutlineHandles = AValues.BlackOutline;
    S.Autosave = AValues.Autosave;
    S.AutosaveInterval = AValues.AutosaveInterval;
    // The theme is applied only when it changed: going dark turns a builder colour of 0xFFFFFE
    // into 0x999998, going light turns it back, and any other builder colour stays.
    if (AValues.Dark != Old.Dark) {
        S.DarkMode = AValues.Dark;
        // The builder's canvas keeps a colour of its own unless it has the theme's.
        if (S.DarkMode && S.BuilderColor == 0xFFFFFE)
            S.BuilderColor = 0x999998;
        else if (!S.DarkMode && S.BuilderColor == 0x999998)
            S.BuilderColor = 0xFFFFFE;
        ApplyTheme();
    }
    Save();
    emit SettingsChanged();
    FParts.Status.ShowFigure();
    // While playing, the running playback draws the canvas, so no redraw is made here.
    if (!FParts.Playing())
        FParts.Canvas.Redraw();
}
