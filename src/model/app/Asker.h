#pragma once

// Everything the program asks or tells the user goes through one asker: message
// boxes in the program, scripted answers in tests.

#include <QString>
#include <QStringList>

#include <memory>

enum class TAnswer { Yes, No, Cancel, YesToAll, NoToAll };

// The buttons a question offers: Yes and No; Save, Don't Save and Cancel
// (answered Yes, No and Cancel), where Escape cancels; or Yes, No, Cancel,
// Yes to All and No to All, for one of several alike.
enum class TQuestion { YesNo, SaveDiscardCancel, YesNoCancelAll };

enum class TTone { Information, Question, Warning };

// What a name is asked for: a figure type about to be added (with the reason
// shown), a figure type being renamed, or a background.
enum class TNameKind { NewFigure, Figure, Background };

class TAsker {
public:
    virtual ~TAsker() = default;
    // ACaption titles the box; by default it is the program's name.
    virtual TAnswer Ask(const QString& AText, TQuestion AButtons = TQuestion::YesNo,
                        TTone ATone = TTone::Question, const QString& ACaption = {}) = 0;
    virtual void Inform(const QString& AText, TTone ATone = TTone::Information) = 0;
    // A file to open or to save; empty when the user cancelled.
    virtual QString OpenFileName(const QString& ADir, const QString& AFilter) = 0;
    virtual QStringList OpenFileNames(const QString& ADir, const QString& AFilter) = 0;
    virtual QString SaveFileName(const QString& ADir, const QString& AFilter) = 0;
    // One of AItems, by its index, ACurrent offered first; -1 when the user cancelled.
    virtual int Choose(const QString& AText, const QStringList& AItems, int ACurrent = 0) = 0;
    // A name typed by the user, starting from ADefault; empty when the user
    // cancelled. OK on an empty box gives AFallback.
    virtual QString AskName(TNameKind AKind, const QString& ADefault, const QString& AFallback) = 0;
};

TAsker& Asker();
// Installs the asker and routes the error log's messages to it.
void InstallAsker(std::unique_ptr<TAsker> AAsker);

// Asks a yes-or-no question; true for yes.
inline bool Confirm(const QString& AText, TTone ATone = TTone::Question) {
    return Asker().Ask(AText, TQuestion::YesNo, ATone) == TAnswer::Yes;
}
