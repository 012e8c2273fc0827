#pragma once

#include "app/ProgressDialog.h"

#include <QList>
#include <QObject>
#include <QStringList>

namespace vora::test {

// What the two bars of the dialog were told, file by file; recorded on the worker as it reports.
struct Bars
{
    int begun = -1;
    int completed = 0;
    QList<int> fileBegun; // steps given to each file's bar
    QList<int> fileDone; // steps that file's bar was advanced by
    int overshoots = 0; // reports that took a file's bar past its end

    void Connect(vaultora::ProgressDialog& dialog)
    {
        QObject::connect(
            &dialog, &vaultora::ProgressDialog::JobIoBegin_SI, &dialog, [this](int steps) { begun = steps; },
            Qt::DirectConnection);
        QObject::connect(
            &dialog, &vaultora::ProgressDialog::JobIoCompletedSteps_SI, &dialog,
            [this](int steps) { completed += steps; }, Qt::DirectConnection);
        QObject::connect(
            &dialog, &vaultora::ProgressDialog::JobIoBeginPartial_SI, &dialog,
            [this](int steps) {
                fileBegun << steps;
                fileDone << 0;
            },
            Qt::DirectConnection);
        QObject::connect(
            &dialog, &vaultora::ProgressDialog::JobIoCompletedStepsPartial_SI, &dialog,
            [this](int steps) {
                if (fileDone.isEmpty())
                    return;
                fileDone.last() += steps;
                if (fileDone.last() > fileBegun.last())
                    ++overshoots;
            },
            Qt::DirectConnection);
    }
};

// Notes in log, on the worker as it reports, each file's end ("file done") and the start of the job's flush
// ("device" or "disk", as the dialog says it).
inline void LogFileEndsAndFlush(vaultora::ProgressDialog& dialog, QStringList& log)
{
    QObject::connect(
        &dialog, &vaultora::ProgressDialog::JobIoEndPartial_SI, &dialog, [&log] { log << QStringLiteral("file done"); },
        Qt::DirectConnection);
    QObject::connect(
        &dialog, &vaultora::ProgressDialog::JobIoFlushBegin_SI, &dialog,
        [&log](bool device) { log << (device ? QStringLiteral("device") : QStringLiteral("disk")); },
        Qt::DirectConnection);
}

} // namespace vora::test
