#pragma once

// Runs the movra program itself, as a user's shell would.

#include <QString>
#include <QStringList>

// Runs movra with AArguments in AFolder; the exit code, or -1 when it crashed or
// hung. Its error output goes to AError and its output to AOutput when given.
int RunMovra(const QString& AFolder, const QStringList& AArguments, QString* AError = nullptr,
             QString* AOutput = nullptr);
// The same for the earlier edition, movra4.
int RunMovra4(const QString& AFolder, const QStringList& AArguments, QString* AError = nullptr,
              QString* AOutput = nullptr);
// movra with its error output on a terminal (through script(1)); what the
// terminal showed goes to AShown.
int RunMovraOnTerminal(const QString& AFolder, const QStringList& AArguments, QString* AShown);
// The same through a shell that first limits the size of files it writes to AKilobytes.
int RunMovraWithFileLimit(const QString& AFolder, int AKilobytes, const QStringList& AArguments);
