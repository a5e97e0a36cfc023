#pragma once

// The settings file, Movra.ini in the data folder: the preferences, sixteen
// custom colours, the recent animations and the places of the windows. Reading
// never fails as a whole: a value out of its range takes its default, and the
// first value that cannot be read at all is logged and ends its section.

#include "model/app/Settings.h"
#include "model/core/IniText.h"

#include <QRect>
#include <QString>

// Where the settings file lives: the data folder + "Movra.ini".
QString SettingsFilePath(const TSettings& ASettings);

// Reads the preferences, the custom colours and the recent files (keeping only
// files that exist), each section on its own, into ASettings.
void ReadSettings(const TIniText& AIni, TSettings& ASettings);
// Puts the preferences, the custom colours, all ten recent entries and what
// system this is into AIni, leaving its other sections as they are.
void WriteSettings(const TSettings& ASettings, TIniText& AIni);

// The earlier edition keeps the same file name in a data folder of its own
// (TSettings::UseLegacyFolders): its FrameRate is the play interval in
// milliseconds, which the editor would misread as frames per second.
// Reads the earlier edition's preferences and custom colours into ASettings;
// answers the play interval.
int ReadLegacySettings(const TIniText& AIni, TSettings& ASettings);
void WriteLegacySettings(const TSettings& ASettings, int APlayInterval, TIniText& AIni);

struct TWindowPlacement {
    QRect Bounds;
    bool Maximised = false;
};
// The window's place as stored under AName, with ACurrent for what is missing.
TWindowPlacement ReadPlacement(const TIniText& AIni, const QString& AName, const TWindowPlacement& ACurrent);
void WritePlacement(TIniText& AIni, const QString& AName, const TWindowPlacement& APlacement);
// A place that shows less than 100 by 100 pixels on every screen goes back to
// APrevious's size, centred on APrimary.
QRect PlaceOnScreens(const QRect& ABounds, const QRect& APrevious, const QList<QRect>& AScreens,
                     const QRect& APrimary);

// Writes AIni to APath whole, through a temporary file; false when it failed
// (and the error log says why).
bool SaveIniFile(const TIniText& AIni, const QString& APath);
