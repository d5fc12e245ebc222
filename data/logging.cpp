/*
 * Defines the log categories and recognises them by their common name prefix.
 */
#include "data/logging.h"

#include <cstring>

namespace varnelo {

namespace {
constexpr char kPrefix[] = "varnelo.";
}

// Warnings and above unless QT_LOGGING_RULES says otherwise.
Q_LOGGING_CATEGORY(databaseLog, "varnelo.db", QtWarningMsg)
Q_LOGGING_CATEGORY(loginLog, "varnelo.login", QtWarningMsg)
Q_LOGGING_CATEGORY(exportLog, "varnelo.export", QtWarningMsg)
Q_LOGGING_CATEGORY(settingsLog, "varnelo.settings", QtWarningMsg)

bool isProgramLogCategory(const char *category)
{
    // sizeof counts the terminating zero, so one less compares just the prefix; a null category
    // gives false.
    return category && std::strncmp(category, kPrefix, sizeof kPrefix - 1) == 0;
}

}  // namespace varnelo
