// The earlier edition's memory: its own settings file, the window's place, the
// language, and what the options dialog changes.

#include "legacy/MainUnit.h"

#include "editor/canvas/EditCanvas.h"
#include "editor/mainwindow/HelpFiles.h"
#include "editor/timeline/TimelineUnit.h"
#include "files/SettingsFile.h"
#include "legacy/LegacyOptionsForm.h"
#include "model/app/Asker.h"
#include "model/app/Captions.h"
#include "model/app/MultiLanguage.h"
#include "model/core/ErrorLog.h"

#include <QAction>
#include <QCheckBox>

#include <stdexcept>

namespace {
// The same key is used to read and to write the window's place, so they must match.
const QString PlacementName = QStringLiteral("MainForm");
} // namespace

// Order matters: the folders and languages must exist before the language is set, and the
// remembered size must be in the document before the new project is made. A read problem is
// logged, and loading goes on with whatever the file gave. If the remembered language cannot be
// set it is replaced by English, so the next save stores a usable name.
void TLegacyMainForm::LoadSettings() {
    TSettings& S = Settings();
    QString Problem;
    const TIniText Ini = TIniText::FromFile(SettingsFilePath(S), &Problem);
    if (!Problem.isEmpty())
        LogError(std::runtime_error(Problem.toStdString()), "TLegacyMainForm.LoadSettings");
    MakeUserFolders(S);
    // The play interval is held until the new project exists and is then applied to the playback
    // and the rate bar.
    const int Interval = ReadLegacySettings(Ini, S);
    // Without a stored place, the window keeps its current geometry, not maximised.
    const TWindowPlacement Placement = ReadPlacement(Ini, PlacementName, {geometry(), false});
    setGeometry(Placement.Bounds);
    FindLanguages();
    if (MultiLang().SetLang(S.Language))
        Captions().Apply();
    else
        S.Language = QStringLiteral("English");
    // The program starts with a new project of the remembered size.
    Session.Project().Doc.AnimWidth = S.DimX;
    Session.Project().Doc.AnimHeight = S.DimY;
    Session.Files().NewProject();
    SetPlayInterval(Interval);
    ShowHandlesAction->setChecked(S.ShowHandles);
}

// The file is read again first, so that keys written by other code survive the rewrite. When
// maximised, the normal geometry is stored, so the window restores to its unmaximised box.
void TLegacyMainForm::SaveSettings() {
    TSettings& S = Settings();
    S.DimX = Session.Project().Doc.AnimWidth;
    S.DimY = Session.Project().Doc.AnimHeight;
    const QString Path = SettingsFilePath(S);
    TIniText Ini = TIniText::FromFile(Path);
    WriteLegacySettings(S, Session.Project().Doc.PlayInterval, Ini);
    WritePlacement(Ini, PlacementName, {isMaximized() ? normalGeometry() : geometry(), isMaximized()});
    SaveIniFile(Ini, Path);
}

// A change of size asks first only when frames exist. Declining keeps the old size but still
// applies the other options. The aspect ratio is width over height: 500 by 400 gives 1.25. The
// project is marked unsaved only when it has frames.
void TLegacyMainForm::OptionsClick() {
    EndDragAndStop();
    const TLegacyOptionValues Old = TLegacyOptionValues::Current(Session.Project().Doc);
    Options->Fill(Old, MultiLang().GetLangs());
    if (Options->exec() != QDialog::Accepted)
        return;
    const TLegacyOptionValues New = Options->Values();
    TSettings& S = Settings();
    if (New.Width != Old.Width || New.Height != Old.Height) {
        if (Session.Project().Doc.NumFrames() == 0 ||
            Confirm(Phrase(TPhraseType::OChangeDimAll), TTone::Warning)) {
            Session.Project().Doc.AnimWidth = New.Width;
            Session.Project().Doc.AnimHeight = New.Height;
            Timeline->SetAspectRatio(double(New.Width) / std::max(New.Height, 1));
            Canvas->ApplyAnimationSize();
            if (Session.Project().Doc.NumFrames() > 0)
                Session.SetSaved(false);
        }
    }
    // These options apply whether or not the size change was accepted.
    S.NumOnion = uint8_t(New.Onions);
    S.OnionAhead = New.OnionAhead;
    S.ShrinkHandlesClose = New.Autosize;
    S.OutlineHandles = New.BlackOutline;
    // Changing the check runs its toggled handler, which stores the setting and redraws.
    ShowHandlesAction->setChecked(New.ShowHandles);
    // The language changes only if SetLang accepts it; otherwise the old one stays in the
    // settings.
    if (New.Language != S.Language && MultiLang().SetLang(New.Language)) {
        S.Language = New.Language;
        Captions().Apply();
    }
    Canvas->Redraw();
    // The settings file is written after every accepted dialog.
    SaveSettings();
}
