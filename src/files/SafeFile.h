#pragma once

// Replacing a file safely: the new content goes to a uniquely named temporary file
// beside the target, every write is checked and synced to disk, and only then is
// the temporary file renamed into place. A failure leaves the old file as it was.

#include <QIODevice>
#include <QString>

#include <functional>

// AWrite fills the temporary file and throws on failure. With AKeepBackup the
// previous file becomes APath + ".bak" (replacing an older backup).
void SafeWriteFile(const QString& APath, bool AKeepBackup, const std::function<void(QIODevice&)>& AWrite);

// A folder worth remembering for the next file dialog: an existing, writable
// folder on an ordinary file system, not one of the kernel's (/proc, /sys, /dev),
// whose files a dialog could hang reading.
bool IsOrdinaryFolder(const QString& AFolder);
