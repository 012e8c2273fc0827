#pragma once

#include "ui_PanelHeader.h"

#include <QWidget>

class QAction;

// The title bar of a panel: the go-to buttons, the picture of the panel's kind, the current path and, by its
// images, whether the panel is the active one. A press anywhere on it, or the focus entering it, emits GotFocus.
class PanelHeader
    : public QWidget
    , private Ui::PanelHeader
{
    Q_OBJECT

public:
    explicit PanelHeader(QWidget* parent = nullptr);

    // Called once by the panel. The store panel shows only the parent and root buttons.
    void Init(const QString& path, bool isStorePanel, QAction* goToParent, QAction* goToRoot, QAction* goToHome,
              QAction* goToDesktop);

    bool IsMarkedActive() const;
    QString GetCurrentPath() const;

public Q_SLOTS:
    void SetCurrentPath(const QString& path);
    void ClearCurrentPath();
    void Refresh();
    void MarkActive(bool value);

Q_SIGNALS:
    void GotFocus();

protected:
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void OnFocusChanged(QWidget* pOld, QWidget* pNow);

private:
    bool Contains(const QWidget* widget) const;

    bool m_isStorePanel = false;
};
