/*
 * Counts what progress dialogs report while a test runs. The constructor installs the recorder as
 * an event filter on the whole application, so it meets each ProgressDialog when the dialog's
 * window title changes, and from then on four of that dialog's signals reach lambdas through
 * direct connections. Those lambdas run on whichever thread emits and take m_mutex, as the three
 * getters do, so the test can read the counts from its own thread. The recorder must exist before
 * a dialog gets its title, or that dialog is never watched.
 */
#pragma once

#include "app/ProgressDialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <utility>

// What the workers tell the progress dialogs, recorded on the worker as it reports: the steps of the total bar,
// and the byte line that each file's end leaves.
class ProgressRecorder : public QObject
{
public:
    ProgressRecorder() { QCoreApplication::instance()->installEventFilter(this); }
    ~ProgressRecorder() override { QCoreApplication::instance()->removeEventFilter(this); }

    int Begun() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_begun;
    }
    int Completed() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_completed;
    }
    QStringList EndTexts() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_endTexts;
    }

protected:
    // A dialog is named by its worker before the job begins, while the worker waits for the window.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<vora::vaultora::ProgressDialog*>(watched);
        // Each dialog is connected only once: a later title change of a watched dialog returns
        // here, where a second set of connections would count every step twice.
        if (event->type() != QEvent::WindowTitleChange || !dialog || m_watched.contains(dialog))
            return false;
        m_watched.append(dialog);
        using vora::vaultora::ProgressDialog;
        connect(
            dialog, &ProgressDialog::JobIoBegin_SI, dialog,
            [this](int steps) {
                const QMutexLocker lock(&m_mutex);
                m_begun = steps;
                m_completed = 0;
            },
            Qt::DirectConnection);
        connect(
            dialog, &ProgressDialog::JobIoCompletedSteps_SI, dialog,
            [this](int steps) {
                const QMutexLocker lock(&m_mutex);
                m_completed += steps;
            },
            Qt::DirectConnection);
        connect(
            dialog, &ProgressDialog::JobIoEndPartial_SI, dialog,
            [this] {
                const QMutexLocker lock(&m_mutex);
                m_fileEnded = true;
            },
            Qt::DirectConnection);
        connect(
            dialog, &ProgressDialog::SetMessageText3_SI, dialog,
            [this](const QString& text) {
                const QMutexLocker lock(&m_mutex);
                // exchange reads the flag and clears it in one step, so only the first third-line
                // text after a file's end is kept, and later texts of that line are not.
                if (std::exchange(m_fileEnded, false))
                    m_endTexts.append(text);
            },
            Qt::DirectConnection);
        return false;
    }

private:
    mutable QMutex m_mutex;
    QList<QPointer<QObject>> m_watched;
    // Stays -1 while no watched dialog has emitted JobIoBegin_SI; each begin replaces it with that
    // job's step total and zeroes the completed count.
    int m_begun = -1;
    int m_completed = 0;
    bool m_fileEnded = false;
    QStringList m_endTexts;
};
