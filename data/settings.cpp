/*
 * Turns the client's INI files into checked settings for the database and the windows' texts, and
 * turns those settings into connection text. Data flows from the list of file locations through
 * SettingsFiles, which asks each file in order and takes the first that has the key, into
 * DatabaseReader, which converts the text and throws DbError on what it cannot take. The display
 * texts take the same route but fall back to defaults without throwing. A second way in parses a
 * libpq-style string, and the SQL Server settings leave as an ODBC string. Writing a user's value
 * bypasses QSettings and edits the lines of the first file directly.
 */
#include "data/settings.h"

#include "data/dberror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <memory>
#include <QCoreApplication>

namespace varnelo {

// Qt builds this folder from the application's organization and name, so both have to be set
// before the call. Only the path is made here; the folder is not created.
QString defaultSqlitePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(QStringLiteral("varnelo.db"));
}

const QStringList &postgresSslModes()
{
    // Shared by the INI reader and the connection string parser, so both accept the same words.
    // They are kept in lower case because the INI reader lowers its text before comparing.
    static const QStringList modes = {QStringLiteral("disable"), QStringLiteral("allow"),
                                      QStringLiteral("prefer"),  QStringLiteral("require"),
                                      QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    return modes;
}

QString driverName(Driver driver)
{
    switch (driver) {
    case Driver::Sqlite: return QStringLiteral("sqlite");
    case Driver::Postgres: return QStringLiteral("postgres");
    case Driver::SqlServer: return QStringLiteral("sqlserver");
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new driver lacks its name.
    return {};
}

// The order is the priority: value() stops at the first file with the key, and setUserValue()
// writes to the first entry. A folder listed twice, for instance when XDG_CONFIG_DIRS repeats the
// user's folder, keeps its earlier and stronger place.
QStringList settingsFileLocations()
{
    QStringList files;
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        const QString file = QDir(folder).filePath(QLatin1String(SettingsFileName));
        if (!files.contains(file))
            files << file;
    }
    return files;
}

// A location that does not exist has to be left out here, because fileProblem() reports a file it
// cannot open as unreadable, and a desk without a system-wide file would then be refused.
QStringList existingSettingsFiles()
{
    QStringList files;
    for (const QString &file : settingsFileLocations())
        if (QFileInfo(file).isFile())
            files << file;
    return files;
}

// For the message about a file that does not parse: the first line that is
// neither blank, a comment, a [group] nor a key=value line (a line ending in
// a backslash goes on in the next); 0 when none is found.
static int firstBadLine(const QByteArray &text, QString &line)
{
    const QList<QByteArray> lines = text.split('\n');
    bool continued = false;
    // With the lines "[database]", "driver=postgres" and "host", the third has no "=", so 3 is
    // returned and line becomes "host". Trimming also takes off the carriage return of files with
    // Windows line ends.
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray trimmed = lines.at(i).trimmed();
        // The flag of the line before is saved first, since the next statement overwrites it with
        // this line's own. A continuation line is accepted whatever it holds, but its own trailing
        // backslash still carries on to the line after it.
        const bool wasContinued = continued;
        continued = trimmed.endsWith('\\');
        if (wasContinued || trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
            continue;
        // A line opening with "[" is judged only by its closing bracket, so "[a=b" is bad although
        // it holds "=".
        if (trimmed.startsWith('[') ? trimmed.contains(']') : trimmed.contains('='))
            continue;
        // Cut to 60 characters to keep the message short.
        line = QString::fromUtf8(trimmed).left(60);
        return i + 1;
    }
    return 0;
}

// Why the file cannot be used, or "" when it can. The file's own lines are
// checked each time: QSettings reports a format error only to the first
// reader of a file in the process (later ones share its parsed copy), and
// the start-up reads the interface's language before anything else.
static QString fileProblem(const QString &file, const QSettings &settings)
{
    QFile raw(file);
    if (settings.status() == QSettings::AccessError || !raw.open(QIODevice::ReadOnly))
        return QCoreApplication::translate("Settings", "设置文件 %1 无法读取").arg(file);
    QByteArray text = raw.readAll();
    // With the UTF-8 byte order mark left in place, a first line "[database]" would not start with
    // "[" and, having no "=", would be reported as bad.
    if (text.startsWith("\xef\xbb\xbf"))
        text.remove(0, 3);
    QString line;
    if (const int bad = firstBadLine(text, line); bad > 0)
        return QCoreApplication::translate("Settings", "设置文件 %1 第 %2 行无法解析：%3").arg(file).arg(bad).arg(line);
    // Asked last, so that a message naming the line wins over this general one when both apply.
    if (settings.status() == QSettings::FormatError)
        return QCoreApplication::translate("Settings", "设置文件 %1 无法解析").arg(file);
    return {};
}

SettingsFiles SettingsFiles::client()
{
    return SettingsFiles(existingSettingsFiles());
}

SettingsFiles::SettingsFiles(const QStringList &files)
{
    for (const QString &file : files) {
        auto settings = std::make_shared<QSettings>(file, QSettings::IniFormat);
        // Only the first problem is kept, which is the one of the strongest file. The file is
        // added to the list even so: the constructor never throws, and callers decide whether
        // problem() matters to them.
        if (m_problem.isEmpty())
            m_problem = fileProblem(file, *settings);
        m_files << settings;
    }
}

SettingsFiles::~SettingsFiles() = default;
// Declaring the move constructor takes the copy constructor away, so one object holds the list and
// is handed on by moving, as client() does when it returns.
SettingsFiles::SettingsFiles(SettingsFiles &&) noexcept = default;

QStringList SettingsFiles::files() const
{
    QStringList names;
    for (const auto &settings : m_files)
        names << settings->fileName();
    return names;
}

// Presence decides, not content: an empty "host=" in the user's file hides a host given
// system-wide.
QVariant SettingsFiles::value(const QString &key) const
{
    for (const auto &settings : m_files)
        if (settings->contains(key))
            return settings->value(key);
    return {};
}

// Walks the files in the same order and with the same test as value(), so an error message names
// the file whose value was really used. Empty when no file has the key.
QString SettingsFiles::fileOf(const QString &key) const
{
    for (const auto &settings : m_files)
        if (settings->contains(key))
            return settings->fileName();
    return {};
}

QStringList SettingsFiles::keysOf(const QString &group) const
{
    QStringList keys;
    for (const auto &settings : m_files) {
        // The group is state of the shared QSettings object. Without the matching endGroup(),
        // later calls of value() would look for their full "group/key" below this group and miss
        // it.
        settings->beginGroup(group);
        for (const QString &key : settings->childKeys())
            if (!keys.contains(key))
                keys << key;
        settings->endGroup();
    }
    return keys;
}

namespace {

// The keys of the [database] group.
const QStringList &databaseKeys()
{
    // The list refuseUnknownKeys() checks against. A key newly read in readDatabaseSettings() must
    // be added here too, or a file using it is refused.
    static const QStringList keys = {
        QStringLiteral("driver"),      QStringLiteral("path"),        QStringLiteral("host"),
        QStringLiteral("port"),        QStringLiteral("name"),        QStringLiteral("user"),
        QStringLiteral("password"),    QStringLiteral("instance"),    QStringLiteral("trusted"),
        QStringLiteral("workstation"), QStringLiteral("packet_size"), QStringLiteral("encrypt"),
        QStringLiteral("auto_translate"), QStringLiteral("connect_timeout"), QStringLiteral("sslmode"),
        QStringLiteral("sslrootcert"), QStringLiteral("accounts")};
    return keys;
}

// Reads the [database] group, refusing what it cannot take as written.
class DatabaseReader {
public:
    explicit DatabaseReader(const SettingsFiles &settings) : m_settings(settings) {}

    // The fallback stands in only for a missing key. A key written with nothing after "=" gives an
    // empty text, which is how "instance=" or "workstation=" switches off its default.
    QString text(const char *key, const QString &fallback = QString()) const
    {
        const QString path = QStringLiteral("database/") + QLatin1String(key);
        const QVariant value = m_settings.value(path);
        if (!value.isValid())
            return fallback;
        // An unquoted comma splits a value into a list: the text as written is lost.
        if (value.typeId() == QMetaType::QStringList)
            throw DbError(QCoreApplication::translate("Settings", "设置文件 %1 中 [database] %2 的值含有逗号，请用双引号把整个值括起来")
                              .arg(m_settings.fileOf(path), QLatin1String(key)));
        return value.toString();
    }
    // Here an empty value counts as missing, unlike in text(). "12a" and "-1" are both refused,
    // while 0 passes; "1,433" is already refused by text() as a list.
    int number(const char *key, int fallback) const
    {
        const QString value = text(key).trimmed();
        if (value.isEmpty())
            return fallback;
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!ok || n < 0)
            throw DbError(QCoreApplication::translate("Settings", "设置文件 %1 中 [database] %2 的值“%3”不是整数")
                              .arg(m_settings.fileOf(QStringLiteral("database/") + QLatin1String(key)),
                                   QLatin1String(key), value));
        return n;
    }
    // Letter case and surrounding blanks do not matter, so " Yes " is true. Any other word throws
    // rather than being taken as false.
    bool yesNo(const char *key, bool fallback) const
    {
        const QString value = text(key).trimmed().toLower();
        if (value.isEmpty())
            return fallback;
        if (value == QLatin1String("true") || value == QLatin1String("1") || value == QLatin1String("yes"))
            return true;
        if (value == QLatin1String("false") || value == QLatin1String("0") || value == QLatin1String("no"))
            return false;
        throw DbError(QCoreApplication::translate("Settings", "设置文件 %1 中 [database] %2 的值“%3”应为 true 或 false")
                          .arg(m_settings.fileOf(QStringLiteral("database/") + QLatin1String(key)),
                               QLatin1String(key), value));
    }
    // One of the values given (letter case ignored), or the fallback when the key is missing.
    QString oneOf(const char *key, const QStringList &values, const QString &fallback) const
    {
        // The text is lowered before the search, so the values passed in must be lower case, and
        // the result is too: "Verify-Full" comes back as "verify-full".
        const QString value = text(key).trimmed().toLower();
        if (value.isEmpty())
            return fallback;
        if (values.contains(value))
            return value;
        throw DbError(QCoreApplication::translate("Settings", "设置文件 %1 中 [database] %2 的值“%3”未知（可用 %4）")
                          .arg(m_settings.fileOf(QStringLiteral("database/") + QLatin1String(key)),
                               QLatin1String(key), value, values.join(QCoreApplication::translate("Settings", "、"))));
    }
    SqlServerEncryption encryption() const
    {
        const QString value = oneOf("encrypt",
                                    {QStringLiteral("false"), QStringLiteral("off"), QStringLiteral("request"),
                                     QStringLiteral("true"), QStringLiteral("require")},
                                    QStringLiteral("off"));
        if (value == QLatin1String("request"))
            return SqlServerEncryption::Request;
        if (value == QLatin1String("true") || value == QLatin1String("require"))
            return SqlServerEncryption::Require;
        // Only "false", "off" and the fallback get this far, since oneOf() has already thrown on
        // words outside its list.
        return SqlServerEncryption::Off;
    }
    Driver driver() const
    {
        // The default is for a missing key only; "driver=" with nothing after it gives an empty
        // name and ends in the error below.
        const QString name = text("driver", QStringLiteral("sqlite")).trimmed().toLower();
        if (name == QLatin1String("sqlite"))
            return Driver::Sqlite;
        if (name == QLatin1String("postgres") || name == QLatin1String("postgresql"))
            return Driver::Postgres;
        if (name == QLatin1String("sqlserver") || name == QLatin1String("mssql"))
            return Driver::SqlServer;
        throw DbError(QCoreApplication::translate("Settings", "设置文件 %1 中的数据库驱动“%2”未知（可用 sqlite、postgres、sqlserver）")
                          .arg(m_settings.fileOf(QStringLiteral("database/driver")), name));
    }
    void refuseUnknownKeys() const
    {
        // Catches misspelled keys: "pasword=x" would otherwise be ignored and the connection tried
        // without a password. The comparison is by exact letter case.
        for (const QString &key : m_settings.keysOf(QStringLiteral("database")))
            if (!databaseKeys().contains(key))
                throw DbError(QCoreApplication::translate("Settings", "设置文件 %1 的 [database] 中没有“%2”这一项（可用：%3）")
                                  .arg(m_settings.fileOf(QStringLiteral("database/") + key), key,
                                       databaseKeys().join(QStringLiteral(", "))));
    }

private:
    // Held by reference, so the SettingsFiles must outlive the reader.
    const SettingsFiles &m_settings;
};

}  // namespace

