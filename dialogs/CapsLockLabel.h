#pragma once

#include "util/CapsLock.h"

#include <QLabel>
#include <QPointer>

namespace vora::vaultora {

// The texts of one window's indicator, in that window's own translation context (mark them with
// QT_TRANSLATE_NOOP there). caption may be null: the window shows its caption in a label of its own.
struct CapsLockTexts
{
    const char* context;
    const char* caption;
    const char* on;
    const char* off;
};

// The Caps Lock indicator of the password windows: "ON" or "OFF", after a caption, as the keyboard is now. It
// follows the state by itself (the keyboard's notices, its own showing, the application's activation, screen and
// window events, a language change), so a window only places it; where the session cannot tell the state (a
// native Wayland session) it stays hidden, with its caption, rather than claim "OFF".
class CapsLockLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CapsLockLabel(QWidget* parent = nullptr);

    void SetTexts(const CapsLockTexts& texts);
    // A widget that belongs to the indicator (a caption label of its own): hidden with it.
    void SetCompanion(QWidget* companion);

public Q_SLOTS:
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CapsLockTexts m_texts {nullptr, nullptr, "ON", "OFF"};
    QPointer<QWidget> m_companion;
    util::CapsLockWatcher m_watcher;
};

} // namespace vora::vaultora
