#pragma once

#include "SimulatedDevice.h"

#include "app/Application.h"

#include <QTest>

#include <cstdio>
#include <vector>

// The dialogs reach the application object, so each test program runs its cases inside a real Application on a
// simulated device. The device outlives the application.
inline SimulatedDevice* g_device = nullptr;

template<typename TestObject> int RunDialogTest(int argc, char** argv)
{
    SimulatedDevice device;
    if (!device.IsValid()) {
        std::fprintf(stderr, "cannot build the simulated device\n");
        return 1;
    }
    g_device = &device;
    QByteArray launch = device.LaunchArgument().toLocal8Bit();
    std::vector<char*> args {argv[0], launch.data(), nullptr};
    int appArgc = 2;
    int result = 1;
    {
        vora::vaultora::Application app(appArgc, args.data());
        // The expected texts are the English sources.
        app.SetLocale(QLocale(QStringLiteral("en_US")));
        TestObject test;
        result = QTest::qExec(&test, argc, argv);
    }
    g_device = nullptr;
    return result;
}

#define VORA_DIALOG_TEST_MAIN(TestObject)                                                                              \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        return RunDialogTest<TestObject>(argc, argv);                                                                  \
    }
