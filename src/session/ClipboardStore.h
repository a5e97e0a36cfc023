#pragma once

// Where Copy puts its bytes: a file of each kind in the data folder, which every
// running copy of Movra shares, and, for figures and frames, the system clipboard
// too, with a picture that other programs can paste. Paste takes the newer of the
// two. The earlier edition puts its own blocks on the system clipboard alone.

#include "files/Edition.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

enum class TClipKind { Figures, Frames, Camera };

namespace ClipboardStore {
QString FilePath(TClipKind AKind);
// The MIME type of the kind's bytes on the system clipboard.
QString MimeType(TClipKind AKind, TEdition AEdition = TEdition::Current);
// Writes the file whole or not at all; throws std::runtime_error when it cannot.
void Put(TClipKind AKind, const QByteArray& ABytes, const QImage& APicture = {},
         TEdition AEdition = TEdition::Current);
// Nothing when neither holds the kind, or the file is larger than anything Copy writes.
std::optional<QByteArray> Take(TClipKind AKind, TEdition AEdition = TEdition::Current);
// Whether the system clipboard holds the earlier edition's block of the kind.
bool SystemClipboardHolds(TClipKind AKind, TEdition AEdition);
} // namespace ClipboardStore
