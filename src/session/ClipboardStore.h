#pragma once

// Where Copy puts its bytes: a file of each kind in the data folder, which every
// running copy of Movra shares, and, for figures and frames, the system clipboard
// too, with a picture that other programs can paste. Paste takes the newer of the
// two.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

enum class TClipKind { Figures, Frames, Camera };

namespace ClipboardStore {
QString FilePath(TClipKind AKind);
// The MIME type of the kind's bytes on the system clipboard.
QString MimeType(TClipKind AKind);
// Writes the file whole or not at all; throws std::runtime_error when it cannot.
void Put(TClipKind AKind, const QByteArray& ABytes, const QImage& APicture = {});
// Nothing when neither holds the kind, or the file is larger than anything Copy writes.
std::optional<QByteArray> Take(TClipKind AKind);
} // namespace ClipboardStore
