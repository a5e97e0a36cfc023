// Clipboard data from any program: the first byte picks figures, frames or a
// camera, and the editor's blocks or the earlier edition's; the rest is read
// and, when it reads, pasted into a fresh project. It must paste or refuse,
// never crash, hang or exhaust memory.

#include "FuzzProject.h"
#include "files/ClipboardPaste.h"
#include "model/core/ErrorLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    if (ASize == 0)
        return 0;
    ErrorLog().MessagesEnabled = false;
    const QByteArray Bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(AData + 1), qsizetype(ASize - 1));
    FuzzProject().Reset();
    const bool SameProject = (AData[0] & 4) != 0;
    const TClipFormat& Format = ClipFormat((AData[0] & 8) != 0 ? TEdition::Legacy : TEdition::Current);
    try {
        switch (AData[0] % 3) {
        case 0: {
            TFigureClip Clip = Format.ReadFigures(Bytes);
            if (const auto Types = MergeFigureTypes(FuzzProject(), Clip.FigureTypes, Clip.FigureTypeNames)) {
                TFigures Frame;
                PasteFigureClip(FuzzProject(), Frame, Clip, *Types, SameProject);
                PasteFigureClip(FuzzProject(), Frame, Clip, *Types, SameProject);
            }
            break;
        }
        case 1: {
            TFrameClip Clip = Format.ReadFrames(Bytes);
            const auto Backs =
                MergeBackgrounds(FuzzProject(), Clip.Animation.Backgrounds, Clip.Animation.BackgroundNames);
            const auto Types =
                MergeFigureTypes(FuzzProject(), Clip.Animation.FigureTypes, Clip.Animation.FigureTypeNames);
            int32_t Editing = -1;
            if (Backs && Types)
                PasteFrameClip(FuzzProject(), Clip, *Types, *Backs, 0, SameProject, Editing);
            break;
        }
        default:
            ReadCameraClip(Bytes);
        }
    } catch (const EStreamError&) {
    }
    return 0;
}
