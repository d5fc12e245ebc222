/*
 * Manages the passwords of PostgreSQL login roles with statements that carry a SCRAM verifier
 * instead of the password. A person's own change is an ALTER ROLE with the quoted name and
 * verifier written into its text; the administrator's calls bind their values to server functions.
 * Both ways of setting a password go through passwordVerifier(), which needs the shared connection
 * to be a PostgreSQL one and checks the verifier's form before it is used.
 */
#include "data/personalaccounts.h"

#include "data/connection.h"
#include "data/dberror.h"
#include "data/nativehandles.h"
#include "data/query.h"

#include <QRegularExpression>

#include <libpq-fe.h>

namespace varnelo {

namespace {

PGconn *serverConnection()
{
    if (PGconn *conn = postgresHandle(connection().database()))
        return conn;
    throw DbError(QStringLiteral("personal accounts need a PostgreSQL database"));
}

// %1 the role (quoted), %2 the verifier (a literal).
const QString AlterRolePassword = QStringLiteral("ALTER ROLE %1 PASSWORD %2");
// The server's functions for an administrator (db/postgres/access.sql).
const QString CreatePerson = QStringLiteral("SELECT varnelo_create_person(:person, :verifier)");
const QString SetPersonPassword = QStringLiteral("SELECT varnelo_set_person_password(:person, :verifier)");
const QString DropPerson = QStringLiteral("SELECT varnelo_drop_person(:person)");

void callWithVerifier(const QString &statement, const QString &roleName, const QString &password)
{
    Query call;
    call.setSql(statement);
    call.bind(QStringLiteral("person"), roleName);
    call.bind(QStringLiteral("verifier"), passwordVerifier(roleName, password));
    // The server function is called through a SELECT, which returns a row, so this is open() and
    // not execute().
    call.open();
}

}  // namespace

QString quotedRoleName(const QString &roleName)
{
    QString quoted = roleName;
    // A quote inside the name would end the identifier early; doubled, a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString passwordVerifier(const QString &roleName, const QString &password)
{
    PGconn *conn = serverConnection();
    const QByteArray user = roleName.toUtf8();
    QByteArray secret = password.toUtf8();
    char *verifier = PQencryptPasswordConn(conn, secret.constData(), user.constData(), "scram-sha-256");
    // The UTF-8 copy is overwritten before either of the throws below can leave the function.
    secret.fill('\0');
    if (!verifier)
        throw DbError(QStringLiteral("cannot compute a password verifier: %1")
                          .arg(QString::fromUtf8(PQerrorMessage(conn)).trimmed()));
    // Copied before libpq's buffer is released; PQfreemem() must come before the check below,
    // which may throw.
    const QString text = QString::fromLatin1(verifier);
    PQfreemem(verifier);
    // Only the verifier's own characters go into a statement.
    static const QRegularExpression shape(
        QStringLiteral("^SCRAM-SHA-256\\$[0-9]+:[A-Za-z0-9+/=]+\\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$"));
    // The accepted characters include no quote or backslash, which is why
    // passwordVerifierLiteral() can put the text between quotes without escaping.
    if (!shape.match(text).hasMatch())
        throw DbError(QStringLiteral("unexpected password verifier from libpq"));
    return text;
}

QString passwordVerifierLiteral(const QString &roleName, const QString &password)
{
    return QLatin1Char('\'') + passwordVerifier(roleName, password) + QLatin1Char('\'');
}

void setRolePassword(const QString &roleName, const QString &password)
{
    Query alter;
    // The two-argument arg() fills both places in one pass, so a "%2" within a role name is left
    // alone; two chained calls would replace it.
    alter.setSql(AlterRolePassword.arg(quotedRoleName(roleName), passwordVerifierLiteral(roleName, password)));
    alter.execute();
}

void createPersonRole(const QString &roleName, const QString &password)
{
    callWithVerifier(CreatePerson, roleName, password);
}

void setPersonPassword(const QString &roleName, const QString &password)
{
    callWithVerifier(SetPersonPassword, roleName, password);
}

void dropPersonRole(const QString &roleName)
{
    Query call;
    call.setSql(DropPerson);
    call.bind(QStringLiteral("person"), roleName);
    call.open();
}

}  // namespace varnelo
