#include "data/dialect.h"

namespace varnelo {

namespace {

class PipeConcatDialect : public Dialect {
public:
    explicit PipeConcatDialect(Driver d) : m_driver(d) {}
    Driver driver() const override { return m_driver; }
    QString concat(const QStringList &e) const override
    {
        QStringList parts;
        for (const QString &x : e)
            parts << QStringLiteral("COALESCE(%1,'')").arg(x);
        return QLatin1Char('(') + parts.join(QStringLiteral("||")) + QLatin1Char(')');
    }

private:
    Driver m_driver;
};

class SqlServerDialect : public Dialect {
public:
    Driver driver() const override { return Driver::SqlServer; }
    QString concat(const QStringList &e) const override
    {
        QStringList parts;
        for (const QString &x : e)
            parts << QStringLiteral("ISNULL(CAST(%1 AS NVARCHAR(200)),'')").arg(x);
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