// The order counts. A file with a problem is refused before its values are used, then unknown keys
// are, and the driver is read ahead of the rest because the defaults of host and name depend on
// it.
DatabaseSettings readDatabaseSettings(const SettingsFiles &settings)
{
    if (!settings.problem().isEmpty())
        throw DbError(settings.problem());
    const DatabaseReader reader(settings);
    reader.refuseUnknownKeys();
    DatabaseSettings database;
    database.driver = reader.driver();
    const bool postgres = database.driver == Driver::Postgres;
    const bool sqlServer = database.driver == Driver::SqlServer;
    database.path = reader.text("path", defaultSqlitePath());
    database.host = reader.text("host", postgres ? QStringLiteral("localhost") : QString());
    // 0 stands for no port given. sqlServerConnectionString() then goes by the instance name
    // instead.
    database.port = reader.number("port", 0);
    database.name = reader.text("name", sqlServer ? QStringLiteral("Del_Data") : QStringLiteral("varnelo"));
    database.user = reader.text("user");
    database.password = reader.text("password");
    database.instance = reader.text("instance", QStringLiteral("SQLEXPRESS"));
    database.trusted = reader.yesNo("trusted", true);
    database.workstation = reader.text("workstation", QSysInfo::machineHostName());
    database.packetSize = reader.number("packet_size", 4096);
    database.encrypt = reader.encryption();
    database.autoTranslate = reader.yesNo("auto_translate", true);
    database.connectTimeoutSeconds = reader.number("connect_timeout", 5);
    database.personalAccounts =
        reader.oneOf("accounts", {QStringLiteral("shared"), QStringLiteral("personal")}, QStringLiteral("shared"))
        == QLatin1String("personal");
    if (database.personalAccounts) {
        // Each person logs in to the server as themselves: the desk holds no
        // database account, and the server's certificate is checked.
        const QString file = settings.fileOf(QStringLiteral("database/accounts"));
        if (!postgres)
            throw DbError(QCoreApplication::translate("Settings", "设置文件 %1 中 [database] accounts=personal 只用于 PostgreSQL（driver=postgres）").arg(file));
        if (!database.user.isEmpty() || !database.password.isEmpty())
            throw DbError(QCoreApplication::translate("Settings", "设置文件 %1 中 [database] accounts=personal 时不应有 user 和 password：每人以自己的账号登录数据库")
                              .arg(file));
    }
    // Read after accounts, because the default depends on it: verify-full for personal accounts,
    // prefer for shared ones.
    database.sslMode = reader.oneOf("sslmode", postgresSslModes(),
                                    database.personalAccounts ? QStringLiteral("verify-full") : QStringLiteral("prefer"));
    database.sslRootCert = reader.text("sslrootcert");
    return database;
}

