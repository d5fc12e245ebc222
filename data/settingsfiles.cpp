#include "data/settingsfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace varnelo {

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

QStringList existingSettingsFiles()
{
    QStringList files;
    for (const QString &file : settingsFileLocations())
        if (QFileInfo::exists(file))  // whatever it is: one that is no plain file is refused, not passed over
            files << file;
    return files;
}

// Why the file cannot be read as settings before anything opens it: it is
// not a plain file after its links are followed (a FIFO would block the
// opening, a device never ends), or it is larger than any settings file.
static QString fileKindProblem(const QString &file)
{
    const QFileInfo info(file);
    if (!info.isFile())
        return QCoreApplication::translate("Settings", "设置文件 %1 不是普通文件").arg(file);
    if (info.size() > MaxSettingsFileBytes)
        return QCoreApplication::translate("Settings", "设置文件 %1 太大（%2 字节，最多 %3 字节）")
            .arg(file)
            .arg(info.size())
            .arg(MaxSettingsFileBytes);
    return {};
}

// For the message about a file that does not parse: the first line that is
// neither blank, a comment, a [group] nor a key=value line (a line ending in
// a backslash goes on in the next); 0 when none is found.
static int firstBadLine(const QByteArray &text, QString &line)
{
    const QList<QByteArray> lines = text.split('\n');
    bool continued = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray trimmed = lines.at(i).trimmed();
        const bool wasContinued = continued;
        continued = trimmed.endsWith('\\');
        if (wasContinued || trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
            continue;
        if (trimmed.startsWith('[') ? trimmed.contains(']') : trimmed.contains('='))
            continue;
        line = QString::fromUtf8(trimmed).left(60);
        return i + 1;
    }
    return 0;
}

// Why the file cannot be used, or "" when it can. The file's own lines are
// checked each time: QSettings reports a format error only to the first
// reader of a file in the process (later ones share its parsed copy).
// The line that does not parse is quoted for the user at the desk, not for
// the log (it may hold a secret).
struct FileProblem {
    QString shown, logged;
};

static FileProblem fileProblem(const QString &file, const QSettings &settings)
{
    QFile raw(file);
    if (settings.status() == QSettings::AccessError || !raw.open(QIODevice::ReadOnly)) {
        const QString unreadable = QCoreApplication::translate("Settings", "设置文件 %1 无法读取").arg(file);
        return {unreadable, unreadable};
    }
    QByteArray text = raw.readAll();
    if (text.startsWith("\xef\xbb\xbf"))
        text.remove(0, 3);
    QString line;
    if (const int bad = firstBadLine(text, line); bad > 0)
        return {QCoreApplication::translate("Settings", "设置文件 %1 第 %2 行无法解析：%3").arg(file).arg(bad).arg(line),
                QStringLiteral("%1 line %2 does not parse").arg(file).arg(bad)};
    if (settings.status() == QSettings::FormatError) {
        const QString unparsed = QCoreApplication::translate("Settings", "设置文件 %1 无法解析").arg(file);
        return {unparsed, unparsed};
    }
    return {};
}

SettingsFiles SettingsFiles::client()
{
    return SettingsFiles(existingSettingsFiles());
}

SettingsFiles::SettingsFiles(const QStringList &files)
{
    m_names = files;
    for (const QString &file : files) {
        // Never opened: its values are not read, and the first problem is said.
        if (const QString kind = fileKindProblem(file); !kind.isEmpty()) {
            if (m_problem.isEmpty())
                m_problem = m_loggedProblem = kind;
            continue;
        }
        auto settings = std::make_shared<QSettings>(file, QSettings::IniFormat);
        if (m_problem.isEmpty()) {
            const FileProblem problem = fileProblem(file, *settings);
            m_problem = problem.shown;
            m_loggedProblem = problem.logged;
        }
        m_files << settings;
    }
}

SettingsFiles::~SettingsFiles() = default;
SettingsFiles::SettingsFiles(SettingsFiles &&) noexcept = default;

QStringList SettingsFiles::files() const
{
    return m_names;
}

QVariant SettingsFiles::value(const QString &key) const
{
    for (const auto &settings : m_files)
        if (settings->contains(key))
            return settings->value(key);
    return {};
}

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
        settings->beginGroup(group);
        for (const QString &key : settings->childKeys())
            if (!keys.contains(key))
                keys << key;
        settings->endGroup();
    }
    return keys;
}

}  // namespace varnelo
