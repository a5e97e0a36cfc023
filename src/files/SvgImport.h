#pragma once

// A figure type from the filled paths of an SVG drawing: every closed path
// becomes a polygon hung on a chain of invisible static segments, all joined to
// one vertical segment whose top end is the drawing's top left corner. The
// reader reads pretty-printed SVG line by line, as drawing programs write it:
// a path's style and d attributes each start a line. It parses no XML, so it
// fetches nothing and expands no entities; anything else is ignored.

#include <QByteArray>
#include <QString>

class TFigureType;

// Files larger than this are refused.
inline constexpr qint64 MaxSvgBytes = 16 * 1024 * 1024;

// Fills the empty type AType; false, with the reason in AError, when it could not.
bool ImportSvg(const QByteArray& AData, TFigureType& AType, QString& AError);
bool ImportSvgFile(const QString& APath, TFigureType& AType, QString& AError);
