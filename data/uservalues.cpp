#include "data/uservalues.h"

#include "data/settingsfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace varnelo {

// The user's own settings file, where the values are kept.
static QString userSettingsFile()
{
    return settingsFileLocations().value(0);
}

QString userValue(const QString &group, const QString &key)
{
    const QString file = userSettingsFile();
    if (!QFileInfo(file).isFile())
        return {};
    return SettingsFiles({file}).value(group + QLatin1Char('/') + key).toString();
}

// The value as an INI file holds it: quoted, so that commas, blanks and a
// leading @ stay part of it.
static QByteArray quotedIniValue(const QString &value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return '"' + escaped.toUtf8() + '"';
}

bool setUserValue(const QString &group, const QString &key, const QString &value)
{
    const QString path = userSettingsFile();
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QList<QByteArray> lines;
    if (QFile in(path); in.exists()) {
        if (!in.open(QIODevice::ReadOnly))
            return false;
        lines = in.readAll().split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }
    const QByteArray header = '[' + group.toUtf8() + ']';
    const QByteArray line = key.toUtf8() + '=' + quotedIniValue(value);
    int groupLine = -1;
    int insertAt = -1;  // after the group's last key
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray t = lines.at(i).trimmed();
        if (t.startsWith('[')) {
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
        if (t.left(t.indexOf('=')).trimmed() == key.toUtf8()) {
            lines[i] = line;
            insertAt = -2;  // replaced
            break;
        }
    }
    if (groupLine < 0) {
        if (!lines.isEmpty())
            lines << QByteArray();
        lines << header << line;
    }
    else if (insertAt >= 0)
        lines.insert(insertAt, line);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(lines.join('\n') + '\n');
    return out.commit();
}

}  // namespace varnelo
