/*
 * Holds the installed asker in a function-local static; Asker() throws until one is installed.
 */
#include "model/app/Asker.h"

#include "model/core/ErrorLog.h"

#include <stdexcept>

namespace {
std::unique_ptr<TAsker>& Installed() {
    static std::unique_ptr<TAsker> Current;
    return Current;
}
} // namespace

TAsker& Asker() {
    std::unique_ptr<TAsker>& Current = Installed();
    if (!Current)
        throw std::logic_error("no asker installed");
    return *Current;
}

void InstallAsker(std::unique_ptr<TAsker> AAsker) {
    Installed() = std::move(AAsker);
    // The sink calls Asker() each time, so it reaches whichever asker is installed at that moment.
    ErrorLog().MessageSink = [](const QString& AText) { Asker().Inform(AText, TTone::Warning); };
}
