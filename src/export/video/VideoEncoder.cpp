/*
 * Forwards an encoding pass to the encoder object that the loaded video layer makes. Until Open
 * has created that object, Write, Finish and TakeLastFrame do nothing and fail. Until then, Error
 * returns the layer's load error kept in FError.
 */
#include "export/video/VideoEncoder.h"

#include "export/video/VideoLayer.h"

void TFrameFree::operator()(AVFrame* AFrame) const {
    // A frame exists only where the layer made it.
    VideoLayer()->FreeFrame(AFrame);
}

TVideoEncoder::TVideoEncoder() = default;
TVideoEncoder::~TVideoEncoder() = default;

bool TVideoEncoder::Open(const QString& APath, const TEncoderSettings& ASettings, int AWidth, int AHeight,
                         int ARate, const AVFrame* AExtraInput, const TEncoderSound* ASound) {
    // When the layer fails to load, F stays null and FError says why.
    const TVideoLayer* Layer = VideoLayer(&FError);
    if (!Layer)
        return false;
    // Each Open replaces any earlier encoder object.
    F = Layer->NewVideoEncoder();
    return F->Open(APath, ASettings, AWidth, AHeight, ARate, AExtraInput, ASound);
}

bool TVideoEncoder::Write(const QImage& AFrame) {
    return F && F->Write(AFrame);
}

bool TVideoEncoder::Finish() {
    return F && F->Finish();
}

QString TVideoEncoder::MuxerFor(const QString& AFileName) {
    const TVideoLayer* Layer = VideoLayer();
    return Layer ? Layer->MuxerFor(AFileName) : QString();
}

QString TVideoEncoder::Error() const {
    return F ? F->Error() : FError;
}

TFramePtr TVideoEncoder::TakeLastFrame() {
    // The frame is handed to the caller, whose TFramePtr frees it through the layer.
    return TFramePtr(F ? F->TakeLastFrame() : nullptr);
}
