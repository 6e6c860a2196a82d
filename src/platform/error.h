// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

// The one error type of the program. A failed conversion or file operation
// throws it; the handler guard catches it and shows its text, so a failure ends
// the handler it happens in together with the rest of its steps.
class ProtokolError : public std::runtime_error {
public:
    explicit ProtokolError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The text shown in the error box: the message with a full stop added where it
// does not already end with one.
QString errorReportText(const QString &message);
