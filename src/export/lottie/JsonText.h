#pragma once

// JSON text written member by member, in the order given: players of some
// formats read an object's type member before the rest, and QJsonDocument
// sorts members by name.

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

namespace JsonText {
using TJson = QByteArray;

// Whole numbers without a point, others to ten significant digits.
TJson Number(double AValue);
TJson String(const QString& AText);
inline TJson Bool(bool AValue) {
    return AValue ? "true" : "false";
}
TJson Array(const std::vector<TJson>& AItems);
using TMembers = std::vector<std::pair<const char*, TJson>>;
TJson Object(const TMembers& AMembers);
} // namespace JsonText
