#pragma once
// The settings files, INI files Varnelo/varnelo.conf: the user's
// ($XDG_CONFIG_HOME/Varnelo/varnelo.conf, usually
// ~/.config/Varnelo/varnelo.conf), then the system-wide ones (each folder of
// $XDG_CONFIG_DIRS, usually /etc/xdg/Varnelo/varnelo.conf). A key missing from
// the user's file is taken from the system-wide file.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QSettings;

namespace varnelo {

// The settings file's place below a configuration folder.
inline constexpr const char *SettingsFileName = "Varnelo/varnelo.conf";

// The largest settings file read; a larger one is refused unread.
inline constexpr qint64 MaxSettingsFileBytes = 64 * 1024;

// Where the client looks for its settings, in the order their keys count: the
// user's file, then the system-wide ones (whether they exist or not).
QStringList settingsFileLocations();
// Those of them that exist (after following links), plain files or not.
QStringList existingSettingsFiles();

// Settings read from one or more INI files; a key is taken from the first
// file that has it.
class SettingsFiles {
public:
    // The client's own files (existingSettingsFiles()), read now. A program
    // reads them once, at its start, and hands them on.
    static SettingsFiles client();
    explicit SettingsFiles(const QStringList &files);
    ~SettingsFiles();
    SettingsFiles(SettingsFiles &&) noexcept;

    // The files given, those refused among them.
    QStringList files() const;
    // Why a file cannot be used, in the user's words: it is not a plain file
    // (a FIFO, a device; never opened), it is larger than
    // MaxSettingsFileBytes, it cannot be read, or a line of it is neither a
    // [group], a key=value nor a comment. Empty when every file reads. The
    // values of a file that is not plain or too large are not read.
    QString problem() const { return m_problem; }
    // The same for the log: without the text of a line that does not parse
    // (it may hold a secret).
    QString loggedProblem() const { return m_loggedProblem; }
    // The value of "group/key" (invalid when no file has it), and the file it came from.
    QVariant value(const QString &key) const;
    QString fileOf(const QString &key) const;
    // The keys of a group, over all files.
    QStringList keysOf(const QString &group) const;

private:
    QStringList m_names;
    QList<std::shared_ptr<QSettings>> m_files;  // those that can be read
    QString m_problem;
    QString m_loggedProblem;
};

}  // namespace varnelo
