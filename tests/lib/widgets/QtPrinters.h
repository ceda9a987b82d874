#pragma once
// Readable failure messages for Qt texts in the widget tests.

#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"' << (text.isNull() ? " (null)" : "");
}
