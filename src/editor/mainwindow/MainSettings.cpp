// The main window's memory: the settings file read at the first activation and
// written at closing, the window's place, and the language of every caption.

#include "editor/mainwindow/MainUnit.h"

#include "editor/builder/FigureBuilderForm.h"
#include "editor/selectors/SelectorForm.h"

#include "editor/canvas/EditCanvas.h"
#include "editor/canvas/ToolbarFrame.h"
#include "editor/dialogs/OptionsForm.h"
#include "editor/mainwindow/HelpFiles.h"
#include "editor/mainwindow/MainStatusBar.h"
#include "editor/panel/TrackBarLabel.h"
#include "editor/playback/PlaybackController.h"
#include "editor/playback/PlaybackPanel.h"
#include "editor/timeline/TimelineUnit.h"
#include "files/SettingsFile.h"
#include "model/app/Asker.h"
#include "model/app/Captions.h"
#include "model/app/MultiLanguage.h"
#include "model/core/ErrorLog.h"
#include "model/objects/BackgroundRegistry.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <stdexcept>

namespace {
const QString PlacementName = QStringLiteral("MainForm");
const QString BuilderPlacementName = QStringLiteral("FigureBuilder");

// A window goes where it was, on a screen that is still there; AShow shows a
// maximised one at once.
void RestorePlacement(QWidget& AWindow, const TIniText& AIni, const QString& AName, bool AShow) {
    const TWindowPlacement Placement =
        ReadPlacement(AIni, AName, {AWindow.geometry(), AWindow.isMaximized()});
    QList<QRect> Screens;
    for (const QScreen* Screen : QGuiApplication::screens())
        Screens << Screen->availableGeometry();
    const QScreen* Primary = QGuiApplication::primaryScreen();
    AWindow.setGeometry(PlaceOnScreens(Placement.Bounds, AWindow.geometry(), Screens,
                                       Primary ? Primary->availableGeometry() : AWindow.geometry()));
    if (Placement.Maximised)
        AWindow.setWindowState(AWindow.windowState() | Qt::WindowMaximized);
    if (Placement.Maximised && AShow)
        AWindow.showMaximized();
}

void KeepPlacement(TIniText& AIni, const QWidget& AWindow, const QString& AName) {
    const bool Maximised = AWindow.isMaximized();
    WritePlacement(AIni, AName, {Maximised ? AWindow.normalGeometry() : AWindow.geometry(), Maximised});
}

} // namespace

void TMainForm::LoadSettings() {
    TSettings& S = Settings();
    const QString Path = SettingsFilePath(S);
    const bool FirstRun = !QFileInfo::exists(Path);
    QString Problem;
    const TIniText Ini = TIniText::FromFile(Path, &Problem);
    if (!Problem.isEmpty())
        LogError(std::runtime_error(Problem.toStdString()), "TMainForm.LoadSettings");
    // The desktop's own palette tells whether the user likes it dark.
    S.DarkMode = QGuiApplication::palette().window().color().lightness() < 128;
    ReadSettings(Ini, S);

    RestorePlacement(*this, Ini, PlacementName, true);
    // Until it has a place of its own, the builder opens over the middle of the main window.
    Builder->move(geometry().center() - Builder->rect().center());
    RestorePlacement(*Builder, Ini, BuilderPlacementName, false);
    for (QWidget* Selector : Selectors()) {
        Selector->move(geometry().center() - Selector->rect().center());
        RestorePlacement(*Selector, Ini, Selector->objectName(), false);
    }

    FindLanguages();
    // A language whose file is gone gives way to English, and that is kept.
    if (!MultiLang().GetLangs().contains(S.Language)) {
        S.Language = QStringLiteral("English");
        SaveSettings();
    } else {
        SetLanguage(S.Language);
    }
    if (FirstRun) {
        const QStringList Langs = MultiLang().GetLangs();
        if (Langs.size() > 1) {
            const int Chosen = Asker().Choose(Phrase(TPhraseType::OLangBox), Langs, SystemLanguage(Langs));
            if (Chosen >= 0)
                SetLanguage(Langs[Chosen]);
        }
        SaveSettings();
    }

    ShowHandlesAction->setChecked(S.ShowHandles);
    ShowCameraAction->setChecked(S.ShowCamera);
    FitZoomAction->setChecked(S.PlayFitZoom);
    PlaybackPanel->RepeatCheckBox->setChecked(S.LoopPlay);
    Timeline->UpdateBevelColor();
    UpdateRecentMenu();
}

