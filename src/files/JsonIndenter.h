#pragma once

// Indents compact JSON as it streams through, four spaces a level, so that a
// long description can be written a piece at a time and still read by people.

#include <QIODevice>
#include <QTextStream>

class TJsonIndenter : public QIODevice {
public:
    explicit TJsonIndenter(QTextStream& ATarget);

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* AData, qint64 ACount) override;

private:
    void NewLine(QByteArray& AOut) const;

    QTextStream& FTarget;
    int FDepth = 0;
    bool FInString = false;
    bool FEscaped = false;
    bool FOpened = false; // a bracket was just opened: an empty pair stays on one line
};
