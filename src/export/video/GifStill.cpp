#include "export/video/GifStill.h"

#include "export/video/VideoEncoder.h"
#include "files/SafeFile.h"

#include <stdexcept>

void WriteGifStill(const QImage& APicture, const QString& APath) {
    // The palette is made from the picture itself, in the same pass; a still does not loop.
    static const QString Options =
        QStringLiteral("-f gif -lavfi split[picture][copy];[copy]palettegen=stats_mode=single[palette];"
                       "[picture][palette]paletteuse -loop -1");
    TEncoderSettings Settings;
    QString Problem;
    if (!ReadEncoderOptions(Options, Settings, Problem))
        throw std::runtime_error(Problem.toStdString());
    TReplacementFile File(APath);
    TVideoEncoder Encoder;
    if (!Encoder.Open(File.TemporaryPath(), Settings, APicture.width(), APicture.height(), 1) ||
        !Encoder.Write(APicture) || !Encoder.Finish())
        throw std::runtime_error(Encoder.Error().toStdString());
    File.Commit();
}
