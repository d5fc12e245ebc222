/*
 * Writes the files a test needs, reads files back, and builds the settings text that points a
 * program at a database. A settings file goes through the same writer as other files, so its
 * folder is made and an older one is replaced.
 */
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace vt {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY2(QDir().mkpath(QFileInfo(path).absolutePath()), qPrintable(path));
    QFile::remove(path);  // a link or a file of another mode is replaced, not written through
    QFile file(path);
    // A failed check returns from this function only; the calling test runs on with the failure
    // recorded.
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // An empty file and an unreadable one give the same result, so check existence separately
    // where that matters.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString settingsFileIn(const QString &configHome)
{
    return QDir(configHome).filePath(QStringLiteral("Varnelo/varnelo.conf"));
}

void writeSettingsFile(const QString &configHome, const QString &text)
{
    writeFile(settingsFileIn(configHome), text.toUtf8());
}

QString databaseGroup(const varnelo::DatabaseSettings &database)
{
    if (database.driver == varnelo::Driver::Sqlite)
        return QStringLiteral("[database]\ndriver=sqlite\npath=%1\n").arg(database.path);
    QString group = QStringLiteral("[database]\ndriver=postgres\n");
    if (database.personalAccounts)
        group += QStringLiteral("accounts=personal\n");
    group += QStringLiteral("host=%1\nport=%2\nname=%3\n").arg(database.host).arg(database.port).arg(database.name);
    if (!database.personalAccounts)
        group += QStringLiteral("user=%1\npassword=%2\n").arg(database.user, database.password);
    return group + QStringLiteral("# the test server has no certificate\nsslmode=disable\n");
}

}  // namespace vt
