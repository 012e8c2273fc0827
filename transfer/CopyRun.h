#pragma once

#include "app/ProgressDialog.h"
#include "app/ProgressRun.h"
#include "transfer/CopyThread.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace vora::vaultora {

// How a copy thread's job ended. Its changes to the store have been handed on (EndStoreJob) by then.
struct CopyOutcome
{
    ProgressRunResult run;
    // The sources that reached the folder completely.
    QList<QUrl> transferred;
    // The job failed only because items were left out (each named by the job).
    bool failedOnlyByLeftOut = false;
    // A move whose sources did not all go, although they arrived whole.
    bool sourcesStayed = false;
    StoreJobEffects effects;

    // Neither cancelled nor failed, and a move deleted what it moved.
    bool Succeeded() const { return run.Succeeded() && !sourcesStayed; }
};

// Runs the thread, made for dialog, while the dialog's loop runs; then hands on what the job changed in the store,
// once, and says how the job ended.
CopyOutcome RunUnderDialog(ProgressDialog& dialog, CopyThread& thread);

// The one way a copy thread runs: under a progress dialog over parent with its file bar and a Cancel button. prepare,
// when given, sets the thread up before it starts; collect reads what else the caller needs once it has ended.
template<typename Thread>
CopyOutcome RunCopy(QWidget* parent, const QList<QUrl>& sources, const QString& folder, bool move,
                    const std::function<void(Thread&)>& prepare = {},
                    const std::function<void(const Thread&)>& collect = {})
{
    ProgressDialog dialog(parent);
    dialog.SetPartialBarVisible(true);
    dialog.SetCancelEnabled(true);
    Thread thread(&dialog, sources, folder);
    thread.SetMove(move);
    if (prepare)
        prepare(thread);
    CopyOutcome outcome = RunUnderDialog(dialog, thread);
    if (collect)
        collect(thread);
    return outcome;
}

} // namespace vora::vaultora
