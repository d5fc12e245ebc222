// Every statement the windows run against the enrolment table, on a generated
// college: SQLite's plan reaches VOQ_Reports through an index, never by
// reading the whole table. The windows are driven by the benchmark's own
// operations, so what is checked is what is measured.
#include "bench/operations.h"
#include "data/connection.h"
#include "data/query.h"
#include "support/fixture.h"
#include "tools/database.h"
#include "tools/generator.h"

#include <QTemporaryDir>
#include <QTest>

using namespace varnelo;

namespace {

// A copy of the text and values handed to the recorder, kept so that the plan can be asked for
// after the operations have finished.
struct Statement {
    QString sql;
    QVector<Connection::Binding> binds;
};

// The plan's lines (the "detail" column of EXPLAIN QUERY PLAN).
QStringList planOf(const Statement &s)
{
    Query q;
    q.setSql(QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql);
    // The values are bound again by kind, as NULL, integer or text, so the explained statement has
    // its parameters filled like the recorded one.
    for (const auto &[name, value] : s.binds) {
        if (value.isNull())
            q.bindNull(name);
        else if (value.typeId() == QMetaType::Int)
            q.bindInt(name, value.toString());
        else
            q.bind(name, value.toString());
    }
    q.open();
    QStringList lines;
    const int detail = q.columnIndex(QStringLiteral("detail"));
    for (q.first(); !q.eof(); q.next())
        lines << q.text(detail);
    return lines;
}

}  // namespace

class TestQueryPlans : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { vt::initTestProcess(); }

    void enrolmentTableIsNeverScanned()
    {
        // Declared before the connection is configured and removed at the end of the function, so
        // the database file lives only for this test.
        QTemporaryDir dir;
        DatabaseSettings settings;
        settings.path = dir.filePath(QStringLiteral("college.db"));
        admin::ensureSqliteFile(settings.path);
        connection().configure(settings);
        const int students = 400;
        admin::generateDatabase({students, 1});
        vt::MessageScript boxes;

        // The same number of students goes to the generator and to benchAccounts(), so the
        // accounts match the generated college.
        const bench::Accounts accounts = bench::benchAccounts(students);
        QVector<Statement> statements;
        QStringList operationsRun;
        for (const bench::Operation &op : bench::operations(accounts, bench::heaviestRoster())) {
            bench::Context ctx;
            // prepare() runs before the recorder is set, so its statements are not collected; an
            // operation that cannot be prepared is left out.
            if (op.prepare(ctx)) {
                connection().setStatementRecorder(
                    [&](const QString &sql, const QVector<Connection::Binding> &binds, bool) {
                        if (sql.contains(QLatin1String("VOQ_Reports"), Qt::CaseInsensitive))
                            statements.append({sql, binds});
                    });
                op.run(ctx);
                // The recorder holds references to local variables and is removed before finish(),
                // so closing down adds no statements.
                connection().setStatementRecorder({});
                operationsRun << op.name;
            }
            bench::finish(ctx);
        }
        // Without these minimums the loop below would pass on an empty list, for instance if the
        // operations stopped preparing.
        QVERIFY2(operationsRun.size() >= 10, qPrintable(operationsRun.join(QStringLiteral(", "))));
        QVERIFY(statements.size() >= 10);
        for (const Statement &s : statements) {
            const QStringList plan = planOf(s);
            // A plan line beginning "SEARCH VOQ_Reports USING INDEX" passes. One beginning "SCAN
            // VOQ_Reports" fails, even when it walks through a whole index.
            for (const QString &line : plan)
                QVERIFY2(!(line.startsWith(QLatin1String("SCAN VOQ_Reports"), Qt::CaseInsensitive)),
                         qPrintable(s.sql + QStringLiteral("\n  ") + plan.join(QStringLiteral("\n  "))));
        }
        // Closed before the temporary folder is deleted, so the file is no longer open at that
        // point.
        connection().close();
    }
};

QTEST_MAIN(TestQueryPlans)
#include "tst_query_plans.moc"
