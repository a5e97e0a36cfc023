#pragma once

// Reads an exported file back through libavformat and libavcodec, as a player would.

#include <QImage>
#include <QString>

struct TReadBack {
    bool Opened = false;
    QString Codec;
    QSize Size;
    int Frames = 0;
    QImage First; // the first frame, as Format_ARGB32
};

TReadBack ReadBackVideo(const QString& APath);
