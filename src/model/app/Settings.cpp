/*
 * Fills the folder defaults from the platform's standard locations in the constructor.
 * UseLegacyFolders then points the folders and animation size at the earlier edition's, and
 * MakeFolders creates them.
 */
#include "model/app/Settings.h"

#include <QDir>
#include <QStandardPaths>

TSettings::TSettings() {
    const QString Documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString Pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString Root = QDir(Documents).filePath(QStringLiteral("Movra Animator v5"));
    MvxDir = QDir(Root).filePath(QStringLiteral("Animations"));
    StkDir = QDir(Root).filePath(QStringLiteral("Figures"));
    // Sprite and background pictures default to the pictures folder; neither changes for the
    // earlier edition nor is made by MakeFolders.
    SpriteDir = Pictures;
    BackDir = Pictures;
    const QString Data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    AppDataDir = QDir(Data).filePath(QStringLiteral("Movra Animator")) + QDir::separator();
}

void TSettings::UseLegacyFolders() {
    const QString Documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString Root = QDir(Documents).filePath(QStringLiteral("Movra Animator"));
    MvxDir = QDir(Root).filePath(QStringLiteral("Animations"));
    StkDir = QDir(Root).filePath(QStringLiteral("Figures"));
    const QString Data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    AppDataDir = QDir(Data).filePath(QStringLiteral("Movra Animator 4")) + QDir::separator();
    DimX = LegacyDimX;
    DimY = LegacyDimY;
}

void TSettings::MakeFolders() const {
    // mkpath creates missing parent folders too and leaves existing folders alone.
    for (const QString& Folder : {AppDataDir, MvxDir, StkDir})
        QDir().mkpath(Folder);
}

void TSettings::SetHandleSizes(uint8_t AMinSize, uint8_t AMaxSize) {
    HandleMinSize = AMinSize;
    HandleMaxSize = AMaxSize;
    // The radii are float halves, so odd sizes keep their half: a size of 5 gives 2.5.
    HandleMinRadius = AMinSize / 2.0f;
    HandleMaxRadius = AMaxSize / 2.0f;
}

TSettings& Settings() {
    static TSettings Values;
    return Values;
}
