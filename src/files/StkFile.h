#pragma once

// Figure type files (.stk): versions 0 and 1 (the old record, uncompressed), 120
// (one zlib stream, the early sprite layout), 121 (the old record, compressed) and
// 122 (the current record, compressed). Version 122 is written by default; 1 and
// 121 on request, losing what the old record cannot hold. The editor turns image
// segments into invisible lines there; the earlier edition, whose own layout 121
// is, keeps them with their sprites.

#include "files/Edition.h"
#include "files/FileResult.h"
#include "model/figure/FigureTypeUnit.h"

#include <QString>

class TStreamReader;
class TStreamWriter;

inline constexpr int StkCurrentVersion = 122;
// The layout of the earlier edition's files.
inline constexpr int StkV4Version = 121;

// Loads into a fresh type, and sets AVersion to the file's version when it succeeded.
TFileResult LoadFigureTypeFile(const QString& APath, TFigureType& AType, int* AVersion = nullptr);
// The same for the whole content of a file.
TFileResult ReadFigureTypeData(const QByteArray& ABytes, TFigureType& AType, int* AVersion = nullptr);

// Saves safely in version 1, 121 or 122; answers whether anything had to be left
// out. Throws std::runtime_error when the file could not be written.
bool SaveFigureTypeFile(const QString& APath, const TFigureType& AType, int AVersion = StkCurrentVersion,
                        TEdition AEdition = TEdition::Current);

// The old figure type record, also found in old animation files. AVersion120
// selects that version's image layout. Answers, for the writer, whether data was lost.
void LoadFromStreamOld(TFigureType& AType, TStreamReader& AStream, bool AVersion120);
bool SaveToStreamOld(const TFigureType& AType, TStreamWriter& AStream, int AVersion,
                     TEdition AEdition = TEdition::Current);
// Whether that record keeps an image segment, so that figures of the type carry a Flipped byte.
bool OldRecordHasImages(const TFigureType& AType, int AVersion, TEdition AEdition);

// The version an extension chosen in a save dialog stands for, and the path to write.
int StkVersionForName(QString& APath);
