#include "tools/terminal.h"

#include "data/dberror.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace varnelo::admin {

namespace {

// The signals that end the program while it waits for a line.
constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGQUIT, SIGHUP};

// The terminal's settings from before the echo was turned off; read by the
// signal handler, so a plain global.
termios g_terminalBefore{};

extern "C" void restoreEchoAndEnd(int signal)
{
    // Only async-signal-safe calls here.
    tcsetattr(STDIN_FILENO, TCSANOW, &g_terminalBefore);
    const char newline = '\n';
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, &newline, 1);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    raise(signal);  // delivered when the handler returns: the program ends as it would have
}

// Turns the terminal's echo off for its lifetime. The settings come back when
// it ends and, through the handler above, when a signal ends the program
// first. A signal that was ignored stays ignored.
class EchoOff {
public:
    EchoOff()
    {
        if (tcgetattr(STDIN_FILENO, &g_terminalBefore) != 0)
            return;
        struct sigaction handler {};
        handler.sa_handler = restoreEchoAndEnd;
        sigemptyset(&handler.sa_mask);
        for (size_t i = 0; i < kEndingSignals.size(); ++i) {
            sigaction(kEndingSignals[i], nullptr, &m_before[i]);
            if (m_before[i].sa_handler != SIG_IGN)
                sigaction(kEndingSignals[i], &handler, nullptr);
        }
        termios quiet = g_terminalBefore;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        m_active = true;
    }
    ~EchoOff()
    {
        if (!m_active)
            return;
        tcsetattr(STDIN_FILENO, TCSANOW, &g_terminalBefore);
        for (size_t i = 0; i < kEndingSignals.size(); ++i)
            sigaction(kEndingSignals[i], &m_before[i], nullptr);
        std::fprintf(stderr, "\n");  // the Enter that the terminal did not show
    }
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;

private:
    std::array<struct sigaction, kEndingSignals.size()> m_before{};
    bool m_active = false;
};

void prompt(const QString &text)
{
    std::fprintf(stderr, "%s", text.toUtf8().constData());
    std::fflush(stderr);
}

// One line of standard input without its line end; nothing at the end of input.
std::optional<QString> readLine()
{
    std::string line;
    if (!std::getline(std::cin, line) && line.empty())
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

}  // namespace

bool standardInputIsTerminal()
{
    return isatty(STDIN_FILENO) == 1;
}

QString readSecretLine(const QString &promptText)
{
    std::optional<QString> line;
    if (standardInputIsTerminal()) {
        prompt(promptText);
        const EchoOff echoOff;
        line = readLine();
    } else {
        line = readLine();
    }
    if (!line)
        throw DbError(QStringLiteral("nothing on standard input"));
    return *line;
}

bool askYesNo(const QString &question)
{
    prompt(question + QStringLiteral(" [y/N] "));
    const QString answer = readLine().value_or(QString()).trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}

}  // namespace varnelo::admin
