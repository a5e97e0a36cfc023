#pragma once

// What reading or writing a file came to: a code, a sentence for the user, and
// the technical detail (what was wrong, and where) for the curious and for bug
// reports.

#include <QString>

enum class TFileError { None, NotFound, CannotOpen, WrongType, WrongVersion, Damaged, CannotWrite };

struct TFileResult {
    TFileError Code = TFileError::None;
    QString Message;
    QString Detail;

    bool Ok() const { return Code == TFileError::None; }
    // The message, with the detail in brackets when there is one.
    QString Text() const { return Detail.isEmpty() ? Message : Message + " (" + Detail + ")"; }
    // For a message box: the message, then the file and the detail under it.
    QString TextFor(const QString& APath) const {
        return Message + "\n\n" + APath + (Detail.isEmpty() ? QString() : "\n(" + Detail + ")");
    }

    static TFileResult Failure(TFileError ACode, const QString& AMessage, const QString& ADetail = {}) {
        return {ACode, AMessage, ADetail};
    }
};
