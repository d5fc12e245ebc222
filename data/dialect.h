#pragma once
// The few spots where the databases differ, written once per database.
#include "data/settings.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace varnelo {

class Dialect {
public:
    virtual ~Dialect() = default;
    static std::unique_ptr<Dialect> create(Driver driver);

    virtual Driver driver() const = 0;
    // Text concatenation of the given SQL expressions.
    virtual QString concat(const QStringList &expressions) const = 0;
    // The classroom label CLbuild+CLflag+CLnum of the table (or alias) given.
    QString classroomLabel(const QString &table = QStringLiteral("VOQ_Classrooms")) const;
};

}  // namespace varnelo
