/*
 * Keeps a list of objects whose text property shows a phrase plus a suffix. Bind sets the text at
 * once and records it, and Apply sets every recorded text again from the current phrases and then
 * emits Changed. Captions() hands out one shared instance.
 */
#include "editor/mainwindow/Captions.h"

#include "model/app/MultiLanguage.h"

#include <QVariant>

#include <algorithm>

void TCaptions::Bind(QObject* AObject, const char* AProperty, TPhraseType APhrase, const QString& ASuffix) {
    AObject->setProperty(AProperty, Phrase(APhrase) + ASuffix);
    // A text bound again follows its new phrase only.
    for (TBinding& B : FBindings)
        if (B.Object == AObject && qstrcmp(B.Property, AProperty) == 0) {
            B = {AObject, AProperty, APhrase, ASuffix};
            return;
        }
    FBindings.push_back({AObject, AProperty, APhrase, ASuffix});
}

void TCaptions::Apply() {
    // Bindings whose Object tests false are dropped first, so setProperty is never called through
    // them.
    FBindings.erase(
        std::remove_if(FBindings.begin(), FBindings.end(), [](const TBinding& B) { return !B.Object; }),
        FBindings.end());
    for (const TBinding& B : FBindings)
        B.Object->setProperty(B.Property, Phrase(B.Phrase) + B.Suffix);
    emit Changed();
}

TCaptions& Captions() {
    static TCaptions Instance;
    return Instance;
}
