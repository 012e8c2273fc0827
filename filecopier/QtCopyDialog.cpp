/*
 * Drives a non-modal progress window from a QtFileCopier's signals, which arrive queued on the GUI
 * thread. OnStarted opens a run (m_inRun) and arms the show timer, OnProgress fills the labels and
 * bar, and OnDone closes the run and either hides the window or turns Cancel into Close. Questions
 * go through Ask, which runs a nested QMessageBox and hands the chosen answer back to the copier.
 * The Cancel button and reject() both go through CancelRun, so they cancel while a run is on and
 * close the window otherwise.
 */
#include "filecopier/QtCopyDialog.h"

#include "ui_QtCopyDialog.h"
#include "util/Question.h"

#include <QDir>
#include <QList>
#include <QMessageBox>
#include <QPushButton>

namespace vora::vaultora {

using Answer = QtFileCopier::Answer;

QtCopyDialog::QtCopyDialog(QtFileCopier* copier, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui_QtCopyDialog>())
    , m_copier(copier)
{
    m_ui->setupUi(this);
    setModal(false);
    m_showTimer.setSingleShot(true);
    connect(&m_showTimer, &QTimer::timeout, this, &QtCopyDialog::ShowNow);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QtCopyDialog::OnCancelClicked);
    // Without a copier no signals are connected, so m_inRun never becomes true and Cancel only
    // hides the window.
    if (!copier)
        return;
    // The copier emits on its own thread: these arrive queued, on the GUI thread.
    connect(copier, &QtFileCopier::started, this, &QtCopyDialog::OnStarted);
    // The request number is dropped: the window shows only the file at work, whichever request it
    // belongs to.
    connect(copier, &QtFileCopier::progress, this,
            [this](int, const QString& source, const QString& target, qint64 done, qint64 total) {
                OnProgress(source, target, done, total);
            });
    connect(copier, &QtFileCopier::done, this, &QtCopyDialog::OnDone);
    connect(copier, &QtFileCopier::overwriteQuestion, this,
            [this](int, const QString& source, const QString& target) { OnOverwriteQuestion(source, target); });
    connect(copier, &QtFileCopier::errorQuestion, this,
            [this](int, const QString& path, const QString& message) { OnErrorQuestion(path, message); });
}

QtCopyDialog::~QtCopyDialog() = default;

QtFileCopier* QtCopyDialog::fileCopier() const
{
    return m_copier;
}

// Each request of a run emits started, so the title is refreshed every time, because one run may
// mix copies and moves. The labels are reset and the show timer is armed only for the first
// request of a run, which m_inRun marks.
void QtCopyDialog::OnStarted(int request)
{
    if (m_copier)
        m_move = m_copier->isMove(request);
    setWindowTitle(m_move ? tr("Moving Files") : tr("Copying Files"));
    if (m_inRun)
        return;
    m_inRun = true;
    m_ui->actionLabel->setText(m_move ? tr("Moving") : tr("Copying"));
    m_ui->sourceLabel->clear();
    m_ui->targetLabel->clear();
    m_ui->fileProgress->setValue(0);
    m_ui->cancelButton->setText(tr("Cancel"));
    if (isVisible())
        return;
    // A zero or negative minimumDuration shows the window at once instead of waiting.
    if (m_minimumDuration <= 0)
        ShowNow();
    else
        m_showTimer.start(m_minimumDuration);
}

void QtCopyDialog::OnProgress(const QString& source, const QString& target, qint64 done, qint64 total)
{
    if (!m_inRun)
        return;
    m_ui->actionLabel->setText(m_move ? tr("Moving") : tr("Copying"));
    SetElided(m_ui->sourceLabel, QDir::toNativeSeparators(source));
    SetElided(m_ui->targetLabel, tr("to %1").arg(QDir::toNativeSeparators(target)));
    // The bar is set in thousandths: done 300 of total 1200 gives 300*1000/1200 = 250. Clamping to
    // total keeps it at or below 1000, and a zero total (an empty file) shows as full.
    m_ui->fileProgress->setValue(total > 0 ? int(std::min<qint64>(done, total) * 1000 / total) : 1000);
}

void QtCopyDialog::OnDone(bool)
{
    m_inRun = false;
    // Stopping the pending show timer means a run that ends within minimumDuration never shows the
    // window.
    m_showTimer.stop();
    m_ui->fileProgress->setValue(1000);
    if (m_autoClose) {
        hide();
        return;
    }
    m_ui->actionLabel->setText(tr("Done"));
    m_ui->cancelButton->setText(tr("Close"));
}

