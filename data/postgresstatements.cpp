/*
 * Rewrites named placeholders into libpq's numbered ones and keeps track of which texts are
 * prepared on the current session. The rewriting walks the text once, copying quoted parts and
 * casts unchanged. For the prepared statements a caller asks nameFor() first; on an empty name it
 * prepares the text under nextName() and reports that with remember().
 */
#include "data/postgresstatements.h"

#include <QHash>

#include <libpq-fe.h>

namespace varnelo {

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Where the quoted part that starts at `at` ends (one past its last
// character): 'text' (with '' inside), "name", $tag$ … $tag$, -- and /* */
// comments. `at` itself when nothing quoted starts there.
qsizetype skipQuoted(const QString &sql, qsizetype at)
{
    const qsizetype size = sql.size();
    const QChar c = sql.at(at);
    // A doubled quote is skipped as a pair, so 'it''s' ends at its last quote and not in the
    // middle. Without a closing quote the part runs to the end of the text.
    auto closeAt = [&](QChar quote) {
        qsizetype i = at + 1;
        while (i < size) {
            if (sql.at(i) == quote) {
                if (i + 1 < size && sql.at(i + 1) == quote) {
                    i += 2;  // '' or "" inside
                    continue;
                }
                return i + 1;
            }
            ++i;
        }
        return size;
    };
    if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
        return closeAt(c);
    if (c == QLatin1Char('-') && at + 1 < size && sql.at(at + 1) == QLatin1Char('-')) {
        const qsizetype end = sql.indexOf(QLatin1Char('\n'), at);
        return end < 0 ? size : end;
    }
    if (c == QLatin1Char('/') && at + 1 < size && sql.at(at + 1) == QLatin1Char('*')) {
        const qsizetype end = sql.indexOf(QLatin1String("*/"), at + 2);
        return end < 0 ? size : end + 2;
    }
    if (c == QLatin1Char('$')) {
        qsizetype i = at + 1;
        // "$$" gives the tag "$$" and "$fn$" the tag "$fn$". "$1" starts no quoted part: the digit
        // ends the loop before a second dollar sign is found.
        while (i < size && isNamePart(sql.at(i)) && !sql.at(i).isDigit())
            ++i;
        if (i < size && sql.at(i) == QLatin1Char('$')) {
            const QString tag = sql.mid(at, i - at + 1);
            const qsizetype end = sql.indexOf(tag, i + 1);
            return end < 0 ? size : end + tag.size();
        }
    }
    return at;
}

}  // namespace

NumberedStatement numberPlaceholders(const QString &sql)
{
    NumberedStatement numbered;
    QString text;
    text.reserve(sql.size());
    const qsizetype size = sql.size();
    qsizetype i = 0;
    while (i < size) {
        const qsizetype quotedEnd = skipQuoted(sql, i);
        if (quotedEnd > i) {
            text += QStringView(sql).mid(i, quotedEnd - i);
            i = quotedEnd;
            continue;
        }
        const QChar c = sql.at(i);
        // Must come before the placeholder test: in "x::text" the second colon would otherwise
        // start a placeholder named text.
        if (c == QLatin1Char(':') && i + 1 < size && sql.at(i + 1) == QLatin1Char(':')) {
            text += QLatin1String("::");  // a cast
            i += 2;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < size && isNameStart(sql.at(i + 1))) {
            qsizetype end = i + 1;
            while (end < size && isNamePart(sql.at(end)))
                ++end;
            // "a = :id OR b = :id" becomes "a = $1 OR b = $2" with the parameters id, id.
            numbered.parameters << sql.mid(i + 1, end - i - 1);
            text += QLatin1Char('$') + QString::number(numbered.parameters.size());
            i = end;
            continue;
        }
        text += c;
        ++i;
    }
    numbered.text = text.toUtf8();
    return numbered;
}

void PreparedStatements::follow(pg_conn *conn)
{
    // A new connection can get the address of a freed one, so the pointer alone does not identify
    // the session; the server's process number is compared as well.
    const int backend = PQbackendPID(conn);
    if (conn != m_conn || backend != m_backend) {
        m_conn = conn;
        m_backend = backend;
        m_names.clear();
    }
}

QByteArray PreparedStatements::nameFor(pg_conn *conn, const QString &sql)
{
    follow(conn);
    return m_names.value(sql);
}

bool PreparedStatements::remember(const QString &sql, const QByteArray &name)
{
    if (m_names.size() >= Limit)
        return false;
    m_names.insert(sql, name);
    // Counts up through forget() and through a change of session, so nextName() does not give out
    // a name again that the server may still hold.
    ++m_made;
    return true;
}

QByteArray PreparedStatements::nextName() const
{
    return QByteArrayLiteral("varnelo_") + QByteArray::number(m_made + 1);
}

}  // namespace varnelo
