#include "files/ClipboardData.h"

#include "animation/Document.h"
#include "files/AnimationRecordIO.h"
#include "files/MvxRecords.h"
#include "model/figure/FigureTypeRegistry.h"

#include <QBuffer>

#include <algorithm>
#include <functional>
#include <map>

using namespace AnimationIO;

namespace {
constexpr uint8_t ClipVersion = 5;

QByteArray Written(const std::function<void(TStreamWriter&)>& AWrite) {
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    TStreamWriter Writer(Buffer);
    AWrite(Writer);
    return Bytes;
}

void ReadVersion(TStreamReader& AStream) {
    if (AStream.ReadUInt8() != ClipVersion)
        throw EClipVersion("Clipboard data of another version");
}
} // namespace

QByteArray FigureClipBytes(const TFigures& AFrame) {
    if (AFrame.EditSelected.empty())
        return {};
    std::vector<uint16_t> Selected(AFrame.EditSelected.begin(), AFrame.EditSelected.end());
    std::sort(Selected.begin(), Selected.end());
    // The copies are joined among themselves only, as duplicates are.
    std::map<uint16_t, uint16_t> CopyOf;
    for (std::size_t I = 0; I < Selected.size(); ++I)
        CopyOf[Selected[I]] = uint16_t(I);
    std::vector<TFigure> Copies(Selected.size());
    TIndexMaps Maps;
    Maps.Types.assign(NumFigureTypes(), 0);
    for (std::size_t I = 0; I < Selected.size(); ++I) {
        TFigure& Copy = Copies[I];
        Copy.Assign(AFrame.Figures[Selected[I]]);
        Maps.Types[Copy.FigType()] = 1;
        if (Copy.Attachment.Attached) {
            const auto Parent = CopyOf.find(Copy.Attachment.Figure);
            if (Parent != CopyOf.end())
                Copy.Attachment.Figure = Parent->second;
            else
                Copy.Attachment.Attached = false;
        }
    }
    NumberUsed(Maps.Types, 2);
    std::vector<uint16_t> Types;
    for (uint16_t I = 2; I < Maps.Types.size(); ++I)
        if (Maps.Types[I] != 0)
            Types.push_back(I);
    return Written([&](TStreamWriter& AStream) {
        AStream.WriteDouble(Document().ProjectStamp);
        AStream.WriteUInt8(ClipVersion);
        AStream.WriteUInt16(uint16_t(Copies.size()));
        WriteFigureTypes(AStream, Types);
        for (const TFigure& Copy : Copies)
            WriteFigureRecord(AStream, Copy, Maps);
        for (const uint16_t Fig : AFrame.DrawOrder)
            if (const auto Copy = CopyOf.find(Fig); Copy != CopyOf.end())
                AStream.WriteUInt16(Copy->second);
    });
}

QByteArray FrameClipBytes(const std::vector<int32_t>& AFrames) {
    return Written([&](TStreamWriter& AStream) {
        AStream.WriteDouble(Document().ProjectStamp);
        WriteSelectedFrames(AStream, AFrames);
    });
}

QByteArray CameraClipBytes(const TCamera& ACamera) {
    return Written([&](TStreamWriter& AStream) { WriteCamera(ACamera, AStream); });
}

TFigureClip ReadFigureClip(const QByteArray& ABytes) {
    TStreamReader Stream(ABytes.constData(), ABytes.size());
    TFigureClip Clip;
    Clip.Stamp = Stream.ReadDouble();
    ReadVersion(Stream);
    const uint16_t Count = Stream.ReadUInt16();
    std::vector<TTypeShape> Shapes = BuiltInShapes();
    ReadFigureTypes(Stream, std::max(int(Stream.ReadUInt16()) - 2, 0), Clip.FigureTypes, Clip.FigureTypeNames,
                    Shapes);
    TFrameRecord Frame;
    Stream.CheckCount(Count, 27, 0xFFFD, "figure");
    Frame.Figures.reserve(Count);
    for (int I = 0; I < Count; ++I)
        Frame.Figures.push_back(ReadFigureRecord(Stream, Shapes));
    bool OrderRebuilt = false;
    Frame.DrawOrder = ReadDrawOrder(Stream, Count, OrderRebuilt);
    MendJoins(Frame, Shapes);
    Clip.Figures = std::move(Frame.Figures);
    Clip.DrawOrder.assign(Frame.DrawOrder.begin(), Frame.DrawOrder.end());
    return Clip;
}

TFrameClip ReadFrameClip(const QByteArray& ABytes) {
    TStreamReader Stream(ABytes.constData(), ABytes.size());
    TFrameClip Clip;
    Clip.Stamp = Stream.ReadDouble();
    ReadVersion(Stream);
    Clip.Animation = ReadAnimationV5(Stream, ClipVersion);
    return Clip;
}

TCamera ReadCameraClip(const QByteArray& ABytes) {
    TStreamReader Stream(ABytes.constData(), ABytes.size());
    return ReadCamera(Stream);
}