DatabaseSettings readDatabaseSettings()
{
    return readDatabaseSettings(SettingsFiles::client());
}

// Does not ask for problem() and does not throw, so the windows have their texts even when
// readDatabaseSettings() refuses the same files.
DisplaySettings readDisplaySettings(const SettingsFiles &settings)
{
    DisplaySettings display;
    // A key that is present but empty gives an empty text, not the default, so a site can blank a
    // line.
    auto text = [&settings](const char *key, const QString &fallback) {
        const QVariant value = settings.value(QStringLiteral("display/") + QLatin1String(key));
        if (!value.isValid())
            return fallback;
        // A text with an unquoted comma comes back as a list: shown as written.
        if (value.typeId() == QMetaType::QStringList)
            return value.toStringList().join(QStringLiteral(", "));
        return value.toString();
    };
    display.credit = text("credit", QCoreApplication::translate("Settings", "Varnelo 教务组"));
    display.versionNotice = text("version_notice", QCoreApplication::translate("Settings", "（教学版）"));
    display.partnerName = text("partner_name", QCoreApplication::translate("Settings", "学院主页"));
    display.partnerUrl = text("partner_url", QStringLiteral("https://www.example.edu.cn/"));
    display.contactEmail = text("contact_email", QStringLiteral("jwc@example.edu.cn"));
    display.webmailUrl = text("webmail_url", QStringLiteral("https://mail.example.edu.cn/"));
    display.aboutCredit1 = text("about_credit1", QCoreApplication::translate("Settings", "学院教务处 出品"));
    display.aboutCredit2 = text("about_credit2", QCoreApplication::translate("Settings", "本系统供学生选课、查询成绩，教师录入成绩，管理员维护学生与教师档案之用。"));
    return display;
}

