#pragma once

// "Export Animation" of the earlier edition: images, an animated GIF or a
// Windows AVI, each after its options dialog and a file name.

#include "legacy/LegacyExportForm.h"

#include <QObject>

class TLegacyMainForm;
class TProgressForm;
class TVideoExportRun;

class TLegacyExport : public QObject {
    Q_OBJECT
public:
    explicit TLegacyExport(TLegacyMainForm& AWindow);

    // Asks what to export, then its options and where.
    void Run();
    // Runs an export of AKind with AValues to APath (a file name; images are
    // numbered after it).
    bool Export(TLegacyExportKind AKind, const TLegacyExportValues& AValues, const QString& APath);

    TLegacyExportForm* Form;
    TProgressForm* Progress;
    TVideoExportRun* VideoRun;

private:
    TLegacyMainForm& FWindow;
};
