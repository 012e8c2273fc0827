#pragma once

// The cases that fill a small device mount a tmpfs of their own, which needs root. Run as another user they are
// skipped, and ctest still reports their program as passed: the skip says plainly what was not checked.

#include <QString>
#include <QTest>

#define VORA_SKIP_NO_TMPFS(detail)                                                                                     \
    QSKIP(qPrintable(QStringLiteral("NOT CHECKED: this case needs a tmpfs of its own, and mounting one needs root "    \
                                    "(%1); ctest still counts the program as passed")                                  \
                         .arg(detail)))
