#pragma once

// Runs the movra program itself, as a user's shell would.

#include <QString>
#include <QStringList>

// Runs movra with AArguments in AFolder; the exit code, or -1 when it crashed or
// hung. Its error output goes to AError when given.
int RunMovra(const QString& AFolder, const QStringList& AArguments, QString* AError = nullptr);
// The same for the earlier edition, movra4.
int RunMovra4(const QString& AFolder, const QStringList& AArguments, QString* AError = nullptr);
// The same through a shell that first limits the size of files it writes to AKilobytes.
int RunMovraWithFileLimit(const QString& AFolder, int AKilobytes, const QStringList& AArguments);
