#pragma once

#include "app/Application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <exception>

#include <sys/stat.h>
#include <sys/sysmacros.h>

// A simulated USB stick: a folder as its mount point, a mount table naming it and a sysfs tree in which the
// folder's block device has a USB ancestor. Publish() points the device layer at it through the environment;
// it must run before the Application is made.
class TestDevice
{
public:
    TestDevice() { m_valid = m_dir.isValid() && Build(); }

    bool IsValid() const { return m_valid; }
    QString Base() const { return m_dir.path(); }
    QString Root() const { return m_dir.path() + QStringLiteral("/stick"); }
    QString MountTable() const { return m_dir.path() + QStringLiteral("/mounts"); }
    QString SysfsRoot() const { return m_dir.path() + QStringLiteral("/sys"); }
    QByteArray DeviceLine() const { return "vaultora-sim " + QFile::encodeName(Root()) + " ext4 rw 0 0\n"; }

    void Publish() const
    {
        qputenv("VORA_MOUNT_TABLE", QFile::encodeName(MountTable()));
        qputenv("VORA_SYSFS_ROOT", QFile::encodeName(SysfsRoot()));
    }

    // Writes the table anew (replacing the file), with or without the stick.
    bool WriteTable(bool withStick) const
    {
        QFile file(MountTable() + QStringLiteral(".new"));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("rootfs / rootfs rw 0 0\n");
        if (withStick)
            file.write(DeviceLine());
        file.close();
        QFile::remove(MountTable());
        return QFile::rename(file.fileName(), MountTable());
    }

private:
    static bool WriteText(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

    bool Build()
    {
        if (!QDir().mkpath(Root()))
            return false;
        struct stat st
        {
        };
        if (::stat(QFile::encodeName(Root()).constData(), &st) != 0)
            return false;
        const QString usb = SysfsRoot() + QStringLiteral("/devices/pci0000:00/usb1/1-1");
        const QString block = usb + QStringLiteral("/1-1:1.0/host7/block/sdx/sdx1");
        if (!QDir().mkpath(block) || !QDir().mkpath(SysfsRoot() + QStringLiteral("/dev/block")))
            return false;
        const bool props = WriteText(usb + QStringLiteral("/idVendor"), "abcd\n")
            && WriteText(usb + QStringLiteral("/idProduct"), "1234\n")
            && WriteText(usb + QStringLiteral("/serial"), "TEST0001\n")
            && WriteText(usb + QStringLiteral("/manufacturer"), "Vaultora\n")
            && WriteText(usb + QStringLiteral("/product"), "Vaultora Test Stick\n");
        const QString link
            = QStringLiteral("%1/dev/block/%2:%3").arg(SysfsRoot()).arg(major(st.st_dev)).arg(minor(st.st_dev));
        return props && QFile::link(block, link) && WriteTable(true);
    }

    QTemporaryDir m_dir;
    bool m_valid = false;
};

// Answers every message box that opens with its default button and records title and text.
class BoxCatcher : public QObject
{
public:
    struct Box
    {
        QString title;
        QString text;
    };

    BoxCatcher()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                m_boxes.append({box->windowTitle(), box->text()});
                box->done(QMessageBox::Ok);
            }
        });
        m_timer.start();
    }

    QList<Box> Take()
    {
        QList<Box> boxes;
        boxes.swap(m_boxes);
        return boxes;
    }

private:
    QTimer m_timer;
    QList<Box> m_boxes;
};

// Runs TestObject's cases inside a real Application launched from a simulated stick, whose host folders go below
// the device's base folder. prepare(device) runs once the device is published, before the Application is made;
// start(application) runs after, and a false from it ends the run as failed.
template<typename TestObject, typename Prepare, typename Start>
int RunOnSimulatedStick(int argc, char** argv, Prepare prepare, Start start)
{
    TestDevice device;
    if (!device.IsValid()) {
        std::fprintf(stderr, "cannot build the simulated device\n");
        return 1;
    }
    device.Publish();
    const QString temp = device.Base() + QStringLiteral("/tmp");
    QDir().mkpath(temp);
    qputenv("TMPDIR", QFile::encodeName(temp));
    prepare(device);

    QByteArray program(argv[0]);
    QByteArray launch = "-l=" + QFile::encodeName(device.Root());
    char* appArgv[] = {program.data(), launch.data(), nullptr};
    int appArgc = 2;
    try {
        vora::vaultora::Application application(appArgc, appArgv);
        if (!start(application))
            return 1;
        TestObject test;
        return QTest::qExec(&test, argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the application could not be made: %s\n", e.what());
        return 1;
    }
}

template<typename TestObject, typename Prepare> int RunOnSimulatedStick(int argc, char** argv, Prepare prepare)
{
    return RunOnSimulatedStick<TestObject>(argc, argv, prepare, [](vora::vaultora::Application&) { return true; });
}
