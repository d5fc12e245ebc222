/*
 * Keeps per-user values in an INI file under "group/key". A read tries the state file first and
 * falls back to the first settings file location; a write goes to the state file alone. The path
 * is worked out and the file opened anew on each call, so nothing is held between calls.
 */
#include "data/uservalues.h"

#include "data/logging.h"
#include "data/settingsfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace varnelo {

QString userStateFile()
{
    // The XDG base directories' rule: a relative path is no path.
    QString folder = qEnvironmentVariable("XDG_STATE_HOME");
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        folder = QDir::home().filePath(QStringLiteral(".local/state"));
    // With XDG_STATE_HOME=/srv/state this is /srv/state/Varnelo/state.ini; the relative value
    // "state" gives ~/.local/state/Varnelo/state.ini.
    return QDir(folder).filePath(QStringLiteral("Varnelo/state.ini"));
}

static QString keyOf(const QString &group, const QString &key)
{
    return group + QLatin1Char('/') + key;
}

// Where older versions kept the values: the user's settings file.
static QString formerValue(const QString &group, const QString &key)
{
    const QString file = settingsFileLocations().value(0);
    if (!QFileInfo(file).isFile())
        return {};
    const QString value = SettingsFiles({file}).value(keyOf(group, key)).toString();
    if (!value.isEmpty())
        qCInfo(settingsLog).nospace() << "[" << qUtf8Printable(group) << "] " << qUtf8Printable(key)
                                      << " read from the settings file " << file
                                      << " (kept in the state file from now on)";
    return value;
}

QString userValue(const QString &group, const QString &key)
{
    const QSettings state(userStateFile(), QSettings::IniFormat);
    // contains() instead of a test for an empty text: a value stored as empty counts as held and
    // hides the former one.
    if (state.contains(keyOf(group, key)))
        return state.value(keyOf(group, key)).toString();
    return formerValue(group, key);
}

bool setUserValue(const QString &group, const QString &key, const QString &value)
{
    const QString path = userStateFile();
    QSettings state(path, QSettings::IniFormat);
    state.setValue(keyOf(group, key), value);
    // QSettings would write later by itself; sync() writes now, so that status() can tell whether
    // it succeeded.
    state.sync();
    if (state.status() == QSettings::NoError)
        return true;
    qCWarning(settingsLog).nospace() << "cannot write the state file " << path
                                     << (state.status() == QSettings::AccessError ? " (access refused)" : " (it does not parse)");
    return false;
}

}  // namespace varnelo
