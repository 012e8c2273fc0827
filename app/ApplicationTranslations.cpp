// The translation members of Application: the language, the translators and the localized documents.
#include "app/Application.h"

#include "app/MessageBox.h"
#include "app/Translate.h"
#include "app/VariableTable.h"
#include "util/FileSystem.h"
#include "util/ReplaceBeside.h"
#include "util/StyleSheets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QSettings>
#include <QTranslator>
#include <QUrl>

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace vora::vaultora {

namespace {

// Qt resource folder of the compiled translations, each named prefix plus locale name, e.g.
// MainPrj_ro_RO.qm beside qt_ro_RO.qm.
const char kTranslationsFolder[] = ":/Translations";
const char kProgramPrefix[] = "MainPrj_";
const char kLibraryPrefix[] = "qt_";
// Key of the chosen locale's name in Settings.ini, under the Application group.
const char kLocaleNameKey[] = "Application/LocaleName";

// The display name of each translation is its translation of this entry.
const char kLanguageNameContext[] = "TranslatedLanguageAndCountryIfNeeded";
// Shaped like the pair QT_TRANSLATE_NOOP3 yields, so kLanguageName keeps the source and its
// comment both for the lookup in GetLanguageName.
struct LanguageNameEntry
{
    const char* source;
    const char* comment;
};
const LanguageNameEntry kLanguageName = QT_TRANSLATE_NOOP3("TranslatedLanguageAndCountryIfNeeded", "English",
                                                           "Translated language (and country if needed); ex:\n"
                                                           "MainPrj_ro.tr: Romana\nMainPrj_ro_RO.tr: Romana (Romania)");

// Function-local statics: one translator of each kind lives for the whole run and is reloaded in
// place whenever the language changes.
QTranslator& LibraryTranslator()
{
    static QTranslator translator;
    return translator;
}

QTranslator& ProgramTranslator()
{
    static QTranslator translator;
    return translator;
}

// The built-in language: always the first available locale, with no translation file behind it.
QLocale EnglishUnitedStates()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace

// Each translator is removed before it is reloaded and installed again, so it is installed only
// once however often the language changes. The program's own translator goes in last, so Qt
// searches it first. A locale without files is not an error here.
void Application::InstallTranslators(const QLocale& locale)
{
    const QString folder = QString::fromLatin1(kTranslationsFolder);
    QTranslator& library = LibraryTranslator();
    QCoreApplication::removeTranslator(&library);
    (void)library.load(QString::fromLatin1(kLibraryPrefix) + locale.name(), folder);
    QCoreApplication::installTranslator(&library);

    QTranslator& program = ProgramTranslator();
    QCoreApplication::removeTranslator(&program);
    (void)program.load(QString::fromLatin1(kProgramPrefix) + locale.name(), folder);
    QCoreApplication::installTranslator(&program);
}

// Changes only the running program; SaveSettings is what keeps the choice for the next start.
void Application::SetLocale(const QLocale& locale)
{
    m_locale = locale;
    QLocale::setDefault(locale);
    InstallTranslators(locale);
}

// en_US first, then one locale per MainPrj_*.qm, sorted by file name. Example: "MainPrj_ro_RO.qm"
// has 16 characters; dropping the 8 of the prefix and the 3 of ".qm" leaves mid(8, 5) = "ro_RO".
QList<QLocale> Application::GetAvailableLocales()
{
    QList<QLocale> locales {EnglishUnitedStates()};
    const QString prefix = QString::fromLatin1(kProgramPrefix);
    const QStringList files
        = QDir(QString::fromLatin1(kTranslationsFolder))
              .entryList({prefix + QStringLiteral("*.qm")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files)
        locales.append(QLocale(file.mid(prefix.size(), file.size() - prefix.size() - 3)));
    return locales;
}

// Compared by name, so a locale built another way but with the same name still matches.
bool Application::IsLocaleAvailable(const QLocale& locale)
{
    const QString name = locale.name();
    for (const QLocale& available : GetAvailableLocales()) {
        if (available.name() == name)
            return true;
    }
    return false;
}

QLocale Application::GetDefaultLocale()
{
    return GetDefaultLocale(QLocale::system());
}

// An exact name match returns the system locale itself. Otherwise the first locale of the same
// language wins, else en_US. Example: de_AT with only de_DE shipped gives de_DE, and en_GB gives
// en_US, which comes first in the list.
QLocale Application::GetDefaultLocale(const QLocale& system)
{
    const QList<QLocale> locales = GetAvailableLocales();
    for (const QLocale& locale : locales) {
        if (locale.name() == system.name())
            return system;
    }
    for (const QLocale& locale : locales) {
        if (locale.language() == system.language())
            return locale;
    }
    return EnglishUnitedStates();
}

// Asks a temporary translator for that locale for the kLanguageName entry, so each name is in its
// own language. The result is empty when the file does not load or lacks the entry.
QString Application::GetLanguageName(const QLocale& locale)
{
    if (locale.name() == EnglishUnitedStates().name())
        return QStringLiteral("English");
    QTranslator translator;
    if (!translator.load(QString::fromLatin1(kProgramPrefix) + locale.name(), QString::fromLatin1(kTranslationsFolder)))
        return QString();
    return translator.translate(kLanguageNameContext, kLanguageName.source, kLanguageName.comment);
}

QStringList Application::GetAvailableLanguageNames()
{
    QStringList names;
    for (const QLocale& locale : GetAvailableLocales())
        names.append(GetLanguageName(locale));
    // Case-sensitive sorting orders by character code, not by the rules of any language.
    names.sort(Qt::CaseSensitive);
    return names;
}

bool Application::IsLanguageNameAvailable(const QString& name)
{
    return GetAvailableLanguageNames().contains(name);
}

QString Application::GetDefaultLanguageName()
{
    return GetLanguageName(GetDefaultLocale());
}

// The reverse of GetLanguageName. English answers to both of its spellings, and a name that
// matches nothing gives the default locale rather than a failure. Every call loads each
// translation file again.
QLocale Application::GetLocaleByLanguageName(const QString& name)
{
    const QString english = EnglishUnitedStates().name();
    for (const QLocale& locale : GetAvailableLocales()) {
        if (locale.name() == english) {
            if (name == QLatin1String("English") || name == QLatin1String("English (United States)"))
                return locale;
        } else if (name == GetLanguageName(locale)) {
            return locale;
        }
    }
    return GetDefaultLocale();
}

void Application::SetLanguage(const QString& name)
{
    SetLocale(GetLocaleByLanguageName(name));
}

// Without an application object the folder part is empty.
QString Application::GetSettingsFileName()
{
    Application* application = Instance();
    const QString folder
        = application ? application->GetVariable(QString::fromLatin1(kDeviceAppSettingsPath)) : QString();
    return folder + QStringLiteral("/Settings.ini");
}

// With English alone there is no choice to keep, so nothing is written and that counts as success.
bool Application::SaveSettings()
{
    if (GetAvailableLocales().size() < 2)
        return true;
    QSettings settings(GetSettingsFileName(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false;
    settings.setValue(QString::fromLatin1(kLocaleNameKey), m_locale.name());
    return SyncSettings(settings);
}

bool Application::SyncSettings(QSettings& settings)
{
    // sync reports a failure only through status, hence the check right after it.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return false;
    // The file arrives by a rename: until its folder is on the device, a pulled stick may bring back the old one.
    return util::SyncFolderOf(QFile::encodeName(settings.fileName()).toStdString()) == 0;
}

// A missing key, as on a first start, keeps the current locale and succeeds. An empty value or one
// naming no shipped translation fails and leaves the locale as it is. SetLocale runs only on a
// real change, so translators are not reloaded for nothing.
bool Application::RestoreSettings()
{
    if (GetAvailableLocales().size() < 2)
        return true;
    QSettings settings(GetSettingsFileName(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false;
    const QString key = QString::fromLatin1(kLocaleNameKey);
    if (!settings.contains(key))
        return true;
    const QString value = settings.value(key).toString();
    if (settings.status() != QSettings::NoError || value.isEmpty() || !IsLocaleAvailable(QLocale(value)))
        return false;
    if (value != m_locale.name())
        SetLocale(QLocale(value));
    return true;
}

// Tries the full name, then its language part, then en_US and en. Example: ro_RO with
// ":/Manual/Manual_" and ".pdf" checks Manual_ro_RO.pdf, Manual_ro.pdf, Manual_en_US.pdf and
// Manual_en.pdf. found gets prefix and part without the suffix, and is left untouched when nothing
// exists.
bool Application::FindLocalizedResource(const QString& prefix, const QString& suffix, const QLocale& locale,
                                        QString& found)
{
    const QString name = locale.name();
    const QString parts[] = {name, name.section(QLatin1Char('_'), 0, 0), QStringLiteral("en_US"), QStringLiteral("en")};
    for (const QString& part : parts) {
        if (QFileInfo::exists(prefix + part + suffix)) {
            found = prefix + part;
            return true;
        }
    }
    return false;
}

QString Application::MakeResourceFilesFolder()
{
    if (!m_resourceFiles.isEmpty())
        return m_resourceFiles;
    // A folder of a fixed name could be made first by another user of the computer, who would then choose what
    // the desktop is given to open: this one is made now, for this run and this user alone.
    QString base = QDir::tempPath();
    // Drops a trailing slash so the pattern has no "//", but keeps a lone "/".
    if (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QByteArray pattern = QFile::encodeName(base + QStringLiteral("/Vaultora-ResourceFiles-XXXXXX"));
    // mkdtemp fills in the XXXXXX in place and makes the folder with mode 0700. On failure the
    // member stays empty, so the next call tries again.
    if (::mkdtemp(pattern.data()))
        m_resourceFiles = QFile::decodeName(pattern);
    return m_resourceFiles;
}

namespace {

// The resource's bytes as a file of the user's own (a resource itself reads as read-only for everyone), which
// replaces an earlier copy only once it is whole.
bool WriteResourceCopy(const QString& resource, const QString& destination)
{
    QFile source(resource);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    util::ReplaceBesideWriter writer(QFile::encodeName(destination).toStdString(),
                                     util::ReplaceBesideWriter::TemporaryName::Suffix(".part"),
                                     util::ReplaceBesideWriter::Placement::BesideOnlyToReplace);
    // 0600: only the user can read or change the copy.
    if (writer.Create(0600) != 0)
        return false;
    constexpr qint64 kChunk = 1 << 16;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kChunk);
        std::uint32_t written = 0;
        // An empty read before the end is taken as a read error, which also keeps the loop from
        // spinning.
        if (chunk.isEmpty()
            || !util::WriteToFile(writer.Descriptor(), chunk.constData(), static_cast<std::uint32_t>(chunk.size()),
                                  &written))
            return false;
    }
    return writer.Commit() == 0;
}

// Queued, so done never runs inside the caller's own call, just as when DesktopOpener reports
// later.
void ReportLater(QObject* context, const std::function<void(DesktopOpener::Outcome)>& done,
                 DesktopOpener::Outcome outcome)
{
    QMetaObject::invokeMethod(
        context, [done, outcome] { done(outcome); }, Qt::QueuedConnection);
}

} // namespace

void Application::OpenLocalizedResource(const QString& prefix, const QString& suffix, const QLocale& locale,
                                        QObject* context, std::function<void(DesktopOpener::Outcome)> done)
{
    // Without a context or a callback, nothing is done and nothing is reported.
    if (!context || !done)
        return;
    QString found;
    // The folder is made only when the document exists, so an empty folder stands for either
    // failure.
    const QString folder = FindLocalizedResource(prefix, suffix, locale, found) ? MakeResourceFilesFolder() : QString();
    // Example: "/tmp/Vaultora-ResourceFiles-ab12Cd/Manual_ro.pdf"; unused when folder is empty.
    const QString destination = folder + QLatin1Char('/') + QFileInfo(found).fileName() + suffix;
    // Only the copy just written is handed over, never whatever else has that name.
    if (folder.isEmpty() || !WriteResourceCopy(found + suffix, destination)) {
        ReportLater(context, done, DesktopOpener::Outcome::Failed);
        return;
    }
    DesktopOpener::Open(QUrl::fromLocalFile(destination), context, std::move(done));
}

void Application::OpenUserManual(QObject* context, std::function<void(DesktopOpener::Outcome)> done)
{
    OpenLocalizedResource(QStringLiteral(":/Manual/Manual_"), QStringLiteral(".pdf"), m_locale, context,
                          std::move(done));
}

void Application::ShowUserManual(QWidget* parent)
{
    // parent is also the context, so the box is shown on parent's thread.
    OpenUserManual(parent, [parent](DesktopOpener::Outcome outcome) {
        if (outcome == DesktopOpener::Outcome::Opened)
            return;
        // What failed first, then why: the reason alone does not say that the manual was what was asked for.
        MessageBox::ShowCritical(
            parent, Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")),
            DesktopOpener::FailureText(outcome, Translate(QT_TRANSLATE_NOOP("MainPrj", "Failed to open user manual"))),
            QMessageBox::Ok, QMessageBox::NoButton);
    });
}

void Application::OpenEula(QObject* context, std::function<void(DesktopOpener::Outcome)> done)
{
    OpenLocalizedResource(QStringLiteral(":/Eula/Eula_"), QStringLiteral(".html"), m_locale, context, std::move(done));
}

// Reads the resource directly; no copy is made for the text.
bool Application::GetEulaText(QString& html)
{
    QString found;
    if (!FindLocalizedResource(QStringLiteral(":/Eula/Eula_"), QStringLiteral(".html"), m_locale, found))
        return false;
    return util::ReadTextFile(found + QStringLiteral(".html"), &html);
}

} // namespace vora::vaultora
