#pragma once

// The project's sound from the window: File > Import Sound… (and sound files
// dropped on the canvas), the sound window and Remove Sound.

#include "editor/mainwindow/MainParts.h"

#include <QObject>

class QAction;
class TActionTable;

class TSoundCommands : public QObject {
    Q_OBJECT
public:
    explicit TSoundCommands(const TMainParts& AParts);

    // Decodes APath and puts it under the frames; a file that cannot be used is said.
    void ImportSound(const QString& APath);
    // Asks for a sound file and imports it.
    void ChooseSound();
    // The sound window: start frame, volume and muting, as one step.
    void EditPlacement();
    void RemoveSound();

    // Whether a file dropped on the window is one to import, by its name.
    static bool IsSoundFile(const QString& APath);

    void Contribute(TActionTable& ATable);

private:
    // Placement and Remove only while there is a track.
    void UpdateActions();

    const TMainParts& FParts;
    QAction* FPlacement = nullptr;
    QAction* FRemove = nullptr;
};