const DisplaySettings &displaySettings()
{
    // Built at the first call and kept until the program ends. Later edits of the file do not
    // show, and the translated defaults are in the language installed at that moment, so the
    // translator has to be in place before.
    static const DisplaySettings display = readDisplaySettings(SettingsFiles::client());
    return display;
}

namespace {

// Reads a libpq connection string one "key=value" pair at a time.
class ConninfoReader {
public:
    explicit ConninfoReader(const QString &text) : m_text(text) {}

    // The next pair; false at the end of the text. Throws DbError on a key
    // without a value or an unterminated quote.
    bool next(QString &key, QString &value)
    {
        skipBlanks();
        if (atEnd())
            return false;
        key.clear();
        // The key ends at "=" or at a blank, which allows "host = db1". In "host db1" the next
        // character after the blanks is "d", so the check below throws.
        while (!atEnd() && current() != QLatin1Char('=') && !current().isSpace())
            key += take();
        skipBlanks();
        if (atEnd() || current() != QLatin1Char('='))
            throw DbError(QStringLiteral("connection string: \"%1\" has no value").arg(key));
        take();
        // Blanks after "=" are skipped before the value, so "password= user=bob" gives password
        // the value "user=bob". An empty value in mid-text has to be written as ''.
        skipBlanks();
        value = !atEnd() && current() == QLatin1Char('\'') ? quotedValue(key) : plainValue();
        return true;
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    // Neither current() nor take() checks the end; each caller must have tested atEnd() first.
    QChar current() const { return m_text.at(m_pos); }
    QChar take() { return m_text.at(m_pos++); }
    void skipBlanks()
    {
        while (!atEnd() && current().isSpace())
            ++m_pos;
    }
    // A backslash takes the next character as it is.
    QChar takeEscaped()
    {
        const QChar c = take();
        // A backslash that is the very last character has nothing to escape and stands for itself.
        return c == QLatin1Char('\\') && !atEnd() ? take() : c;
    }
    QString plainValue()
    {
        QString value;
        while (!atEnd() && !current().isSpace())
            value += takeEscaped();
        return value;
    }
    QString quotedValue(const QString &key)
    {
        take();  // the opening quote
        QString value;
        while (!atEnd()) {
            // The closing quote is looked for before escapes are resolved. In 'it\'s' the
            // backslash is met first and takes the quote with it, so the value is it's and only
            // the last quote ends it.
            if (current() == QLatin1Char('\'')) {
                take();
                return value;
            }
            value += takeEscaped();
        }
        throw DbError(QStringLiteral("connection string: unterminated quote in the value of \"%1\"").arg(key));
    }

    // A reference, not a copy: the text has to live as long as the reader.
    const QString &m_text;
    qsizetype m_pos = 0;
};

}  // namespace

DatabaseSettings postgresSettingsFromConninfo(const QString &conninfo)
{
    DatabaseSettings settings;
    settings.driver = Driver::Postgres;
    settings.host = QStringLiteral("localhost");
    settings.name = QStringLiteral("varnelo");
    ConninfoReader reader(conninfo);
    QString key, value;
    // A key given twice keeps its last value, and host and hostaddr fill the same field, so the
    // later of the two counts.
    while (reader.next(key, value)) {
        if (key == QLatin1String("host") || key == QLatin1String("hostaddr")) {
            settings.host = value;
        } else if (key == QLatin1String("port")) {
            bool ok = false;
            settings.port = value.toInt(&ok);
            // Stricter than the INI reader: 0 is refused here, as is 70000. The field stays 0 only
            // when the text names no port.
            if (!ok || settings.port <= 0 || settings.port > 65535)
                throw DbError(QStringLiteral("connection string: port \"%1\" is not a port number").arg(value));
        } else if (key == QLatin1String("dbname")) {
            settings.name = value;
        } else if (key == QLatin1String("user")) {
            settings.user = value;
        } else if (key == QLatin1String("password")) {
            settings.password = value;
        } else if (key == QLatin1String("connect_timeout")) {
            settings.connectTimeoutSeconds = value.toInt();
        } else if (key == QLatin1String("sslmode")) {
            // Compared as written, so "Require" is refused here although the INI file may spell it
            // so.
            if (!postgresSslModes().contains(value))
                throw DbError(QStringLiteral("connection string: sslmode \"%1\" is not one of %2")
                                  .arg(value, postgresSslModes().join(QStringLiteral(", "))));
            settings.sslMode = value;
        } else if (key == QLatin1String("sslrootcert")) {
            settings.sslRootCert = value;
        } else {
            throw DbError(QStringLiteral("connection string: unsupported key \"%1\" (use host, port, dbname, user, "
                                         "password, connect_timeout, sslmode, sslrootcert)")
                              .arg(key));
        }
    }
    return settings;
}

// "a}b;c" becomes "{a}}b;c}": the doubled brace is read as one character, and the semicolon inside
// the braces separates nothing.
QString odbcBracedValue(const QString &value)
{
    return QLatin1Char('{') + QString(value).replace(QLatin1Char('}'), QStringLiteral("}}")) + QLatin1Char('}');
}

static QString encryptionWord(SqlServerEncryption encryption)
{
    switch (encryption) {
    case SqlServerEncryption::Off: return QStringLiteral("off");
    case SqlServerEncryption::Request: return QStringLiteral("request");
    case SqlServerEncryption::Require: return QStringLiteral("require");
    }
    return {};
}

QString sqlServerConnectionString(const DatabaseSettings &settings)
{
    QStringList parts;
    // For values that come from the settings as free text. The parts added without it are numbers
    // or fixed words, which cannot hold a separator.
    auto text = [&parts](const char *key, const QString &value) {
        parts << QLatin1String(key) + QLatin1Char('=') + odbcBracedValue(value);
    };
    parts << QStringLiteral("DRIVER={FreeTDS}");
    text("SERVER", settings.host);
    // A port already picks out the server process, so the instance is named only without one. Port
    // 1433 gives "PORT=1433" alone; port 0 with the default instance gives
    // "INSTANCE={SQLEXPRESS}".
    if (settings.port > 0)
        parts << QStringLiteral("PORT=%1").arg(settings.port);
    else if (!settings.instance.isEmpty())
        text("INSTANCE", settings.instance);
    text("DATABASE", settings.name);
    parts << QStringLiteral("TDS_Version=7.4");
    // Auto Translate: FreeTDS converts between the client's and the server's
    // character sets when a client charset is named.
    if (settings.autoTranslate)
        parts << QStringLiteral("ClientCharset=UTF-8");
    parts << QStringLiteral("APP=Varnelo");
    if (!settings.workstation.isEmpty())
        text("WSID", settings.workstation);
    parts << QStringLiteral("PacketSize=%1").arg(settings.packetSize);
    parts << QStringLiteral("Encryption=%1").arg(encryptionWord(settings.encrypt));
    // Seconds FreeTDS waits for the server's answer to a request before it
    // gives the request up (a dead network path; its own keepalives find an
    // idle dead peer).
    parts << QStringLiteral("Timeout=%1").arg(SqlServerRequestTimeoutSeconds);
    // An integrated login wins: user and password are left out even if the settings hold them. As
    // trusted defaults to true, a SQL login needs trusted=false in the file.
    if (settings.trusted) {
        parts << QStringLiteral("Trusted_Connection=yes");
    } else {
        text("UID", settings.user);
        if (!settings.password.isEmpty())
            text("PWD", settings.password);
    }
    return parts.join(QLatin1Char(';')) + QLatin1Char(';');
}

}  // namespace varnelo

