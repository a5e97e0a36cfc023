#include "animation/ProcessState.h"

#include "animation/CameraUnit.h"
#include "animation/Document.h"
#include "animation/FiguresUnit.h"
#include "model/app/Asker.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/core/ErrorLog.h"
#include "model/figure/FigureTypeRegistry.h"
#include "model/objects/BackgroundRegistry.h"

void ResetProcessState() {
    InstallAsker(nullptr);
    ErrorLog().Reset();
    Settings().Reset();
    MultiLang().Reset();
    KeyState().Reset();
    FigureTypes().Reset();
    Backgrounds().Reset();
    Document().Reset();
    CameraState().Reset();
    DragLatches().Reset();
}
