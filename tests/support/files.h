#pragma once
// Files as a site or a user leaves them: the user's settings file where the
// README puts it ($XDG_CONFIG_HOME/Varnelo/varnelo.conf), and any other.
#include "data/databasesettings.h"

#include <QByteArray>
#include <QString>

namespace vt {

// Writes the bytes as a new file in place of the one there (a link is
// replaced, not followed), its folder made first.
void writeFile(const QString &path, const QByteArray &bytes);
// The file's bytes ("" when it cannot be read).
QByteArray fileBytes(const QString &path);

// The user's settings file below that XDG_CONFIG_HOME.
QString settingsFileIn(const QString &configHome);
// Writes the user's settings file below that XDG_CONFIG_HOME.
void writeSettingsFile(const QString &configHome, const QString &text);

// The [database] group that names the database: SQLite by its path;
// PostgreSQL by host, port and name, with the settings' user and password
// (accounts=personal: none, each person logs in as their own role), without
// TLS (the test server has no certificate).
QString databaseGroup(const varnelo::DatabaseSettings &database);

}  // namespace vt
