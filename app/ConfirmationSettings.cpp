/*
 * Saves and restores the delete, copy and move confirmation flags in a QSettings the caller has
 * opened. A save ends with Application::SyncSettings, so it reports success only once the file and
 * its folder have reached the device.
 */
#include "app/ConfirmationSettings.h"

#include "app/Application.h"

#include <QSettings>
#include <QString>

namespace vora::vaultora {

namespace {

// A missing key keeps the flag's current value and succeeds; a read error also keeps it but fails.
bool RestoreFlag(QSettings& settings, const char* key, bool& flag)
{
    const QString name = QString::fromLatin1(key);
    if (!settings.contains(name))
        return true;
    const bool value = settings.value(name).toBool();
    if (settings.status() != QSettings::NoError)
        return false;
    flag = value;
    return true;
}

} // namespace

ConfirmationSettings::~ConfirmationSettings() = default;

bool ConfirmationSettings::SaveConfirmationSettings(QSettings& settings) const
{
    settings.setValue(QString::fromLatin1(kConfirmDeleteKey), m_confirmDelete);
    settings.setValue(QString::fromLatin1(kConfirmCopyKey), m_confirmCopy);
    settings.setValue(QString::fromLatin1(kConfirmMoveKey), m_confirmMove);
    return Application::SyncSettings(settings);
}

bool ConfirmationSettings::RestoreConfirmationSettings(QSettings& settings)
{
    // && stops at the first failure, so the flags after it keep their values.
    return RestoreFlag(settings, kConfirmDeleteKey, m_confirmDelete)
        && RestoreFlag(settings, kConfirmCopyKey, m_confirmCopy)
        && RestoreFlag(settings, kConfirmMoveKey, m_confirmMove);
}

} // namespace vora::vaultora
