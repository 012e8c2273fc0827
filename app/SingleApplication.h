#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>

class QLocalServer;
class QWidget;

namespace vora::vaultora {

// One running instance per user, executable and temporary folder. The first instance holds a local socket's name
// in the abstract namespace and listens on it; a later one finds the name taken, may hand the first a message and
// ends. Both ends talk only to a process of the same user. The owner raises its activation window when a message
// arrives (when asked to).
class SingleApplication : public QApplication
{
    Q_OBJECT

public:
    // appId empty: derived from the user, the executable's path and the temporary folder.
    SingleApplication(int& argc, char** argv, const QString& appId = QString());
    ~SingleApplication() override;

    // True when another instance owns the lock.
    bool isRunning() const;
    // Delivers message to the owning instance; false when there is none or it did not confirm within timeout ms.
    bool sendMessage(const QString& message, int timeout = 5000);

    QString id() const { return m_id; }

    void setActivationWindow(QWidget* window, bool activateOnMessage = true);
    QWidget* activationWindow() const;
    // The running application's activation window; null without one (or outside an application of ours).
    static QWidget* CurrentActivationWindow();

public Q_SLOTS:
    // Brings the activation window to the front, restoring it when minimised.
    void activateWindow();

Q_SIGNALS:
    void messageReceived(const QString& message);

private:
    void TryToOwn();
    void OnNewConnection();

    QString m_id;
    QLocalServer* m_server = nullptr;
    bool m_owner = false;
    QPointer<QWidget> m_activationWindow;
    bool m_activateOnMessage = false;
};

} // namespace vora::vaultora
