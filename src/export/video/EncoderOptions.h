#pragma once

// Encoder option strings in the form the ffmpeg tool takes them, such as
// "-an -f webm -c:v libvpx -auto-alt-ref 0 -b:v 1024k", read into settings.

#include <QList>
#include <QPair>
#include <QString>

struct TEncoderSettings {
    QString Muxer;       // -f; empty: chosen by the file name
    QString Codec;       // -c:v; empty: the muxer's usual video encoder
    QString Filter;      // -vf or -lavfi
    QString PixelFormat; // -pix_fmt; empty: the best the encoder takes
    int64_t BitRate = 0; // -b:v, in bits per second
    // Every other option, for the encoder or the muxer, whichever knows it.
    QList<QPair<QString, QString>> Options;
};

// Fills ASettings from AText; false, with AError saying why, on an option
// without a value or a bit rate that is not a number.
bool ReadEncoderOptions(const QString& AText, TEncoderSettings& ASettings, QString& AError);
