#pragma once

// The main window's memory: the settings file read at the first activation and
// written at closing, the places of its windows, the language of every caption,
// and Edit > Options.

#include "editor/mainwindow/MainParts.h"

#include <QObject>

#include <vector>

class TActionTable;
class TOptionsForm;
class TPlaybackPanel;
struct TOptionValues;

class TWindowSettings : public QObject {
    Q_OBJECT
public:
    // AWindows keep their places under their object names; the first is the
    // main window, over whose middle the others open until they have a place.
    TWindowSettings(const TMainParts& AParts, TPlaybackPanel& APlaybackPanel, std::vector<QWidget*> AWindows);

    // The settings file, read once at the first activation: the preferences,
    // the window's place and the language (asked for on the very first run).
    void Load();
    // The settings file gets the preferences and the windows' places.
    void Save();
    // Takes the language for every caption and keeps it in the settings; false
    // when it is the one in use or cannot be found.
    bool SetLanguage(const QString& ALang);
    // Light or dark, as the setting DarkMode says.
    void ApplyTheme();
    // Edit > Options, and what its OK brings, in order: a new size (after the
    // warning for existing frames; No drops everything), speed, easing, onion
    // skins, language, handles and theme; then the settings are saved.
    void ShowOptions();
    void ApplyOptions(const TOptionValues& AValues);

    void Contribute(TActionTable& ATable);

    TOptionsForm* Options;

signals:
    // The settings were read, or the options applied: what shows them follows.
    void SettingsChanged();
    // The user chose a new animation size.
    void SizeChosen(int AWidth, int AHeight);

private:
    // A new size asks first when there are frames; false when the user said No.
    bool ConfirmNewSize() const;

    const TMainParts& FParts;
    TPlaybackPanel& FPlaybackPanel;
    std::vector<QWidget*> FWindows;
};
