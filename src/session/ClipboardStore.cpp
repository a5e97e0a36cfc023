/*
 * Passes copied figures, frames and camera data between running copies of the program through two
 * channels: a file in the app data folder and the system clipboard. Put writes the file for the
 * current edition and, except for camera data, also sets the clipboard with the bytes, a copy time
 * and an optional picture. Take reads the file and prefers the clipboard's data when it is newer
 * or when no file could be read.
 */
#include "session/ClipboardStore.h"

#include "files/SafeFile.h"
#include "model/app/Settings.h"
#include "model/core/Compression.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

#include <stdexcept>

namespace {
// When the system clipboard's Movra data was copied, in milliseconds since 1970.
const QString CopiedAtType = QStringLiteral("application/x-movra-copied-at");

// Without a GUI application there is no clipboard, and the functions below then rely on the file
// alone.
QClipboard* SystemClipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}
} // namespace

namespace ClipboardStore {
QString FilePath(TClipKind AKind) {
    const char* Name = AKind == TClipKind::Figures  ? "CF_MovraFigures_v5.dat"
                       : AKind == TClipKind::Frames ? "CF_MovraFrames_v5.dat"
                                                    : "CF_MovraVCam_v5.dat";
    return QDir(Settings().AppDataDir).filePath(QLatin1String(Name));
}

QString MimeType(TClipKind AKind, TEdition AEdition) {
    if (AEdition == TEdition::Legacy)
        return AKind == TClipKind::Figures ? QStringLiteral("application/x-movra4-figures")
                                           : QStringLiteral("application/x-movra4-frames");
    return AKind == TClipKind::Figures  ? QStringLiteral("application/x-movra-figures")
           : AKind == TClipKind::Frames ? QStringLiteral("application/x-movra-frames")
                                        : QStringLiteral("application/x-movra-camera");
}

void Put(TClipKind AKind, const QByteArray& ABytes, const QImage& APicture, TEdition AEdition) {
    // Only the current edition writes the file; legacy data reaches the clipboard alone.
    if (AEdition == TEdition::Current) {
        QDir().mkpath(Settings().AppDataDir);
        SafeWriteFile(FilePath(AKind), false, [&](QIODevice& AFile) {
            if (AFile.write(ABytes) != ABytes.size())
                throw std::runtime_error(AFile.errorString().toStdString());
        });
    }
    // Camera data never reaches the system clipboard, only the file.
    if (AKind == TClipKind::Camera)
        return;
    if (QClipboard* Clipboard = SystemClipboard()) {
        // QClipboard takes ownership of the QMimeData given to setMimeData.
        auto* Data = new QMimeData;
        Data->setData(MimeType(AKind, AEdition), ABytes);
        Data->setData(CopiedAtType, QByteArray::number(QDateTime::currentMSecsSinceEpoch()));
        if (!APicture.isNull())
            Data->setImageData(APicture);
        Clipboard->setMimeData(Data);
    }
}

std::optional<QByteArray> Take(TClipKind AKind, TEdition AEdition) {
    std::optional<QByteArray> Bytes;
    qint64 FileTime = -1;
    QFile File(FilePath(AKind));
    // An oversized file is skipped unread; a missing one fails to open, leaving Bytes empty and
    // FileTime at -1.
    if (AEdition == TEdition::Current && File.size() <= DefaultInflateLimit &&
        File.open(QIODevice::ReadOnly)) {
        Bytes = File.readAll();
        FileTime = QFileInfo(File).lastModified().toMSecsSinceEpoch();
    }
    // Another running copy may have copied since, to the system clipboard alone.
    if (const QClipboard* Clipboard = SystemClipboard())
        if (const QMimeData* Data = Clipboard->mimeData();
            Data && Data->hasFormat(MimeType(AKind, AEdition))) {
            bool Ok = false;
            const qint64 CopiedAt = Data->data(CopiedAtType).toLongLong(&Ok);
            const QByteArray Held = Data->data(MimeType(AKind, AEdition));
            // Clipboard data wins when no file was read, or when its time parses and is later than
            // the file's: a file modified at 1000 ms against a copy time of 1200 ms takes the
            // clipboard. Either way it must be within the size limit.
            if ((!Bytes || (Ok && CopiedAt > FileTime)) && Held.size() <= DefaultInflateLimit)
                Bytes = Held;
        }
    return Bytes;
}

// Only the format's presence is checked, not the copy time or the size that Take also weighs.
bool SystemClipboardHolds(TClipKind AKind, TEdition AEdition) {
    const QClipboard* Clipboard = SystemClipboard();
    const QMimeData* Data = Clipboard ? Clipboard->mimeData() : nullptr;
    return Data && Data->hasFormat(MimeType(AKind, AEdition));
}
} // namespace ClipboardStore
