/*
 * Builds JSON text by plain concatenation, so object members stay in the order the caller lists
 * them. Numbers, strings, arrays and objects each come back as finished bytes, ready to be nested
 * into larger values.
 */
#include "export/lottie/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace JsonText {

TJson Number(double AValue) {
    // JSON has no NaN or infinity, so such values are written as 0.
    if (!std::isfinite(AValue))
        return "0";
    // A whole value prints as an integer, for example 3.0 as 3. The 1e15 bound keeps it well
    // inside qint64 and exactly representable in a double.
    if (AValue == std::round(AValue) && std::abs(AValue) < 1e15)
        return QByteArray::number(qint64(AValue));
    return QByteArray::number(AValue, 'g', 10);
}

TJson String(const QString& AText) {
    // A one-element array, written by Qt, holds the string escaped as JSON wants.
    const QByteArray Wrapped = QJsonDocument(QJsonArray{AText}).toJson(QJsonDocument::Compact);
    // Qt writes the one-element array as ["text"]; dropping its first and last byte leaves the
    // quoted, escaped "text".
    return Wrapped.mid(1, Wrapped.size() - 2);
}

TJson Array(const std::vector<TJson>& AItems) {
    TJson Text = "[";
    for (std::size_t I = 0; I < AItems.size(); ++I) {
        if (I > 0)
            Text += ',';
        Text += AItems[I];
    }
    return Text + ']';
}

TJson Object(const TMembers& AMembers) {
    TJson Text = "{";
    bool First = true;
    for (const auto& [Name, Value] : AMembers) {
        if (!First)
            Text += ',';
        First = false;
        Text += '"';
        Text += Name;
        Text += "\":";
        Text += Value;
    }
    return Text + '}';
}

} // namespace JsonText
