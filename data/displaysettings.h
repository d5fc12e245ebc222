#pragma once
// The [display] group of the settings files: the texts and addresses the
// windows show (credits, partner site, contact and web-mail addresses).
#include "data/settingsfiles.h"

#include <QString>

namespace varnelo {

struct DisplaySettings {
    QString credit;          // short credit text of the login and password windows
    QString versionNotice;   // notice after the version text of the login window
    QString partnerName;     // caption of the partner-site link
    QString partnerUrl;      // address the link opens
    QString contactEmail;    // contact e-mail address of the status bars and About box
    QString webmailUrl;      // web-mail page opened from the About box
    QString aboutCredit1;    // first credit line of the About box
    QString aboutCredit2;    // second (wrapping) credit line of the About box
};

// The [display] group; a text that is missing keeps its default (in the
// interface's language: read it once the translations are installed).
DisplaySettings readDisplaySettings(const SettingsFiles &settings);

// The client's display settings, handed over at start-up; the defaults until then.
const DisplaySettings &displaySettings();
void useDisplaySettings(const DisplaySettings &display);

}  // namespace varnelo
