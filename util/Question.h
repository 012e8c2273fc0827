#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace vora::util {

// One button of a question and the answer it gives.
struct QuestionButton
{
    enum class Role { Yes, No, Accept, Reject };

    QString text;
    Role role = Role::Accept;
    int answer = 0;
    // Its object name, by which tests find it.
    QString name;
};

// A question whose buttons each carry an answer. The box is built inside util, so that its callers need no
// widget type to describe it.
struct Question
{
    enum class Icon { Question, Warning };

    Icon icon = Icon::Question;
    QString title;
    QString text;
    // The box's object name.
    QString name;
    QList<QuestionButton> buttons;
    // The answer of the button that Enter presses, and of the one that Escape presses.
    int defaultAnswer = 0;
    int escapeAnswer = 0;
};

// Shows the question modally over parent, on the GUI thread. The answer of the button pressed; escapeAnswer when
// the box went without one.
int AskQuestion(QWidget* parent, const Question& question);

// The text of the question before an existing item is replaced, naming the items as the user knows them (native
// separators). format names target as its first "%s" (the form of the store's texts) or as "%1", and source as
// "%2".
QString ReplaceQuestionText(const QString& format, const QString& target);
QString ReplaceQuestionText(const QString& format, const QString& target, const QString& source);

} // namespace vora::util
