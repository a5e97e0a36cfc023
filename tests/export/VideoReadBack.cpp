/*
 * Opens a video file with libavformat, decodes its best video stream with libavcodec and reports
 * whether the decoder opened, its name, the coded size, how many frames came out and the first of
 * them as a QImage. ReadBackVideo sends each packet of the chosen stream to the decoder and drains
 * every ready frame after each packet, then once more after the end-of-stream flush. ToImage
 * converts only the first frame counted.
 */
#include "VideoReadBack.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <memory>

namespace {
// Converts to BGRA at the same size with point sampling, so no pixels are blended. On
// little-endian hosts BGRA has the byte layout of Format_ARGB32.
QImage ToImage(const AVFrame* AFrame) {
    // The scaler may write past the end of a row: it gets a padded frame of its own.
    AVFrame* Bgra = av_frame_alloc();
    Bgra->format = AV_PIX_FMT_BGRA;
    Bgra->width = AFrame->width;
    Bgra->height = AFrame->height;
    av_frame_get_buffer(Bgra, 64);
    SwsContext* Scaler =
        sws_getContext(AFrame->width, AFrame->height, AVPixelFormat(AFrame->format), AFrame->width,
                       AFrame->height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    sws_scale(Scaler, AFrame->data, AFrame->linesize, 0, AFrame->height, Bgra->data, Bgra->linesize);
    sws_freeContext(Scaler);
    QImage Image(AFrame->width, AFrame->height, QImage::Format_ARGB32);
    // Rows are copied one at a time because the padded linesize can be wider than width times
    // four; a 100-pixel row copies 400 bytes, whatever its stride.
    for (int Y = 0; Y < Image.height(); ++Y)
        std::memcpy(Image.scanLine(Y), Bgra->data[0] + Y * Bgra->linesize[0], size_t(Image.width()) * 4);
    av_frame_free(&Bgra);
    return Image;
}
} // namespace

TReadBack ReadBackVideo(const QString& APath) {
    TReadBack Result;
    AVFormatContext* Format = nullptr;
    if (avformat_open_input(&Format, APath.toUtf8().constData(), nullptr, nullptr) < 0)
        return Result;
    // Holds the address of Format, so avformat_close_input runs on every return from here on.
    const std::unique_ptr<AVFormatContext*, void (*)(AVFormatContext**)> CloseFormat(&Format,
                                                                                     avformat_close_input);
    const AVCodec* Decoder = nullptr;
    if (avformat_find_stream_info(Format, nullptr) < 0)
        return Result;
    const int Stream = av_find_best_stream(Format, AVMEDIA_TYPE_VIDEO, -1, -1, &Decoder, 0);
    if (Stream < 0)
        return Result;
    AVCodecContext* Context = avcodec_alloc_context3(Decoder);
    const std::unique_ptr<AVCodecContext*, void (*)(AVCodecContext**)> FreeContext(&Context,
                                                                                   avcodec_free_context);
    avcodec_parameters_to_context(Context, Format->streams[Stream]->codecpar);
    if (avcodec_open2(Context, Decoder, nullptr) < 0)
        return Result;
    // Set only after the decoder has opened; on any earlier return Frames stays 0 and First stays
    // null.
    Result.Opened = true;
    Result.Codec = QString::fromUtf8(Decoder->name);
    Result.Size = QSize(Context->width, Context->height);
    AVPacket* Packet = av_packet_alloc();
    AVFrame* Frame = av_frame_alloc();
    const auto Receive = [&] {
        while (avcodec_receive_frame(Context, Frame) >= 0) {
            if (Result.Frames++ == 0)
                Result.First = ToImage(Frame);
            av_frame_unref(Frame);
        }
    };
    while (av_read_frame(Format, Packet) >= 0) {
        if (Packet->stream_index == Stream && avcodec_send_packet(Context, Packet) >= 0)
            Receive();
        av_packet_unref(Packet);
    }
    // A null packet flushes the decoder, so the frames it still holds are counted too.
    avcodec_send_packet(Context, nullptr);
    Receive();
    av_frame_free(&Frame);
    av_packet_free(&Packet);
    return Result;
}
