#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <string>

namespace vora::vaultora {

// Names of the launch variables.
inline constexpr const char kDeviceLaunchPath[] = "VORA_EVAR_DEVICE_LAUNCH_PATH";
inline constexpr const char kDeviceMountPoint[] = "VORA_EVAR_DEVICE_MOUNT_POINT";
inline constexpr const char kTrustedDeviceCheck[] = "VORA_EVAR_TRUSTED_DEVICE_CHECK";
inline constexpr const char kTrustedDeviceRun[] = "VORA_EVAR_TRUSTED_DEVICE_RUN";
inline constexpr const char kModuleName[] = "VORA_EVAR_MODULE_NAME";
inline constexpr const char kDeviceDocumentLetter[] = "VORA_EVAR_DEVICE_DOCUMENT_LETTER";
inline constexpr const char kDeviceDocumentPath[] = "VORA_EVAR_DEVICE_DOCUMENT_PATH";
inline constexpr const char kDeviceAppSettingsPath[] = "VORA_EVAR_DEVICE_APP_SETTINGS_PATH";
inline constexpr const char kSecParamFile[] = "VORA_EVAR_SEC_PARAM_FILE";
inline constexpr const char kHostProductPath[] = "VORA_EVAR_HOST_PRODUCT_PATH";
inline constexpr const char kHostTempPath[] = "VORA_EVAR_HOST_TEMP_PATH";

// The launch variables: raw values that may refer to other variables as %NAME%, expanded on every read.
// Reads may come from any thread once the table is built; only the table's owner changes it.
// The program's own file. Started through the dynamic loader (a stick without execute bits runs
// "ld-linux-x86-64.so.2 <program>"), the executable is the loader, and the program is the first argument.
QString ProgramFilePath(const QString& executable, const QStringList& arguments);
QString ProgramFilePath();

class VariableTable
{
public:
    VariableTable() = default;
    VariableTable(const VariableTable& other);
    VariableTable& operator=(const VariableTable& other);

    // The value of name with every reference expanded; sets the completeness flag (and *complete when given).
    std::wstring Expand(const wchar_t* name, bool* complete = nullptr) const;
    QString Get(const QString& name) const;
    // Whether expanding name meets only defined names.
    bool IsComplete(const QString& name) const;

    // Stores a raw value, inserting the name or replacing its value.
    void Set(const QString& name, const QString& value);
    // Stores a value that is never expanded, not even where another value refers to it: a path taken from the
    // system may hold '%' signs (a volume labelled "50% off" or "A%B%C").
    void SetLiteral(const QString& name, const QString& value);
    bool IsLiteral(const QString& name) const { return m_literals.contains(name); }
    bool Contains(const QString& name) const { return m_variables.contains(name); }
    QString GetRaw(const QString& name) const { return m_variables.value(name); }
    const QMap<QString, QString>& Variables() const { return m_variables; }

    // The flag written by the last expansion.
    bool LastExpansionComplete() const { return m_complete.load(std::memory_order_relaxed); }

private:
    QMap<QString, QString> m_variables;
    QSet<QString> m_literals;
    mutable std::atomic<bool> m_complete {true};
};

// What the table is built from: the process's command line and location.
struct LaunchContext
{
    QStringList arguments; // program path first
    QString applicationFilePath; // the executable
    QString applicationDirPath; // its folder
    QString tempPath; // the host's temporary folder
    std::function<QString(const QString&)> volumeRoot; // mount point under which a path lies

    // The running application's values (needs a QCoreApplication).
    static LaunchContext FromApplication();
};

void BuildVariableTable(VariableTable& table);
void BuildVariableTable(VariableTable& table, const LaunchContext& context);

} // namespace vora::vaultora
