/*
 * Keeps a list of bindings from an object's property to a phrase and suffix. Each text is set when
 * it is bound and again on Apply, and Qt's own translator is swapped when the language in use
 * changes. Bindings hold guarded pointers, so objects destroyed since binding are dropped at the
 * next Apply. Reset undoes both.
 */
#include "model/app/Captions.h"

#include "model/app/MultiLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QVariant>

#include <algorithm>

TCaptions::TCaptions() = default;
TCaptions::~TCaptions() = default;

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
    FBindings.erase(
        std::remove_if(FBindings.begin(), FBindings.end(), [](const TBinding& B) { return !B.Object; }),
        FBindings.end());
    // Qt's translator is swapped before Changed is emitted, so listeners that rebuild their texts
    // see Qt's texts in the new language too.
    FollowInQt();
    for (const TBinding& B : FBindings)
        B.Object->setProperty(B.Property, Phrase(B.Phrase) + B.Suffix);
    emit Changed();
}

void TCaptions::Reset() {
    FBindings.clear();
    if (FQtTexts)
        QCoreApplication::removeTranslator(FQtTexts.get());
    FQtTexts.reset();
    FQtLanguage = QStringLiteral("English");
}

void TCaptions::FollowInQt() {
    const QString Language = MultiLang().Lang;
    // Nothing is reloaded while the language is unchanged, so repeated Apply calls keep the
    // installed translator.
    if (Language == FQtLanguage)
        return;
    FQtLanguage = Language;
    if (FQtTexts)
        QCoreApplication::removeTranslator(FQtTexts.get());
    FQtTexts = std::make_unique<QTranslator>();
    // Debian's Qt translations; a language Qt has none for keeps Qt's English.
    if (FQtTexts->load(MultiLang().Locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(FQtTexts.get());
}

TCaptions& Captions() {
    static TCaptions Instance;
    return Instance;
}
