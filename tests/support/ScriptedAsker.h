#pragma once

#include "TestSupport.h"
#include "model/app/Asker.h"

#include <QStringList>

#include <deque>
#include <memory>
#include <vector>

// Answers questions from a script and records everything it was told.
class TScriptedAsker : public TAsker {
public:
    std::deque<TAnswer> Answers;
    QStringList Questions;
    // The boxes' own captions, empty for the program's name.
    QStringList Captions;
    // The buttons each question offered.
    std::vector<TQuestion> Offered;
    QStringList Told;
    // File names the "dialogs" answer, in order; empty when used up.
    std::deque<QString> Files;
    // Where each file dialog started.
    QStringList FileStarts;
    // The items chosen, by index; cancelled (-1) when used up.
    std::deque<int> Choices;
    // The items of each choice, and the item it offered first.
    QList<QStringList> ChoiceItems;
    std::vector<int> ChoiceOffered;
    // The names typed; cancelled (empty) when used up.
    std::deque<QString> Names;
    std::vector<TNameKind> NameKinds;

    TAnswer Ask(const QString& AText, TQuestion AButtons, TTone, const QString& ACaption) override {
        Captions << ACaption;
        Questions << AText;
        Offered.push_back(AButtons);
        if (Answers.empty())
            return TAnswer::No;
        const TAnswer Answer = Answers.front();
        Answers.pop_front();
        return Answer;
    }
    void Inform(const QString& AText, TTone) override { Told << AText; }
    QString OpenFileName(const QString& ADir, const QString&) override {
        FileStarts << ADir;
        return NextFile();
    }
    QString SaveFileName(const QString& ADir, const QString&) override {
        FileStarts << ADir;
        return NextFile();
    }
    int Choose(const QString& AText, const QStringList& AItems, int ACurrent) override {
        Questions << AText;
        ChoiceItems << AItems;
        ChoiceOffered.push_back(ACurrent);
        if (Choices.empty())
            return -1;
        const int Choice = Choices.front();
        Choices.pop_front();
        return Choice;
    }
    QString AskName(TNameKind AKind, const QString&, const QString&) override {
        NameKinds.push_back(AKind);
        if (Names.empty())
            return {};
        const QString Name = Names.front();
        Names.pop_front();
        return Name;
    }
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

// A clean process state whose questions a script answers.
class TScriptedTest : public TModelTest {
protected:
    void SetUp() override {
        TModelTest::SetUp();
        auto Script = std::make_unique<TScriptedAsker>();
        Asked = Script.get();
        InstallAsker(std::move(Script));
    }

    TScriptedAsker* Asked = nullptr;
};
