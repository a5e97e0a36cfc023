#pragma once

// Conversion between text and the Windows-1252 bytes that the file formats'
// short strings hold. Characters outside the code page become '?'.

#include <QByteArray>
#include <QString>

QString AnsiToString(const QByteArray& ABytes);
QByteArray StringToAnsi(const QString& AText);