void TMainForm::SaveSettings() {
    // The animation's size, rate and easing are what the next new one starts with.
    TSettings& S = Settings();
    const TDocument& Doc = Session.Project().Doc;
    S.DimX = Doc.AnimWidth;
    S.DimY = Doc.AnimHeight;
    S.FrameRate = Doc.FrameRate;
    S.TweenLinear = Doc.TweenLinear;
    const QString Path = SettingsFilePath(S);
    // The sections of windows not open in this run stay as they were.
    TIniText Ini = TIniText::FromFile(Path);
    WriteSettings(S, Ini);
    KeepPlacement(Ini, *this, PlacementName);
    // The builder's place is kept once it has been on the screen.
    if (Builder->testAttribute(Qt::WA_WState_Created))
        KeepPlacement(Ini, *Builder, BuilderPlacementName);
    for (const QWidget* Selector : Selectors())
        if (Selector->testAttribute(Qt::WA_WState_Created))
            KeepPlacement(Ini, *Selector, Selector->objectName());
    SaveIniFile(Ini, Path);
}

bool TMainForm::SetLanguage(const QString& ALang) {
    if (!MultiLang().SetLang(ALang))
        return false;
    Settings().Language = ALang;
    Captions().Apply();
    return true;
}

void TMainForm::LanguageChanged() {
    UpdateTitle();
    EditingFrameChanged();
    ShowEditingFrameNumber();
    UpdateUndoMenu();
    Status->ShowFrame();
    Status->ShowFigure();
    Timeline->Draw();
    PlaybackPanel->SyncRate(Session.Project().Doc.FrameRate);
}

void TMainForm::Options1Click() {
    EndDragAndStop();
    Options->Fill(TOptionValues::Current(Session.Project().Doc), MultiLang().GetLangs());
    if (Options->exec() == QDialog::Accepted)
        ApplyOptions(Options->Values());
}

void TMainForm::ApplyOptions(const TOptionValues& AValues) {
    const TOptionValues Old = TOptionValues::Current(Session.Project().Doc);
    if (AValues == Old)
        return;
    TDocument& Doc = Session.Project().Doc;
    TSettings& S = Settings();
    if (AValues.Width != Old.Width || AValues.Height != Old.Height) {
        if (Doc.NumFrames() > 0) {
            // A picture background is laid out for the old size.
            const TBackgroundRegistry& Backs = Session.Project().Backgrounds;
            const bool Pictures =
                std::any_of(Doc.Frames.begin(), Doc.Frames.end(), [&Backs](const auto& AFrame) {
                    const uint16_t Back = AFrame->Background();
                    return Back < Backs.Count() && Backs[Back].Format() != TImageFormat::ifSolid;
                });
            QString Question = Phrase(TPhraseType::OChangeDimAll);
            if (Backs.Count() > 1 && Pictures)
                Question = Phrase(TPhraseType::OBackAlignLost) + ' ' + Question;
            // No keeps everything as it was, the other choices too.
            if (!Confirm(Question, TTone::Warning))
                return;
        }
        Playback->Stop();
        SetAnimationDimensions(AValues.Width, AValues.Height);
    }
    if (AValues.Speed != Old.Speed)
        PlaybackPanel->RateScrollBar->setValue(AValues.Speed);
    if (AValues.AutoEasing != Old.AutoEasing) {
        Doc.TweenLinear = !AValues.AutoEasing;
        if (Doc.NumFrames() > 0)
            Session.SetSaved(false);
    }
    S.NumOnion = uint8_t(AValues.NumOnion);
    S.OnionAhead = AValues.ShowAhead;
    if (AValues.Language != Old.Language)
        SetLanguage(AValues.Language);
    S.ShowHandles = AValues.ShowHandles;
    ShowHandlesAction->setChecked(S.ShowHandles);
    S.ShrinkHandlesClose = AValues.Autosize;
    S.OutlineHandles = AValues.BlackOutline;
    S.Autosave = AValues.Autosave;
    S.AutosaveInterval = AValues.AutosaveInterval;
    if (AValues.Dark != Old.Dark) {
        S.DarkMode = AValues.Dark;
        // The builder's canvas keeps a colour of its own unless it has the theme's.
        if (S.DarkMode && S.BuilderColor == 0xFFFFFE)
            S.BuilderColor = 0x999998;
        else if (!S.DarkMode && S.BuilderColor == 0x999998)
            S.BuilderColor = 0xFFFFFE;
        ApplyTheme();
    }
    SaveSettings();
    Status->ShowFigure();
    if (!Playing())
        Canvas->Redraw();
}
