#pragma once
// What varnelo-admin reads from standard input: a secret (the new password of
// `passwd`, the database password of --password-stdin) and the answer to a
// question. On a terminal a secret is typed without echo, and the echo comes
// back however the reading ends: a line, end of input, an error, or Ctrl-C
// and the other signals that end the program.
#include <QString>

namespace varnelo::admin {

bool standardInputIsTerminal();

// One line of standard input without its line end. On a terminal the prompt
// goes to standard error first and the typed text is not shown. Throws
// DbError at the end of input.
QString readSecretLine(const QString &prompt);

// Asks on standard error and reads the answer from the terminal: true for
// "y" or "yes" in any letter case; anything else, end of input included, is no.
bool askYesNo(const QString &question);

}  // namespace varnelo::admin
