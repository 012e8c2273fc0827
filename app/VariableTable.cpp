/*
 * Keeps the launch variables as raw texts plus a set of names marked literal, and expands
 * references on every read. Expand resolves %NAME% pass by pass over runs of text, carries literal
 * values through untouched, records whether every name it met was defined, and stops at the pass
 * or length bound; Get and IsComplete wrap it. BuildVariableTable fills a table from a
 * LaunchContext: launch path and mount point from "-l=" or the program's folder, flags from the
 * command line, then derived paths stored as references to those.
 */
#include "app/VariableTable.h"

#include "util/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace vora::vaultora {

namespace {

// Bounds that keep a ring of references (A=%B%, B=%A% or A=x%A%) from expanding for ever: a chain of
// references without a ring is never deeper than the number of names, and no real path is this long.
constexpr qsizetype kMaxExpandedLength = 1 << 20;

QString UndefinedPlaceholder(const QString& name)
{
    return QStringLiteral("<undefined ") + name + QLatin1Char('>');
}

// A piece of text and whether it is taken as it stands (literal) or may still hold references.
struct Run
{
    QString text;
    bool literal;
};

// Neighbouring expandable texts join into one run, so that a reference may be completed by the text around it.
void Append(std::vector<Run>& runs, const QString& text, bool literal)
{
    if (text.isEmpty())
        return;
    if (!runs.empty() && runs.back().literal == literal)
        runs.back().text += text;
    else
        runs.push_back({text, literal});
}

bool HasReference(const std::vector<Run>& runs)
{
    return std::any_of(runs.begin(), runs.end(),
                       [](const Run& run) { return !run.literal && run.text.contains(QLatin1Char('%')); });
}

qsizetype Length(const std::vector<Run>& runs)
{
    qsizetype length = 0;
    for (const Run& run : runs)
        length += run.text.size();
    return length;
}

} // namespace

// std::atomic cannot be copied, so the flag is read and stored explicitly.
VariableTable::VariableTable(const VariableTable& other)
    : m_variables(other.m_variables)
    , m_literals(other.m_literals)
    , m_complete(other.m_complete.load())
{
}

VariableTable& VariableTable::operator=(const VariableTable& other)
{
    m_variables = other.m_variables;
    m_literals = other.m_literals;
    m_complete = other.m_complete.load();
    return *this;
}

std::wstring VariableTable::Expand(const wchar_t* name, bool* complete) const
{
    const QString key = name ? QString::fromWCharArray(name) : QString();
    bool allDefined = true;
    QString result;

    const auto found = m_variables.constFind(key);
    if (found == m_variables.constEnd()) {
        allDefined = false;
        result = UndefinedPlaceholder(key);
    } else if (m_literals.contains(key)) {
        result = found.value();
    } else {
        // The text being expanded, in runs: literal runs are copied as they are and never searched for "%", so a
        // reference never reaches into a literal value nor spans one.
        std::vector<Run> runs {{found.value(), false}};
        // Each pass replaces every reference in the current text once, so a chain through n names
        // needs n passes plus one to see that nothing is left.
        const qsizetype maxPasses = m_variables.size() + 1;
        for (qsizetype pass = 0; pass < maxPasses; ++pass) {
            std::vector<Run> next;
            bool replaced = false;
            for (const Run& run : runs) {
                if (run.literal) {
                    Append(next, run.text, true);
                    continue;
                }
                QString rest = run.text;
                for (;;) {
                    const qsizetype first = rest.indexOf(QLatin1Char('%'));
                    // References are read pairwise from the left: "%A%%B%" names A and then B,
                    // "%%" names the empty string, and a single leftover '%' is kept as text.
                    const qsizetype second = first < 0 ? -1 : rest.indexOf(QLatin1Char('%'), first + 1);
                    if (second < 0) {
                        Append(next, rest, false);
                        break;
                    }
                    Append(next, rest.left(first), false);
                    const QString referenced = rest.mid(first + 1, second - first - 1);
                    const auto ref = m_variables.constFind(referenced);
                    if (ref != m_variables.constEnd()) {
                        // A literal value becomes a literal run, so its '%' signs are never read
                        // later. With A = "%B%/x", B = "%C%" and C literal "50%": pass one gives
                        // "%C%/x", pass two the literal "50%" then "/x", and the loop stops with
                        // "50%/x".
                        Append(next, ref.value(), m_literals.contains(referenced));
                    } else {
                        // An undefined name leaves its placeholder in the text and makes the
                        // result incomplete.
                        allDefined = false;
                        Append(next, UndefinedPlaceholder(referenced), false);
                    }
                    replaced = true;
                    rest = rest.mid(second + 1);
                }
            }
            runs = std::move(next);
            // Done when nothing is left to expand; a lone "%" (a folder name with a percent sign) stays as it is.
            if (!replaced || !HasReference(runs) || Length(runs) > kMaxExpandedLength)
                break;
        }
        for (const Run& run : runs)
            result += run.text;
    }

    // Relaxed store: the flag holds only the outcome of whichever expansion stored last, on any
    // thread; a caller that needs this call's own outcome passes complete.
    m_complete.store(allDefined, std::memory_order_relaxed);
    if (complete)
        *complete = allDefined;
    return result.toStdWString();
}

QString VariableTable::Get(const QString& name) const
{
    const std::wstring wideName = name.toStdWString();
    return QString::fromStdWString(Expand(wideName.c_str()));
}

bool VariableTable::IsComplete(const QString& name) const
{
    const std::wstring wideName = name.toStdWString();
    bool complete = false;
    Expand(wideName.c_str(), &complete);
    return complete;
}

