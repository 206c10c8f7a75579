#include "vcl/internal/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtDebug>

namespace {

// Loads `name` (a .qm file without its suffix) from `folder` and installs
// it; the application owns the translator.
void install(QCoreApplication &application, const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(&application);
    if (!translator->load(name, folder)) {
        qWarning().noquote() << "Cannot load the translation" << name << "from" << folder
                             << "- its dialogs stay English";
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
}

} // namespace

void installTranslations(QCoreApplication &application)
{
    if (QLocale::system().language() != QLocale::Polish)
        return;
    install(application, QStringLiteral("wertyk_pl"), QStringLiteral(":/i18n"));
    install(application, QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