namespace varnelo {

// Opens the files anew at each call, so a value just written by setUserValue() is found. A key the
// user's file lacks may still come from a system-wide one; the result is empty when no file has
// it.
QString userValue(const QString &group, const QString &key)
{
    return SettingsFiles::client().value(group + QLatin1Char('/') + key).toString();
}

// The value as an INI file holds it: quoted, so that commas, blanks and a
// leading @ stay part of it.
static QByteArray quotedIniValue(const QString &value)
{
    QString escaped = value;
    // Backslashes go first. The other way round, the backslash put before a quote would itself be
    // doubled, and the quote would end the value early.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return '"' + escaped.toUtf8() + '"';
}

bool setUserValue(const QString &group, const QString &key, const QString &value)
{
    const QString path = settingsFileLocations().value(0);
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QList<QByteArray> lines;
    if (QFile in(path); in.exists()) {
        // A file that exists but cannot be read stops the write; going on with no lines would
        // replace the user's settings with this one key.
        if (!in.open(QIODevice::ReadOnly))
            return false;
        lines = in.readAll().split('\n');
        // Text ending in a newline splits into one empty piece too many. It is dropped here and
        // the newline put back on writing, so the file does not grow by a blank line each time.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }
    const QByteArray header = '[' + group.toUtf8() + ']';
    const QByteArray line = key.toUtf8() + '=' + quotedIniValue(value);
    int groupLine = -1;
    // Holds the place for a new line, or -1 while the group is not found, or -2 once an existing
    // line was replaced. For "[display]", "credit=x", a blank line and "[ui]", a new display key
    // gets index 2: after credit and before the blank line.
    int insertAt = -1;  // after the group's last key
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray t = lines.at(i).trimmed();
        if (t.startsWith('[')) {
            // The next header ends the group, so a key of the same name in a later group is not
            // touched.
            if (groupLine >= 0)
                break;
            if (t == header) {
                groupLine = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (groupLine < 0 || t.isEmpty() || t.startsWith(';') || t.startsWith('#'))
            continue;
        insertAt = i + 1;
        // The whole name before "=" is compared, so setting "credit" does not hit a line
        // "credit2=x".
        if (t.left(t.indexOf('=')).trimmed() == key.toUtf8()) {
            lines[i] = line;
            insertAt = -2;  // replaced
            break;
        }
    }
    if (groupLine < 0) {
        // A blank line sets the new group off from what is there; an empty or new file starts with
        // the header itself.
        if (!lines.isEmpty())
            lines << QByteArray();
        lines << header << line;
    }
    else if (insertAt >= 0)
        lines.insert(insertAt, line);
    // QSaveFile writes to a temporary file and puts it in place only in commit(), so a failure on
    // the way leaves the old file whole. commit() also returns false after a failed write, which
    // is why the result of write() is not tested.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(lines.join('\n') + '\n');
    return out.commit();
}

}  // namespace varnelo
