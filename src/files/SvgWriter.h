#pragma once

// Frames as SVG 1.1 documents: figures with their segments, circles, polygons,
// text and pictures, the backgrounds, and the camera. The document is built as
// lines and written in one piece, with CR LF line ends; pictures go beside it as
// PNG files under names made safe for a file system.

#include "model/core/GlobalTypes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>

class QImage;
class TFigure;
class TFigures;
class TImageGeneral;
class TProject;
struct TDrawOptions;

class TSvgWriter {
public:
    // Frames of AProject; pictures are written into AFolder.
    TSvgWriter(const TProject& AProject, const QString& AFolder);

    QStringList Lines;

    // The svg element and the comment line; the caller closes it with "</svg>".
    void Open(double AWidth, double AHeight);
    // One figure group; ATrans other than 0 stands for the figure's own transparency.
    void WriteFigure(const TFigure& AFigure, int ATag, uint8_t ATrans = 0);
    // Background ABack of the registry as AFrame draws it through its camera;
    // AId names a gradient's definition.
    void WriteBackground(const TFigures& AFrame, uint16_t ABack, double AOpacity, const QString& AId);
    // The lines as one document, replacing APath whole or not at all; throws
    // std::runtime_error on failure.
    void Save(const QString& APath) const;

    // "rgb(r,g,b)" of a 0xBBGGRR colour.
    static QString Rgb(TColor AColor);
    static QString Number(double AValue, int ADigits = 3);
    // Text as an XML attribute value or comment holds it.
    static QString Escaped(const QString& AText);
    // A picture's file name in the folder: AStem made safe, then ".png". A file of
    // that name holding other bytes is left alone and a free name taken.
    QString PictureFile(const QString& AStem, const QImage& APicture);

private:
    void WriteSegment(const TFigure& AFigure, uint16_t ASeg, bool IsOutline, bool AOutlineDrawn,
                      bool IncludeCap);
    void WriteText(const TFigure& AFigure, uint16_t ASeg, bool IsOutline, bool AOutlineDrawn);
    void WriteSprite(const TFigure& AFigure, uint16_t ASeg);
    void WriteStops(TAlphaColor AFirst, TAlphaColor ASecond);

    const TProject& FProject;
    QString FFolder;
    // Pictures written for this document, by their stem.
    std::map<QString, QString> FPictures;
};

// One frame of AProject through its camera, AScale times its size.
void SaveFrameSvg(const TProject& AProject, const TFigures& AFrame, const QString& APath, double AScale);
// How the canvas shows the edit frame: its handles (none when null) at a zoom,
// and the selected figure's onion skins, ahead too or behind only.
struct TEditFrameLook {
    const TDrawOptions* Handles = nullptr;
    float Zoom = 1;
    int Onions = 0;
    bool OnionAhead = false;
};
// The frame on the canvas, standing for frame AEditingFrame of AProject (-1: the
// new one after the last), at the animation's size without its camera, as ALook says.
void SaveEditFrameSvg(const TProject& AProject, const TFigures& AFrame, int32_t AEditingFrame,
                      const QString& APath, const TEditFrameLook& ALook);
