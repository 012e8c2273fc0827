#pragma once

// Answers the message boxes that a test makes appear, on the GUI thread, and remembers what they showed.

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

struct SeenBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    bool hasIconPixmap = false;
    QWidget* parent = nullptr;
};

// What the boxes said was left out, one message per item (a box names several, a blank line apart).
inline QStringList LeftOut(const QList<SeenBox>& boxes)
{
    QStringList items;
    for (const SeenBox& box : boxes) {
        if (box.title == QStringLiteral("Error"))
            items += box.text.split(QStringLiteral("\n\n"));
    }
    return items;
}

class BoxAnswerer : public QObject
{
public:
    // What to do with a box: press the answer button, press Escape, or close the window.
    enum class Action { Press, Escape, Close };

    explicit BoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok, Action action = Action::Press)
        : m_answer(answer)
        , m_action(action)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
        m_timer.start();
    }

    // Runs on the GUI thread while the box is open, before it is answered.
    std::function<void(QMessageBox*)> onBox;
    QList<SeenBox> seen;

private:
    void Poll()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible() || m_handled.contains(box))
                continue;
            m_handled.append(box);
            SeenBox info;
            info.title = box->windowTitle();
            info.text = box->text();
            info.icon = box->icon();
            info.buttons = box->standardButtons();
            info.defaultButton
                = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
            info.hasIconPixmap = !box->iconPixmap().isNull();
            info.parent = box->parentWidget();
            seen.append(info);
            if (onBox)
                onBox(box);
            switch (m_action) {
            case Action::Press:
                if (QAbstractButton* button = box->button(m_answer))
                    button->click();
                break;
            case Action::Escape: {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(box, &press);
                break;
            }
            case Action::Close:
                box->close();
                break;
            }
            return; // one box per tick; nested boxes come next
        }
    }

    QTimer m_timer;
    QMessageBox::StandardButton m_answer;
    Action m_action;
    QList<QPointer<QMessageBox>> m_handled;
};

// Answers the boxes in turn from a queue of buttons, No once the queue is empty, and Ok on a box that only reports
// (has no button for the answer due); keeps what they showed.
struct AnswerQueue
{
    explicit AnswerQueue(std::deque<QMessageBox::StandardButton> queue = {})
        : queue(std::move(queue))
        , answerer(QMessageBox::NoButton)
    {
        answerer.onBox = [this](QMessageBox* box) {
            QMessageBox::StandardButton answer = QMessageBox::No;
            if (!this->queue.empty()) {
                answer = this->queue.front();
                this->queue.pop_front();
            }
            QAbstractButton* button = box->button(answer);
            if (!button)
                button = box->button(QMessageBox::Ok);
            if (button)
                button->click();
        };
    }
    const QList<SeenBox>& Seen() const { return answerer.seen; }

    std::deque<QMessageBox::StandardButton> queue;
    BoxAnswerer answerer;
};
