#pragma once

#include "app/KSqueezedTextLabel.h"
#include "app/ProgressDialog.h"
#include "support/BoxAnswerer.h"

#include <QProgressBar>
#include <QStringList>

namespace vora::test {

// What a job's progress dialog says while each box over it is open: its file line and its bar's end. A box at the
// job's end must not sit over a dialog that still says it is writing.
struct DialogUnderBoxes
{
    explicit DialogUnderBoxes(AnswerQueue& answers)
    {
        answers.answerer.onBox = [this, answer = answers.answerer.onBox](QMessageBox* box) {
            if (shown)
                said << shown->findChild<KSqueezedTextLabel*>(QStringLiteral("lblText1"))->fullText()
                     << QString::number(shown->findChild<QProgressBar*>(QStringLiteral("totalProgress"))->maximum());
            answer(box);
        };
    }

    vaultora::ProgressDialog* shown = nullptr; // set by the job's dialog hook
    QStringList said;
};

} // namespace vora::test
