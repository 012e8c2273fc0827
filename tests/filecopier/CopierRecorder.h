#pragma once

// Records what a file copier reports, on the GUI thread (the copier's signals arrive queued), and answers its
// questions from a script.

#include "filecopier/QtFileCopier.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QTest>

#include <functional>

class CopierRecorder : public QObject
{
public:
    using Result = vora::vaultora::QtFileCopier::Result;
    using Answer = vora::vaultora::QtFileCopier::Answer;

    explicit CopierRecorder(vora::vaultora::QtFileCopier& copier)
        : m_copier(copier)
    {
        connect(&copier, &vora::vaultora::QtFileCopier::started, this, [this](int request) { started << request; });
        connect(&copier, &vora::vaultora::QtFileCopier::finished, this,
                [this](int request, Result result) { finished << qMakePair(request, result); });
        connect(&copier, &vora::vaultora::QtFileCopier::done, this, [this](bool error) {
            ++doneCount;
            doneError = error;
        });
    }

    // Answers every overwrite question with the next of answers (Skip when none is left); onQuestion runs first
    // and may answer itself (return true).
    void AnswerOverwrites(QList<Answer> answers, std::function<bool()> onQuestion = {})
    {
        connect(&m_copier, &vora::vaultora::QtFileCopier::overwriteQuestion, this,
                [this, answers, onQuestion](int, const QString&, const QString& target) mutable {
                    questions << target;
                    if (onQuestion && onQuestion())
                        return;
                    m_copier.answer(answers.isEmpty() ? Answer::Skip : answers.takeFirst());
                });
    }

    void AnswerErrors(std::function<Answer(const QString& path, const QString& message)> answer)
    {
        connect(&m_copier, &vora::vaultora::QtFileCopier::errorQuestion, this,
                [this, answer](int, const QString& path, const QString& message) {
                    questions << path;
                    m_copier.answer(answer(path, message));
                });
    }

    bool WaitDone(int runs = 1)
    {
        return QTest::qWaitFor([&] { return doneCount >= runs; }, 60000);
    }

    QList<int> started;
    QList<QPair<int, Result>> finished;
    QStringList questions;
    int doneCount = 0;
    bool doneError = false;

private:
    vora::vaultora::QtFileCopier& m_copier;
};
