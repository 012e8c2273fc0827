#include "filecopier/QtCopyDialog.h"

#include "ui_QtCopyDialog.h"

#include <QDir>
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
    if (!copier)
        return;
    // The copier emits on its own thread: these arrive queued, on the GUI thread.
    connect(copier, &QtFileCopier::started, this, &QtCopyDialog::OnStarted);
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
    m_ui->fileProgress->setValue(total > 0 ? int(std::min<qint64>(done, total) * 1000 / total) : 1000);
}

void QtCopyDialog::OnDone(bool)
{
    m_inRun = false;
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

void QtCopyDialog::OnCancelClicked()
{
    if (m_inRun && m_copier)
        m_copier->cancelAll();
    else
        hide();
}

void QtCopyDialog::reject()
{
    // Escape and the window's close button during a run mean Cancel; the window goes when the run has ended.
    if (m_inRun && m_copier) {
        m_copier->cancelAll();
        return;
    }
    QDialog::reject();
}

void QtCopyDialog::SetElided(QLabel* label, const QString& text)
{
    label->setToolTip(text);
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, std::max(label->width(), 200)));
}

Answer QtCopyDialog::AskBox(QMessageBox& box)
{
    ShowNow();
    box.exec();
    const QVariant answer = box.clickedButton() ? box.clickedButton()->property("answer") : QVariant();
    return answer.isValid() ? answer.value<Answer>() : Answer::Cancel;
}

namespace {

QPushButton* AddAnswer(QMessageBox& box, const QString& text, QMessageBox::ButtonRole role, Answer answer,
                       const char* name)
{
    QPushButton* button = box.addButton(text, role);
    button->setProperty("answer", QVariant::fromValue(answer));
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

void QtCopyDialog::OnOverwriteQuestion(const QString& source, const QString& target)
{
    QMessageBox box(QMessageBox::Question, tr("File Exists"),
                    tr("%1 already exists.\nDo you want to replace it with %2?")
                        .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(source)),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("overwriteQuestion"));
    QPushButton* overwrite
        = AddAnswer(box, tr("&Overwrite"), QMessageBox::YesRole, Answer::Overwrite, "overwriteButton");
    AddAnswer(box, tr("&Skip"), QMessageBox::NoRole, Answer::Skip, "skipButton");
    AddAnswer(box, tr("Overwrite &All"), QMessageBox::YesRole, Answer::OverwriteAll, "overwriteAllButton");
    AddAnswer(box, tr("S&kip All"), QMessageBox::NoRole, Answer::SkipAll, "skipAllButton");
    box.setEscapeButton(AddAnswer(box, tr("Cancel"), QMessageBox::RejectRole, Answer::Cancel, "cancelButton"));
    box.setDefaultButton(overwrite);
    const Answer answer = AskBox(box);
    if (m_copier)
        m_copier->answer(answer);
}

void QtCopyDialog::OnErrorQuestion(const QString&, const QString& message)
{
    QMessageBox box(QMessageBox::Warning, tr("Error"), message, QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("errorQuestion"));
    QPushButton* retry = AddAnswer(box, tr("&Retry"), QMessageBox::AcceptRole, Answer::Retry, "retryButton");
    AddAnswer(box, tr("&Skip"), QMessageBox::NoRole, Answer::Skip, "skipButton");
    box.setEscapeButton(AddAnswer(box, tr("Cancel"), QMessageBox::RejectRole, Answer::Cancel, "cancelButton"));
    box.setDefaultButton(retry);
    const Answer answer = AskBox(box);
    if (m_copier)
        m_copier->answer(answer);
}

} // namespace vora::vaultora
