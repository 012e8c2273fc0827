#pragma once

#include "app/ProgressDialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QWidget>

// The names the windows give their progress dialogs, in order, while the object lives. A timed job's worker
// never names its dialog, so only the window that runs the job does; a dialog left unnamed shows the default
// title its modal loop gives it, which lands here too. The empty title of the form and of a job's end is none.
class ProgressTitles : public QObject
{
public:
    ProgressTitles() { QCoreApplication::instance()->installEventFilter(this); }
    ~ProgressTitles() override { QCoreApplication::instance()->removeEventFilter(this); }

    QStringList titles;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowTitleChange) {
            auto* dialog = qobject_cast<vora::vaultora::ProgressDialog*>(watched);
            if (dialog && !dialog->windowTitle().isEmpty())
                titles.append(dialog->windowTitle());
        }
        return false;
    }
};
