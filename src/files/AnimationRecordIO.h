#pragma once

// The pieces of the animation file that its readers and writers share. Inside
// the files library only.

#include "animation/Document.h"
#include "files/AnimationFile.h"
#include "model/core/BinaryStream.h"

#include <vector>

class TFigure;
class TFigures;
class TFigureTypeRegistry;
class TProject;

namespace AnimationIO {
inline constexpr int32_t MaxAnimationSide = 32767;

// What a figure record needs to know of its type.
struct TTypeShape {
    uint16_t Segments = 0;
    bool HasObjects = false; // images or text, so a Flipped byte is stored
};

// Damage found in one frame, with its place among the file's frames, from 1.
class EFrameDamage : public EStreamError {
public:
    EFrameDamage(int64_t AFrame, int64_t ACount, const char* AWhat)
        : EStreamError(AWhat), Frame(AFrame), Count(ACount) {}
    int64_t Frame;
    int64_t Count;
};

// Runs ARead for frame AIndex (from 0) of ACount; damage it finds names the frame.
template <typename F> decltype(auto) ReadInFrame(int64_t AIndex, int64_t ACount, F&& ARead) {
    try {
        return ARead();
    } catch (const EFrameDamage&) {
        throw;
    } catch (const EStreamError& E) {
        throw EFrameDamage(AIndex + 1, ACount, E.what());
    }
}

TTypeShape ShapeOf(const TFigureType& AType);
std::vector<float> ReadSegmentLengths(TStreamReader& AStream, uint16_t ACount);
// Joins must name another figure of the frame and one of its vertices: the others
// are dropped, and their count answered. Joins in a circle refuse the file.
int MendJoins(TFrameRecord& AFrame, const std::vector<TTypeShape>& ATypes);
// A frame's drawing order, a permutation of its figures. Any other is rebuilt in
// index order, and ARebuilt says so.
std::vector<uint16_t> ReadDrawOrder(TStreamReader& AStream, std::size_t ACount, bool& ARebuilt);
// Adds what was mended in frame AFrame (from 0) to the list, in words for the log.
void NoteRepairs(QStringList& ARepairs, std::size_t AFrame, bool AOrderRebuilt, int AJoinsDropped);
void ReadAnimationSize(TLoadedAnimation& A, TStreamReader& AStream);

// Poses a figure from its record; its type must be in ATypes.
void BuildFigure(const TFigureTypeRegistry& ATypes, TFigure& AFigure, const TFigureRecord& R);
// Poses a frame from its record, which is used up: it is let go, so that the
// stored and the built animation are not both held.
void BuildFrame(const TFigureTypeRegistry& ATypes, TFigures& AFrame, TFrameRecord& R);
// One figure record; its type must be one of ATypes, by the file's numbering.
TFigureRecord ReadFigureRecord(TStreamReader& AStream, const std::vector<TTypeShape>& ATypes);
// The shapes of the built-in types 0 and 1.
std::vector<TTypeShape> BuiltInShapes();
// Reads ACount figure types, each with its name, appending them and their shapes.
void ReadFigureTypes(TStreamReader& AStream, int ACount, std::vector<std::unique_ptr<TFigureType>>& ATypes,
                     QStringList& ANames, std::vector<TTypeShape>& AShapes);

// The payload readers, after the version byte.
TLoadedAnimation ReadAnimationV5(TStreamReader& AStream, int AVersion);
TLoadedAnimation ReadAnimationOld(TStreamReader& AStream, int AVersion, TEdition AEdition);
TLoadedAnimation ReadAnimationV2(TStreamReader& AStream);

// Registry indexes as a file numbers them: the same, or, when only part of the
// animation is written, renumbered over the types and backgrounds it uses.
struct TIndexMaps {
    std::vector<uint16_t> Types;       // empty: the same
    std::vector<uint16_t> Backgrounds; // empty: the same
    uint16_t Type(uint16_t AIndex) const { return Types.empty() ? AIndex : Types[AIndex]; }
    uint16_t Background(uint16_t AIndex) const { return Backgrounds.empty() ? AIndex : Backgrounds[AIndex]; }
};

void WriteFigureRecord(TStreamWriter& AStream, const TFigure& AFigure, const TIndexMaps& AMaps = {});
void WriteFrameRecord(TStreamWriter& AStream, const TFigures& AFrame, const TIndexMaps& AMaps = {});
// Turns a map that marks used entries (non-zero) into their numbers, from AFirst
// on in registry order; the entries below AFirst keep their own numbers.
void NumberUsed(std::vector<uint16_t>& AMap, uint16_t AFirst);
// The registry indexes from AFirst to ACount that AMap marks, or all of them when it is empty.
std::vector<uint16_t> UsedIndexes(const std::vector<uint16_t>& AMap, uint16_t ACount, uint16_t AFirst);
// Writes the figure types given by registry index, each with its name.
void WriteFigureTypes(TStreamWriter& AStream, const TFigureTypeRegistry& ARegistry,
                      const std::vector<uint16_t>& ATypes);
// The same in the earlier edition's layout, counted with the two built-in types.
// These writers answer whether anything had to be left out. A figure carries a
// Flipped byte when its type's record, as AEdition writes it, keeps images.
bool WriteOldFigureTypes(TStreamWriter& AStream, const TFigureTypeRegistry& ARegistry,
                         const std::vector<uint16_t>& ATypes, TEdition AEdition);
bool WriteOldFigureRecord(TStreamWriter& AStream, const TFigure& AFigure, const TIndexMaps& AMaps,
                          TEdition AEdition);
bool WriteOldFrameRecord(TStreamWriter& AStream, const TFigures& AFrame, const TIndexMaps& AMaps,
                         uint8_t ABackground, TEdition AEdition);
// Version 4 readers: the figure types (appending them and their shapes) and a frame.
void ReadOldFigureTypes(TStreamReader& AStream, int AVersion,
                        std::vector<std::unique_ptr<TFigureType>>& ATypes, QStringList& ANames,
                        std::vector<TTypeShape>& AShapes);
TFrameRecord ReadOldFrame(TStreamReader& AStream, int AVersion, const std::vector<TTypeShape>& AShapes,
                          uint16_t ABackgrounds, bool& AOrderRebuilt);
// Writes the header with the backgrounds and figure types given by registry
// index (from 1 and 2 on), or with all of them.
void WriteHeaderV5(TStreamWriter& AStream, const TProject& AProject, const TIndexMaps& AMaps = {});
void WriteTrailerV5(TStreamWriter& AStream, const TDocument& ADoc);
} // namespace AnimationIO
