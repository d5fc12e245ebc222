// With personal database accounts the server checks the people's passwords,
// so only the server can slow down their guessing: its auth_delay module. On
// a server of its own (scripts/auth_delay_server.sh) with the demo college
// and its personal accounts made by varnelo-admin, as the README sets them
// up: `accounts` says what postgresql.conf lacks while the module is not
// loaded; once the README's two lines are in and the server has restarted it
// reports the wait, and every wrong password of a person's role costs at
// least that long.
#include "support/fixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <libpq-fe.h>
#include <sodium.h>

namespace {

const QString kScript = QStringLiteral(VARNELO_TEST_DATA "/../../scripts/auth_delay_server.sh");
// Kept small: the test checks the lower bound the README documents, not a speed.
const int kDelayMs = 200;
const int kWrongPasswords = 20;

struct Run {
    int status = -1;
    QString out, err;
};

}  // namespace

class TestAuthDelay : public QObject {
    Q_OBJECT

    QTemporaryDir m_server;
    QTemporaryDir m_home;
    QString m_password;
    int m_port = 0;

    Run runScript(const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VARNELO_SERVER_PASSWORD"), m_password);
        QProcess script;
        script.setProcessEnvironment(env);
        script.start(QStringLiteral("bash"), QStringList{kScript} + arguments);
        const bool finished = script.waitForFinished(120000);
        return {finished ? script.exitCode() : -1, QString::fromUtf8(script.readAllStandardOutput()),
                QString::fromUtf8(script.readAllStandardError())};
    }

    // varnelo-admin on the college's database as its administrator (the
    // password in PGPASSWORD, a cheap hash cost in the tool's settings file).
    Run admin(const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), m_password);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.remove(QStringLiteral("XDG_CONFIG_DIRS"));
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../varnelo-admin")),
                   QStringList{QStringLiteral("--postgres"), QStringLiteral("host=127.0.0.1 port=%1 dbname=varnelo user=varnelo")
                                                                 .arg(m_port)}
                       + arguments);
        const bool finished = tool.waitForFinished(300000);
        return {finished ? tool.exitCode() : -1, QString::fromUtf8(tool.readAllStandardOutput()),
                QString::fromUtf8(tool.readAllStandardError())};
    }

    Run makeAccounts()
    {
        return admin({QStringLiteral("accounts"), QStringLiteral("--passwords-file"),
                      m_home.filePath(QStringLiteral("initial-passwords.csv"))});
    }

    // Whether a person's role logs in to the server with that password.
    bool connects(const QString &role, const QString &password)
    {
        const QByteArray conninfo = QStringLiteral("host=127.0.0.1 port=%1 dbname=varnelo user=%2 password=%3 connect_timeout=30")
                                        .arg(m_port)
                                        .arg(role, password)
                                        .toUtf8();
        PGconn *conn = PQconnectdb(conninfo.constData());
        const bool ok = PQstatus(conn) == CONNECTION_OK;
        PQfinish(conn);
        return ok;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.isValid() && m_home.isValid());
        unsigned char secret[12];
        randombytes_buf(secret, sizeof secret);
        m_password = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(secret), sizeof secret).toHex());
        QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("config/Varnelo")));
        QFile conf(m_home.filePath(QStringLiteral("config/Varnelo/varnelo.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("[security]\nhash_ops=1\nhash_mem_kib=8\n");
        conf.close();

        const Run started = runScript({QStringLiteral("start"), m_server.path()});
        QVERIFY2(started.status == 0, qPrintable(started.err));
        m_port = started.out.section(QLatin1Char('='), 1).trimmed().toInt();
        QVERIFY2(m_port > 0, qPrintable(started.out));
        const Run demo = admin({QStringLiteral("demo")});
        QVERIFY2(demo.status == 0, qPrintable(demo.err));
    }

    void cleanupTestCase()
    {
        if (m_port > 0)
            runScript({QStringLiteral("stop"), m_server.path()});
    }

    void theServersWaitAfterAWrongPassword()
    {
        // Without the module: the accounts are made, and the administrator
        // is told the two lines and the restart.
        const Run without = makeAccounts();
        QVERIFY2(without.status == 0, qPrintable(without.err));
        QVERIFY2(without.err.contains(QStringLiteral("auth_delay module is not loaded"))
                     && without.err.contains(QStringLiteral("shared_preload_libraries = 'auth_delay'"))
                     && without.err.contains(QStringLiteral("auth_delay.milliseconds = '500'"))
                     && without.err.contains(QStringLiteral("restart the server")),
                 qPrintable(without.err));
        QVERIFY(connects(QStringLiteral("s2006010101"), QStringLiteral("123456")));

        // The README's lines in postgresql.conf, the server restarted.
        const Run configured = runScript({QStringLiteral("auth-delay"), m_server.path(), QString::number(kDelayMs)});
        QVERIFY2(configured.status == 0, qPrintable(configured.err));
        const Run with = makeAccounts();
        QVERIFY2(with.status == 0, qPrintable(with.err));
        QVERIFY2(with.out.contains(QStringLiteral("The server waits %1 ms after each failed login").arg(kDelayMs))
                     && !with.err.contains(QStringLiteral("auth_delay")),
                 qPrintable(with.out + with.err));

        QElapsedTimer clock;
        clock.start();
        for (int guess = 1; guess <= kWrongPasswords; ++guess)
            QVERIFY(!connects(QStringLiteral("s2006010101"), QStringLiteral("guess%1").arg(guess)));
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(elapsed >= qint64(kWrongPasswords) * kDelayMs,
                 qPrintable(QStringLiteral("%1 wrong passwords in %2 ms").arg(kWrongPasswords).arg(elapsed)));
        QVERIFY(connects(QStringLiteral("s2006010101"), QStringLiteral("123456")));
    }
};

QTEST_MAIN(TestAuthDelay)
#include "tst_login_auth_delay.moc"