void VariableTable::Set(const QString& name, const QString& value)
{
    m_variables.insert(name, value);
    // Dropping the literal mark means a name once stored literal is expanded again after Set.
    m_literals.remove(name);
}

void VariableTable::SetLiteral(const QString& name, const QString& value)
{
    m_variables.insert(name, value);
    m_literals.insert(name);
}

QString ProgramFilePath(const QString& executable, const QStringList& arguments)
{
    const QString name = QFileInfo(executable).fileName();
    // The loader is recognised by file name only, e.g. "ld-linux-x86-64.so.2"; the first argument
    // is then made absolute against the current folder.
    const bool loader = name.startsWith(QLatin1String("ld-linux")) || name.startsWith(QLatin1String("ld.so"));
    // An ordinary executable, or a loader run without a program argument, is returned unchanged.
    if (!loader || arguments.isEmpty() || arguments.first().isEmpty())
        return executable;
    return QFileInfo(arguments.first()).absoluteFilePath();
}

QString ProgramFilePath()
{
    return ProgramFilePath(QCoreApplication::applicationFilePath(), QCoreApplication::arguments());
}

LaunchContext LaunchContext::FromApplication()
{
    LaunchContext context;
    context.arguments = QCoreApplication::arguments();
    context.applicationFilePath = ProgramFilePath();
    context.applicationDirPath = QFileInfo(context.applicationFilePath).absolutePath();
    context.tempPath = QDir::tempPath();
    context.volumeRoot = [](const QString& path) { return vora::util::GetVolumeRoot(path); };
    return context;
}

void BuildVariableTable(VariableTable& table)
{
    BuildVariableTable(table, LaunchContext::FromApplication());
}

void BuildVariableTable(VariableTable& table, const LaunchContext& context)
{
    // Without a volumeRoot function the mount point is stored empty.
    const auto volumeRoot
        = [&context](const QString& path) { return context.volumeRoot ? context.volumeRoot(path) : QString(); };
    const auto cutTrailingSlash = [](QString& path) {
        // A lone "/" keeps its slash, so a program run from the root folder still has a path.
        if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
    };

    bool trustedDeviceCheck = false;
    bool trustedDeviceRun = false;
    for (const QString& argument : context.arguments) {
        // A later "-l=" overwrites an earlier one; one quote at each end is removed, so
        // -l="/media/stick/" gives /media/stick.
        if (argument.startsWith(QLatin1String("-l="))) {
            QString path = argument.mid(3);
            if (path.startsWith(QLatin1Char('"')))
                path.remove(0, 1);
            if (path.endsWith(QLatin1Char('"')))
                path.chop(1);
            cutTrailingSlash(path);
            table.SetLiteral(kDeviceLaunchPath, path);
            table.SetLiteral(kDeviceMountPoint, volumeRoot(path));
        } else if (argument.startsWith(QLatin1String("-td"))) {
            trustedDeviceCheck = true;
        } else if (argument.startsWith(QLatin1String("-gtd"))) {
            trustedDeviceRun = true;
        }
    }
    table.Set(kTrustedDeviceCheck, trustedDeviceCheck ? QStringLiteral("true") : QStringLiteral("false"));
    table.Set(kTrustedDeviceRun, trustedDeviceRun ? QStringLiteral("true") : QStringLiteral("false"));

    const QString moduleName = QFileInfo(context.applicationFilePath).fileName();
    table.SetLiteral(kModuleName, moduleName);

    // Also empty when "-l=" came with nothing after it; then the program's folder is used.
    if (table.GetRaw(kDeviceLaunchPath).isEmpty()) {
        // Started without "-l=": the folder that holds the program (its bundle, where there is one).
        QString path = context.applicationDirPath;
        // A folder "/Volumes/Stick/Vaultora.app/Contents/MacOS" with module "Vaultora" gives
        // "/Volumes/Stick"; without "/Vaultora.app" in it the folder is kept.
        const qsizetype bundle = path.indexOf(QLatin1Char('/') + moduleName + QLatin1String(".app"));
        if (bundle >= 0)
            path.truncate(bundle);
        cutTrailingSlash(path);
        table.SetLiteral(kDeviceLaunchPath, path);
        table.SetLiteral(kDeviceMountPoint, volumeRoot(path));
    }

    // A copy, not a reference: the device root as it was when the table was built.
    table.SetLiteral(kDeviceDocumentLetter, table.Get(kDeviceMountPoint));
    // These refer to the copied letter, not to the mount point, so changing the mount point later
    // leaves them as built.
    table.Set(kDeviceDocumentPath, QStringLiteral("%VORA_EVAR_DEVICE_DOCUMENT_LETTER%/.Encrypted Data"));
    table.Set(kDeviceAppSettingsPath, QStringLiteral("%VORA_EVAR_DEVICE_DOCUMENT_LETTER%/.Vaultora Settings"));
    table.Set(kSecParamFile, QStringLiteral("%VORA_EVAR_DEVICE_DOCUMENT_PATH%/secparams.enc"));

    // A separator is added only when missing: "/tmp" gives "/tmp/Vaultora", "/" gives "/Vaultora".
    QString productPath = context.tempPath;
    if (!productPath.endsWith(QLatin1Char('/')))
        productPath += QLatin1Char('/');
    productPath += QLatin1String("Vaultora");
    // Literal because the host's temporary folder may hold '%'; the Temp path below then expands
    // to, e.g., "/tmp/Vaultora/Temp".
    table.SetLiteral(kHostProductPath, productPath);
    table.Set(kHostTempPath, QStringLiteral("%VORA_EVAR_HOST_PRODUCT_PATH%/Temp"));
}

} // namespace vora::vaultora
