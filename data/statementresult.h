#pragma once
// Running one statement and collecting its result as text, for the
// statement runner (data/query.h). SQLite statements run through SQLite's own
// interface on the connection's handle and PostgreSQL results are read from
// libpq's result: each cell goes from the driver's bytes straight into the
// result's one text, with no value object or separate string per cell. Other
// drivers are read through QSqlQuery. Every way gives the same texts (a
// floating-point number as QString::number(value, 'g', 15), a boolean as
// "true"/"false", NULL as an empty text).
#include <QPair>
#include <QSqlError>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QSqlDatabase;

namespace varnelo {

struct TextResult {
    QStringList columns;
    // Every cell one after another (row-major) and where each cell ends.
    QString cells;
    QVector<int> cellEnds;
    int rowCount = 0;
    int affected = 0;  // rows changed by a statement without a result
};

using Bindings = QVector<QPair<QString, QVariant>>;

// Runs the statement with its values bound to the named placeholders
// (:name). Returns the driver's error, or an invalid QSqlError on success.
QSqlError runStatement(const QSqlDatabase &db, const QString &sql, const Bindings &binds, bool returnsRows,
                       TextResult &result);

}  // namespace varnelo
