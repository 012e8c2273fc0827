#pragma once

#include "filecopier/QtFileCopier.h"
#include "util/Question.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class Ui_QtCopyDialog;
class QLabel;

namespace vora::vaultora {

// The window of one file copier: the file being transferred with its byte progress and a Cancel, and the
// copier's questions (an existing target: overwrite, skip, overwrite all, skip all, cancel; a failed step: retry,
// skip, cancel). Not modal: the program goes on while the copier works.
//
// The window appears when a run has lasted minimumDuration milliseconds (or at once for a question) and, with
// autoClose, goes away when the run ends; without it, it stays with a Close button. Closing it during a run
// cancels the run.
class QtCopyDialog : public QDialog
{
    Q_OBJECT

public:
    explicit QtCopyDialog(QtFileCopier* copier, QWidget* parent = nullptr);
    ~QtCopyDialog() override;

    QtFileCopier* fileCopier() const;

    bool autoClose() const { return m_autoClose; }
    void setAutoClose(bool on) { m_autoClose = on; }
    int minimumDuration() const { return m_minimumDuration; }
    void setMinimumDuration(int milliseconds) { m_minimumDuration = milliseconds; }

public slots:
    void reject() override;

private:
    void OnStarted(int request);
    void OnProgress(const QString& source, const QString& target, qint64 done, qint64 total);
    void OnDone(bool error);
    void OnOverwriteQuestion(const QString& source, const QString& target);
    void OnErrorQuestion(const QString& path, const QString& message);
    void OnCancelClicked();
    void ShowNow();
    // Cancels the run, if one is on: false when there is none.
    bool CancelRun();
    struct Question;
    // Shows the window, asks question with a Cancel (also Escape) added and gives the copier the answer.
    void Ask(Question question);
    void SetElided(QLabel* label, const QString& text);

    std::unique_ptr<Ui_QtCopyDialog> m_ui;
    QPointer<QtFileCopier> m_copier;
    QTimer m_showTimer;
    bool m_autoClose = true;
    int m_minimumDuration = 1000;
    bool m_inRun = false;
    bool m_move = false;
};

} // namespace vora::vaultora
