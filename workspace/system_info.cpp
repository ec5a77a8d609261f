/*
 * Reads registry values as text and starts a system-information program, trying a registered path,
 * then a registered folder, then known commands on PATH. Everything goes through SystemTools, so
 * tests can drive each branch. DesktopSystemTools has a NoRegistry, so on this machine only the
 * PATH search can succeed.
 */
#include "workspace/system_info.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace linoveta {

bool GetKeyValue(const RegistryReader &registry, std::uint32_t keyRoot, const QString &keyName,
                 const QString &subKeyRef, QString &keyVal)
{
    const auto value = registry.query(keyRoot, keyName, subKeyRef);
    if (!value) {
        keyVal.clear();
        return false;
    }
    // Values are cut to 1024 bytes and one trailing NUL is dropped, so "abc\0" reads as "abc".
    QByteArray data = value->data.left(1024);
    if (!data.isEmpty() && data.back() == '\0')
        data.chop(1);
    if (value->type == RegistryReader::String) {
        keyVal = QString::fromLocal8Bit(data);
    } else if (value->type == RegistryReader::Number) {
        // Little-endian bytes; each byte keeps both hex digits so 0x0102 does not read as 0x12.
        std::uint32_t number = 0;
        // At most four bytes are read, from the last one down; bytes 02 01 give 0x0102, which is
        // 258.
        for (int i = std::min<int>(static_cast<int>(data.size()), 4) - 1; i >= 0; --i)
            number = (number << 8) | static_cast<unsigned char>(data[i]);
        keyVal = QString::number(number);
    }
    return true;
}

const QStringList &KnownSystemInfoCommands()
{
    static const QStringList commands{
        QStringLiteral("kinfocenter"),
        QStringLiteral("hardinfo2"),
        QStringLiteral("hardinfo"),
        QStringLiteral("gnome-system-monitor"),
    };
    return commands;
}

bool DesktopSystemTools::fileExists(const QString &path) const { return QFileInfo(path).isFile(); }

QString DesktopSystemTools::findOnPath(const QString &command) const
{
    return QStandardPaths::findExecutable(command);
}

bool DesktopSystemTools::start(const QString &program)
{
    return QProcess::startDetached(program, {});
}

bool StartSysInfo(SystemTools &tools)
{
    const QString toolsKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
    const QString location = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
    QString value;
    if (GetKeyValue(tools.registry(), HKEY_LOCAL_MACHINE_ROOT, toolsKey, QStringLiteral("PATH"),
                    value)) {
        // A registered full path is started as it is.
        return tools.start(value);
    }
    if (GetKeyValue(tools.registry(), HKEY_LOCAL_MACHINE_ROOT, location, QStringLiteral("MSINFO"),
                    value)) {
        const QString path = value + QStringLiteral("\\MSINFO32.EXE");
        // Once the folder value is found, a missing file gives false without trying the PATH
        // commands.
        return tools.fileExists(path) && tools.start(path);
    }
    for (const QString &command : KnownSystemInfoCommands()) {
        const QString found = tools.findOnPath(command);
        if (!found.isEmpty())
            return tools.start(found);
    }
    return false;
}

} // namespace linoveta
