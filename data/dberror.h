#pragma once
// The one exception type of the system: a failed statement, a lost or refused
// connection, or a value that could not be converted. Carries the text the user sees.
#include <QString>
#include <stdexcept>

namespace varnelo {

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

}  // namespace varnelo
