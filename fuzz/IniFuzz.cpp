// Settings and language files: arbitrary text must read as settings in their
// ranges, never crash, hang or exhaust memory, and what is written back must
// read the same; the earlier edition's settings and the recovery information too.

#include "files/RecoveryFiles.h"
#include "files/SettingsFile.h"
#include "model/core/ErrorLog.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    ErrorLog().MessagesEnabled = false;
    const QByteArray Bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(AData), qsizetype(ASize));
    const TIniText Ini(Bytes);
    TSettings Settings;
    ReadSettings(Ini, Settings);
    if (Settings.DimX < 10 || Settings.DimX > 8000 || Settings.FrameRate < 6 || Settings.FrameRate > 33 ||
        Settings.NumOnion > 9 || Settings.DragIntervalMs < 1 || Settings.DragIntervalMs > 100 ||
        Settings.AutosaveInterval < TSettings::MinAutosaveInterval ||
        Settings.AutosaveInterval > TSettings::MaxAutosaveInterval)
        std::abort();
    ReadPlacement(Ini, "MainForm", {});
    // Written and read again, the settings come back as they were.
    TIniText Written;
    WriteSettings(Settings, Written);
    TSettings Again;
    ReadSettings(TIniText(Written.ToBytes()), Again);
    if (Again.DimX != Settings.DimX || Again.Language != Settings.Language ||
        Again.MvxDir != Settings.MvxDir || Again.HandleColSeg != Settings.HandleColSeg)
        std::abort();
    TSettings Legacy;
    const int Interval = ReadLegacySettings(Ini, Legacy);
    if (Interval < MinPlayInterval || Interval > MaxPlayInterval || Legacy.DimX < 10 || Legacy.DimX > 10000)
        std::abort();
    TIniText LegacyWritten;
    WriteLegacySettings(Legacy, Interval, LegacyWritten);
    TSettings LegacyAgain;
    if (ReadLegacySettings(TIniText(LegacyWritten.ToBytes()), LegacyAgain) != Interval ||
        LegacyAgain.DimY != Legacy.DimY || LegacyAgain.Language != Legacy.Language)
        std::abort();
    // Recovery information that reads at all reads the same once written again.
    if (const auto Info = ReadRecoveryInfo(Ini)) {
        const auto Again = ReadRecoveryInfo(TIniText(RecoveryInfoText(*Info).ToBytes()));
        if (!Again || Again->OriginalPath != Info->OriginalPath || Again->Time != Info->Time ||
            Again->ProcessId != Info->ProcessId)
            std::abort();
    }
    return 0;
}
