#include "data/sessionwriter.h"

#include "data/dberror.h"
#include "data/logging.h"
#include "data/nativehandles.h"
#include "data/statementresult.h"

#include <QSqlError>
#include <QVariant>

#include <sqlite3.h>

#include <optional>

namespace varnelo {

namespace {

// The parts of a writer by the names the database asks for.
std::optional<QString> partOf(const SessionWriter &writer, QByteArrayView name)
{
    if (name == "role")
        return writer.role;
    if (name == "account")
        return writer.account;
    if (name == "host")
        return writer.host;
    return std::nullopt;
}

// varnelo_writer(part): the writer's part as text, NULL for a part it does not know.
void sqliteWriterPart(sqlite3_context *context, int, sqlite3_value **arguments)
{
    const auto *writer = static_cast<const SessionWriter *>(sqlite3_user_data(context));
    const auto *name = reinterpret_cast<const char *>(sqlite3_value_text(arguments[0]));
    const std::optional<QString> part = partOf(*writer, QByteArrayView(name ? name : ""));
    if (!part) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray text = part->toUtf8();
    sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void forgetWriter(void *writer)
{
    delete static_cast<SessionWriter *>(writer);
}

// The function is registered again with each writer; SQLite lets the copy of
// the one before go (forgetWriter). Innocuous: the schema's triggers may call
// it whatever the connection's trusted_schema setting.
void registerSqliteWriter(sqlite3 *handle, const SessionWriter &writer)
{
    const int status = sqlite3_create_function_v2(handle, "varnelo_writer", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS,
                                                  new SessionWriter(writer), sqliteWriterPart, nullptr, nullptr,
                                                  forgetWriter);
    if (status != SQLITE_OK)
        throw DbError(QStringLiteral("cannot register varnelo_writer: %1").arg(QString::fromUtf8(sqlite3_errstr(status))));
}

// Through the program's statement runner, so a server that does not answer
// is waited for as for any statement (data/serverwait).
void run(const QSqlDatabase &db, const QString &sql, const Bindings &values, bool returnsRows)
{
    TextResult result;
    const QSqlError error = runStatement(db, sql, values, returnsRows, result);
    if (error.isValid())
        throw DbError(error.text());
}

}  // namespace

void tellSession(const QSqlDatabase &db, const SessionWriter &writer)
{
    if (db.driverName() == QLatin1String("QSQLITE")) {
        if (sqlite3 *handle = sqliteHandle(db))
            registerSqliteWriter(handle, writer);
        else
            qCWarning(databaseLog, "varnelo_writer is not registered: Qt's SQLite driver uses another SQLite "
                                   "library, so this connection cannot change a grade");
        return;
    }
    if (postgresHandle(db)) {
        run(db,
            QStringLiteral("SELECT set_config('varnelo.role', :role, false), set_config('varnelo.account', :account, false), "
                           "set_config('varnelo.host', :host, false)"),
            {{QStringLiteral("role"), writer.role},
             {QStringLiteral("account"), writer.account},
             {QStringLiteral("host"), writer.host}},
            true);
        return;
    }
    for (const char *part : {"role", "account", "host"})
        run(db,
            QStringLiteral("EXEC sp_set_session_context @key = N'varnelo.%1', @value = :value").arg(QLatin1String(part)),
            {{QStringLiteral("value"), *partOf(writer, part)}}, false);
}

}  // namespace varnelo
