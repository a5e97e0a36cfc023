/*
 * Names an animation's sound file by appending ".sound.flac" to its whole path.
 */
#include "files/SoundFiles.h"

QString SoundPathBeside(const QString& AMvxPath) {
    return AMvxPath + QStringLiteral(".sound.flac");
}
