#pragma once

// Texts that follow the language. Each bound text of a widget or action is set
// from its phrase at once and again whenever the language changes; the window
// parts whose texts are built from several pieces listen to Changed.

#include "model/app/PhraseType.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QTranslator;

class TCaptions : public QObject {
    Q_OBJECT
public:
    // AProperty ("text", "toolTip", "title", "windowTitle") of AObject shows
    // APhrase followed by ASuffix.
    TCaptions();
    ~TCaptions() override;

    void Bind(QObject* AObject, const char* AProperty, TPhraseType APhrase, const QString& ASuffix = {});
    // Sets every bound text from the phrases in use, lets Qt's own texts (the
    // standard buttons and dialogs, key names) follow the language, then says so.
    void Apply();
    // Forgets every binding and gives Qt's own texts back their English.
    void Reset();

signals:
    void Changed();

private:
    struct TBinding {
        QPointer<QObject> Object;
        const char* Property;
        TPhraseType Phrase;
        QString Suffix;
    };
    void FollowInQt();

    std::vector<TBinding> FBindings;
    std::unique_ptr<QTranslator> FQtTexts;
    QString FQtLanguage = QStringLiteral("English");
};

TCaptions& Captions();

inline void BindText(QObject* AObject, TPhraseType APhrase, const QString& ASuffix = {}) {
    Captions().Bind(AObject, "text", APhrase, ASuffix);
}
inline void BindToolTip(QObject* AObject, TPhraseType APhrase, const QString& ASuffix = {}) {
    Captions().Bind(AObject, "toolTip", APhrase, ASuffix);
}
inline void BindTitle(QObject* AObject, TPhraseType APhrase) {
    Captions().Bind(AObject, "title", APhrase);
}
