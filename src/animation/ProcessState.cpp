/*
 * Clears the installed asker and resets the error log, settings, phrase table, captions and key
 * state, in that order.
 */
#include "animation/ProcessState.h"

#include "model/app/Asker.h"
#include "model/app/Captions.h"
#include "model/app/KeyState.h"
#include "model/app/MultiLanguage.h"
#include "model/app/Settings.h"
#include "model/core/ErrorLog.h"

void ResetProcessState() {
    InstallAsker(nullptr);
    ErrorLog().Reset();
    Settings().Reset();
    MultiLang().Reset();
    Captions().Reset();
    KeyState().Reset();
}
