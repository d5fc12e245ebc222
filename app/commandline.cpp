/*
 * Turns argv into either the settings to start with or an exit status to end with, printing help,
 * version and error texts itself. The parser knows Qt's options besides the program's own, so that
 * arguments meant for QApplication are not refused. The checks after parsing run in a fixed order,
 * and the first to settle an exit status returns: bad option, stray argument, help, version,
 * settings file. An unset status tells main to go on.
 */
#include "app/commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace varnelo {

namespace {

// The options QGuiApplication and QApplication take themselves (and remove
// from the arguments they pass on): accepted here, not listed in --help.
QList<QCommandLineOption> qtOwnOptions()
{
    QList<QCommandLineOption> options;
    auto add = [&](const char *name, bool takesValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), takesValue ? QStringLiteral("value") : QString());
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        options << option;
    };
    // Listed as flags, these would leave their values behind as positional arguments: in
    // "-platform offscreen", the word "offscreen" would be refused below as unexpected.
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "display", "geometry", "title", "style", "stylesheet",
                             "session", "qmljsdebugger"})
        add(name, true);
    for (const char *name : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
        add(name, false);
    return options;
}

void print(std::FILE *stream, const QString &text) { std::fputs(text.toLocal8Bit().constData(), stream); }

}  // namespace

ClientCommandLine readClientCommandLine(int argc, char **argv)
{
    // QCoreApplication::arguments() needs an application object, so the list is built here. argv
    // stays untouched for QApplication, and argv[0] is included because parse() skips the first
    // entry as the program's name.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Varnelo, the desktop client of a college's academic-affairs "
                                                    "database."));
    // Qt's options are customarily written with one dash; without this mode "-platform" would be
    // read as the short options p, l, a and so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this summary and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and exit."));
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("Read the settings from FILE instead of the usual settings files "
                                                   "($XDG_CONFIG_HOME/Varnelo/varnelo.conf, "
                                                   "/etc/xdg/Varnelo/varnelo.conf)."),
                                    QStringLiteral("FILE"));
    parser.addOptions({help, version, config});
    parser.addOptions(qtOwnOptions());

    ClientCommandLine result;
    const QString program = QStringLiteral("varnelo");
    // parse() only reports an error, whereas process() would end the program itself and needs an
    // application object.
    if (!parser.parse(arguments)) {
        print(stderr, QStringLiteral("%1: %2\nTry '%1 --help'.\n").arg(program, parser.errorText()));
        result.exitStatus = 2;
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        print(stderr, QStringLiteral("%1: unexpected argument \"%2\"\nTry '%1 --help'.\n")
                          .arg(program, parser.positionalArguments().constFirst()));
        result.exitStatus = 2;
        return result;
    }
    if (parser.isSet(help)) {
        // Without an application object the parser cannot know the program's name.
        print(stdout, parser.helpText().replace(QStringLiteral("<executable_name>"), program));
        result.exitStatus = 0;
        return result;
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("%1 %2\n").arg(program, QStringLiteral(VARNELO_VERSION)));
        result.exitStatus = 0;
        return result;
    }
    if (parser.isSet(config)) {
        // A file named on the command line is meant to be there: never the
        // usual files, nor the default database, in its place.
        const QFileInfo file(parser.value(config));
        // An empty path does not exist either, so an empty configFile in the result can only mean
        // that the option was not given.
        if (!file.exists()) {
            print(stderr, QStringLiteral("%1: settings file %2 not found\n").arg(program, parser.value(config)));
            result.exitStatus = 2;
            return result;
        }
        // Made absolute so that a later change of working directory cannot point it at another
        // file.
        result.options.configFile = file.absoluteFilePath();
    }
    return result;
}

}  // namespace varnelo
