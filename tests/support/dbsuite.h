#pragma once
// The base of a suite whose tests each run on a fresh database: the suite's
// init() calls openDatabase(), its cleanup() closeDatabase(), and the tests
// use db and boxes.
#include "support/fixture.h"

#include <QObject>
#include <memory>

namespace vt {

class DbSuite : public QObject {
protected:
    std::unique_ptr<DbFixture> db;
    std::unique_ptr<MessageScript> boxes;

    // A fresh database with the schema, and the script that answers every message box.
    void openDatabase()
    {
        db = std::make_unique<DbFixture>();
        boxes = std::make_unique<MessageScript>();
    }
    // Every window closed, then the script and the database dropped.
    void closeDatabase()
    {
        closeAllWindows();
        boxes.reset();
        db.reset();
    }
};

}  // namespace vt
