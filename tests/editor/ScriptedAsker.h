/*
 * Scripts a TAsker: Ask logs each question into Questions and pops the front of Answers, and
 * Inform logs each text into Told.
 */
#pragma once

#include "AskerUnit.h"

#include <QStringList>

#include <deque>

// Answers questions from a script and records everything it was told.
class TScriptedAsker : public TAsker {
public:
    std::deque<QMessageBox::StandardButton> Answers;
    QStringList Questions;
    QStringList Told;

    QMessageBox::StandardButton Ask(const QString& AText, QMessageBox::StandardButtons,
                                    QMessageBox::Icon) override {
        Questions << AText;
        // An exhausted script answers No, so a test that queues too few answers declines every
        // later question.
        if (Answers.empty())
            return QMessageBox::No;
        const auto Answer = Answers.front();
        Answers.pop_front();
        return Answer;
    }
    void Inform(const QString& AText, QMessageBox::Icon) override { Told << AText; }
};
