// The language of the program's own dialogs and of Qt's (Open, Save, Font,
// Print): Polish under a Polish system locale, English under any other.
#pragma once

class QCoreApplication;

// Installs the program's Polish translation and Qt's own (qtbase_pl) into
// `application` when the system locale's language is Polish; under any other
// locale installs nothing. Call once, before the first window is built. A
// translation that cannot be loaded is reported on stderr and its dialogs
// stay English; start-up goes on.
void installTranslations(QCoreApplication &application);
