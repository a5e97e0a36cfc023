// Clipboard text pasted into the segment input dialog: any text gives at most
// one number per ":"-separated piece, none past the length cap, and never
// crashes or hangs.

#include "session/SegmentInputLogic.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const QString Text =
        QString::fromUtf8(QByteArray::fromRawData(reinterpret_cast<const char*>(AData), qsizetype(ASize)));
    const std::vector<double> Values = PastedValues(Text);
    if (Text.size() > MaxPastedValuesLength && !Values.empty())
        std::abort();
    if (Values.size() > std::size_t(Text.count(QLatin1Char(':'))) + 1)
        std::abort();
    for (const double Value : Values)
        if (Value != Value)
            std::abort();
    return 0;
}
