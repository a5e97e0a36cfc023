#pragma once

#include "model/app/Asker.h"

#include <QStringList>

#include <deque>
#include <vector>

// Answers questions from a script and records everything it was told.
class TScriptedAsker : public TAsker {
public:
    std::deque<TAnswer> Answers;
    QStringList Questions;
    // The buttons each question offered.
    std::vector<TQuestion> Offered;
    QStringList Told;
    // File names the "dialogs" answer, in order; empty when used up.
    std::deque<QString> Files;

    TAnswer Ask(const QString& AText, TQuestion AButtons, TTone) override {
        Questions << AText;
        Offered.push_back(AButtons);
        if (Answers.empty())
            return TAnswer::No;
        const TAnswer Answer = Answers.front();
        Answers.pop_front();
        return Answer;
    }
    void Inform(const QString& AText, TTone) override { Told << AText; }
    QString OpenFileName(const QString&, const QString&) override { return NextFile(); }
    QString SaveFileName(const QString&, const QString&) override { return NextFile(); }
    QStringList OpenFileNames(const QString&, const QString&) override {
        QStringList Names;
        while (!Files.empty())
            Names << NextFile();
        return Names;
    }

private:
    QString NextFile() {
        if (Files.empty())
            return {};
        const QString Name = Files.front();
        Files.pop_front();
        return Name;
    }
};
