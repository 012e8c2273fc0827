#include "util/Question.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>

namespace vora::util {

namespace {

QMessageBox::ButtonRole RoleOf(QuestionButton::Role role)
{
    switch (role) {
    case QuestionButton::Role::Yes:
        return QMessageBox::YesRole;
    case QuestionButton::Role::No:
        return QMessageBox::NoRole;
    case QuestionButton::Role::Accept:
        return QMessageBox::AcceptRole;
    case QuestionButton::Role::Reject:
        break;
    }
    return QMessageBox::RejectRole;
}

QString WithFirstPlaceholder(const QString& format)
{
    QString text = format;
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, QLatin1String("%1"));
    return text;
}

} // namespace

int AskQuestion(QWidget* parent, const Question& question)
{
    QMessageBox box(question.icon == Question::Icon::Warning ? QMessageBox::Warning : QMessageBox::Question,
                    question.title, question.text, QMessageBox::NoButton, parent);
    box.setObjectName(question.name);
    QList<QPushButton*> buttons;
    for (const QuestionButton& answer : question.buttons) {
        QPushButton* button = box.addButton(answer.text, RoleOf(answer.role));
        button->setObjectName(answer.name);
        buttons.append(button);
        if (answer.answer == question.defaultAnswer)
            box.setDefaultButton(button);
        if (answer.answer == question.escapeAnswer)
            box.setEscapeButton(button);
    }
    box.exec();
    const qsizetype pressed = buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    return pressed >= 0 ? question.buttons.at(pressed).answer : question.escapeAnswer;
}

QString ReplaceQuestionText(const QString& format, const QString& target)
{
    return WithFirstPlaceholder(format).arg(QDir::toNativeSeparators(target));
}

QString ReplaceQuestionText(const QString& format, const QString& target, const QString& source)
{
    return WithFirstPlaceholder(format).arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(source));
}

} // namespace vora::util
