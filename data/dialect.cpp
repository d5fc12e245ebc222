#include "data/dialect.h"

namespace varnelo {

namespace {

// SQLite and PostgreSQL: || joins texts.
class PipeConcatDialect : public Dialect {
public:
    explicit PipeConcatDialect(Driver driver) : m_driver(driver) {}
    Driver driver() const override { return m_driver; }
    QString concat(const QStringList &expressions) const override
    {
        QStringList parts;
        for (const QString &expression : expressions)
            parts << QStringLiteral("COALESCE(%1,'')").arg(expression);
        return QLatin1Char('(') + parts.join(QStringLiteral("||")) + QLatin1Char(')');
    }

private:
    Driver m_driver;
};

// SQL Server: + joins texts (of one type: numbers are cast).
class SqlServerDialect : public Dialect {
public:
    Driver driver() const override { return Driver::SqlServer; }
    QString concat(const QStringList &expressions) const override
    {
        QStringList parts;
        for (const QString &expression : expressions)
            parts << QStringLiteral("ISNULL(CAST(%1 AS NVARCHAR(200)),'')").arg(expression);
        return QLatin1Char('(') + parts.join(QLatin1Char('+')) + QLatin1Char(')');
    }
};

}  // namespace

std::unique_ptr<Dialect> Dialect::create(Driver driver)
{
    if (driver == Driver::SqlServer)
        return std::make_unique<SqlServerDialect>();
    return std::make_unique<PipeConcatDialect>(driver);
}

QString Dialect::classroomLabel(const QString &table) const
{
    return concat({table + QStringLiteral(".CLbuild"), table + QStringLiteral(".CLflag"),
                   table + QStringLiteral(".CLnum")});
}

}  // namespace varnelo