void QtCopyDialog::ShowNow()
{
    m_showTimer.stop();
    if (!isVisible())
        show();
}

bool QtCopyDialog::CancelRun()
{
    // m_copier is a QPointer, so it reads null once the copier is destroyed, and no cancel is sent
    // then.
    if (!m_inRun || !m_copier)
        return false;
    m_copier->cancelAll();
    return true;
}

void QtCopyDialog::OnCancelClicked()
{
    if (!CancelRun())
        hide();
}

void QtCopyDialog::reject()
{
    // Escape and the window's close button during a run mean Cancel; the window goes when the run has ended.
    if (!CancelRun())
        QDialog::reject();
}

void QtCopyDialog::SetElided(QLabel* label, const QString& text)
{
    label->setToolTip(text);
    // The tooltip keeps the full path. The 200-pixel floor keeps the text readable when the label
    // has not been laid out yet and reports a tiny width.
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, std::max(label->width(), 200)));
}

// A question whose buttons each carry the copier's answer.
struct QtCopyDialog::Question
{
    struct Button
    {
        QString text;
        QMessageBox::ButtonRole role;
        Answer answer;
        // Its object name, by which tests find it.
        QString name;
    };

    QMessageBox::Icon icon;
    QString title;
    QString text;
    QString name;
    QList<Button> buttons;
    // The answer of the button that Enter presses.
    Answer defaultAnswer;
};

void QtCopyDialog::Ask(Question question)
{
    // Cancel is appended last and also becomes the Escape button, so every question can be
    // cancelled.
    question.buttons.append({tr("Cancel"), QMessageBox::RejectRole, Answer::Cancel, QStringLiteral("cancelButton")});
    // A question needs the window visible even before minimumDuration has passed.
    ShowNow();
    QMessageBox box(question.icon, question.title, question.text, QMessageBox::NoButton, this);
    box.setObjectName(question.name);
    QList<QPushButton*> buttons;
    for (const Question::Button& choice : question.buttons) {
        QPushButton* button = box.addButton(choice.text, choice.role);
        button->setObjectName(choice.name);
        buttons.append(button);
        if (choice.answer == question.defaultAnswer)
            box.setDefaultButton(button);
        if (choice.answer == Answer::Cancel)
            box.setEscapeButton(button);
    }
    box.exec();
    // The push buttons were added in the same order as question.buttons, so the index maps the
    // clicked button back to its answer. Closing the box without a listed button gives -1, which
    // counts as Cancel.
    const qsizetype pressed = buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    const Answer answer = pressed >= 0 ? question.buttons.at(pressed).answer : Answer::Cancel;
    // The copier ignores an answer that does not fit its pending question or that comes after the
    // first one.
    if (m_copier)
        m_copier->answer(answer);
}

void QtCopyDialog::OnOverwriteQuestion(const QString& source, const QString& target)
{
    Ask({
        .icon = QMessageBox::Question,
        .title = tr("File Exists"),
        .text = util::ReplaceQuestionText(tr("%1 already exists.\nDo you want to replace it with %2?"), target, source),
        .name = QStringLiteral("overwriteQuestion"),
        .buttons
        = {{tr("&Overwrite"), QMessageBox::YesRole, Answer::Overwrite, QStringLiteral("overwriteButton")},
           {tr("&Skip"), QMessageBox::NoRole, Answer::Skip, QStringLiteral("skipButton")},
           {tr("Overwrite &All"), QMessageBox::YesRole, Answer::OverwriteAll, QStringLiteral("overwriteAllButton")},
           {tr("S&kip All"), QMessageBox::NoRole, Answer::SkipAll, QStringLiteral("skipAllButton")}},
        .defaultAnswer = Answer::Overwrite,
    });
}

void QtCopyDialog::OnErrorQuestion(const QString&, const QString& message)
{
    // The message already names the path, so the path argument is not shown on its own.
    Ask({
        .icon = QMessageBox::Warning,
        .title = tr("Error"),
        .text = message,
        .name = QStringLiteral("errorQuestion"),
        .buttons = {{tr("&Retry"), QMessageBox::AcceptRole, Answer::Retry, QStringLiteral("retryButton")},
                    {tr("&Skip"), QMessageBox::NoRole, Answer::Skip, QStringLiteral("skipButton")}},
        .defaultAnswer = Answer::Retry,
    });
}

} // namespace vora::vaultora
