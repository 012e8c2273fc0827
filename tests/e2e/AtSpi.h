#pragma once

#include <QDBusConnection>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// What a screen reader sees of the running programs, through the accessibility bus (AT-SPI over D-Bus). The
// tests read the texts of windows and message boxes and the places of buttons this way and then use the mouse
// and the keyboard of the X display like a person.
class AtSpi
{
public:
    struct Node
    {
        QString service;
        QString path;
        QString role;
        QString name;
        bool showing = false;
        QList<Node> children;

        // Every name in the subtree with the given role (all roles when empty), in tree order.
        QStringList Names(const QString& withRole = QString()) const;
        const Node* Find(const QString& role, const QString& name) const;
        // The subtree as indented "role: name" lines, for failure reports.
        QString Dump(int indent = 0) const;
    };

    AtSpi();
    bool IsConnected() const { return m_connected; }
    QString Error() const { return m_error; }

    // The top-level windows of the application with this name, each with its accessible tree.
    QList<Node> Windows(const QString& applicationName);
    // Screen rectangle of a node.
    QRect Extents(const Node& node);

private:
    Node Read(const QString& service, const QString& path, int depth);

    QDBusConnection m_bus;
    bool m_connected = false;
    QString m_error;
};
