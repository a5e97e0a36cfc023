#pragma once

// The tools of the movra command line that need no window: --info and --convert.
// They write results to AOut, errors to AErr, and answer the exit status.

#include <QStringList>
#include <QTextStream>

// Answers -1 when the arguments name none of these tools. --info indents its
// JSON for people when AOutIsTerminal, unless --compact is given.
int RunCommandLineTool(const QStringList& AArguments, QTextStream& AOut, QTextStream& AErr,
                       bool AOutIsTerminal = false);
