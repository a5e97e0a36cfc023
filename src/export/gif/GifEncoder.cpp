/*
 * Forwards each call to the layer encoder that Open creates. Before that, Write and Finish give
 * false, and Error returns the message VideoLayer left in FError.
 */
#include "export/gif/GifEncoder.h"

#include "export/video/VideoLayer.h"

TGifEncoder::TGifEncoder() = default;
TGifEncoder::~TGifEncoder() = default;

bool TGifEncoder::Open(const QString& APath, int AWidth, int AHeight, const TGifColours& APalette,
                       bool ACrop) {
    const TVideoLayer* Layer = VideoLayer(&FError);
    if (!Layer)
        return false;
    F = Layer->NewGifEncoder();
    return F->Open(APath, AWidth, AHeight, APalette, ACrop);
}

bool TGifEncoder::Write(const std::vector<uint8_t>& AIndices, int ADelay) {
    return F && F->Write(AIndices, ADelay);
}

bool TGifEncoder::Finish() {
    return F && F->Finish();
}

QString TGifEncoder::Error() const {
    return F ? F->Error() : FError;
}
