/*
 * Reads what a screen reader sees of running programs from the AT-SPI accessibility bus over
 * D-Bus. The constructor gets the accessibility bus address from the session bus and connects to
 * it. Windows keeps the registry's applications whose root has the given name and reads each of
 * their windows into a Node tree through the recursive Read. Extents asks one node for its screen
 * rectangle, while the Node methods only walk a tree already read.
 */
#include "AtSpi.h"

#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>

namespace {

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kRoot = QStringLiteral("/org/a11y/atspi/accessible/root");

// A child reference as GetChildren returns it: a structure of the owning service's name and an
// object path, streamed in that order by the two operators below.
struct ObjectRef
{
    QString service;
    QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& arg, const ObjectRef& ref)
{
    arg.beginStructure();
    arg << ref.service << ref.path;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, ObjectRef& ref)
{
    arg.beginStructure();
    arg >> ref.service >> ref.path;
    arg.endStructure();
    return arg;
}

// The reply of GetExtents, a structure of four integers in the order x, y, width, height.
struct Box
{
    int x = 0, y = 0, width = 0, height = 0;
};

QDBusArgument& operator<<(QDBusArgument& arg, const Box& box)
{
    arg.beginStructure();
    arg << box.x << box.y << box.width << box.height;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, Box& box)
{
    arg.beginStructure();
    arg >> box.x >> box.y >> box.width >> box.height;
    arg.endStructure();
    return arg;
}

} // namespace

Q_DECLARE_METATYPE(ObjectRef)
Q_DECLARE_METATYPE(QList<ObjectRef>)
Q_DECLARE_METATYPE(Box)

QStringList AtSpi::Node::Names(const QString& withRole) const
{
    // A showing node adds its own non-empty name when the role matches or none is asked for. A
    // hidden node adds nothing and also stops the walk into its children.
    QStringList names;
    if (showing && (withRole.isEmpty() || role == withRole) && !name.isEmpty())
        names.append(name);
    if (!showing)
        return names;
    for (const Node& child : children)
        names += child.Names(withRole);
    return names;
}

const AtSpi::Node* AtSpi::Node::Find(const QString& withRole, const QString& withName) const
{
    // Depth-first in child order, so the first showing match wins and a hidden node hides its
    // whole subtree.
    if (!showing)
        return nullptr;
    if (role == withRole && name == withName)
        return this;
    for (const Node& child : children)
        if (const Node* found = child.Find(withRole, withName))
            return found;
    return nullptr;
}

QString AtSpi::Node::Dump(int indent) const
{
    // Two spaces per level, so a node at indent 2 starts with four spaces.
    QString text = QString(indent * 2, QLatin1Char(' ')) + role + QStringLiteral(": ") + name + QLatin1Char('\n');
    for (const Node& child : children)
        text += child.Dump(indent + 1);
    return text;
}

AtSpi::AtSpi()
    : m_bus(QStringLiteral("none"))
{
    // These registrations must come before any QDBusReply below can demarshal ObjectRef lists or
    // Box.
    qDBusRegisterMetaType<ObjectRef>();
    qDBusRegisterMetaType<QList<ObjectRef>>();
    qDBusRegisterMetaType<Box>();

    QDBusInterface launcher(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                            QStringLiteral("org.a11y.Bus"), QDBusConnection::sessionBus());
    // Without an address m_connected stays false, Error says why, and Windows returns nothing.
    const QDBusReply<QString> address = launcher.call(QStringLiteral("GetAddress"));
    if (!address.isValid()) {
        m_error = QStringLiteral("no accessibility bus: ") + address.error().message();
        return;
    }
    m_bus = QDBusConnection::connectToBus(address.value(), QStringLiteral("vora-e2e-a11y"));
    m_connected = m_bus.isConnected();
    if (!m_connected)
        m_error = QStringLiteral("cannot connect to ") + address.value();
}

AtSpi::Node AtSpi::Read(const QString& service, const QString& path, int depth)
{
    Node node;
    node.service = service;
    node.path = path;
    // Each failed query leaves its field at the default, so an unreachable object becomes a hidden
    // node with empty role and name.
    QDBusInterface accessible(service, path, kAccessible, m_bus);
    const QDBusReply<QString> role = accessible.call(QStringLiteral("GetRoleName"));
    if (role.isValid())
        node.role = role.value();
    QDBusInterface properties(service, path, QStringLiteral("org.freedesktop.DBus.Properties"), m_bus);
    const QDBusReply<QDBusVariant> name = properties.call(QStringLiteral("Get"), kAccessible, QStringLiteral("Name"));
    if (name.isValid())
        node.name = name.value().variant().toString();
    // Hidden widgets (the other pages of a wizard) are left out, as they are for a person.
    const QDBusReply<QList<uint>> state = accessible.call(QStringLiteral("GetState"));
    const uint kShowing = 1u << 25;
    // Only the first word of the state set is tested, and an invalid or empty reply counts as not
    // showing.
    node.showing = state.isValid() && !state.value().isEmpty() && (state.value().first() & kShowing);
    // Windows passes 12, so the window and the eleven levels below it fetch their children, and
    // nodes twelve levels down come back without any.
    if (depth <= 0 || !node.showing)
        return node;
    const QDBusReply<QList<ObjectRef>> children = accessible.call(QStringLiteral("GetChildren"));
    if (children.isValid())
        for (const ObjectRef& child : children.value())
            node.children.append(Read(child.service, child.path.path(), depth - 1));
    return node;
}

QList<AtSpi::Node> AtSpi::Windows(const QString& applicationName)
{
    QList<Node> windows;
    if (!m_connected)
        return windows;
    QDBusInterface registry(kRegistry, kRoot, kAccessible, m_bus);
    const QDBusReply<QList<ObjectRef>> applications = registry.call(QStringLiteral("GetChildren"));
    if (!applications.isValid())
        return windows;
    for (const ObjectRef& application : applications.value()) {
        // Depth 0 reads only role, name and state, which is enough to match the name without
        // walking the tree.
        Node root = Read(application.service, application.path.path(), 0);
        if (root.name != applicationName)
            continue;
        // Every application with a matching name adds its windows, in registry order.
        QDBusInterface accessible(application.service, application.path.path(), kAccessible, m_bus);
        const QDBusReply<QList<ObjectRef>> children = accessible.call(QStringLiteral("GetChildren"));
        if (children.isValid())
            for (const ObjectRef& child : children.value())
                windows.append(Read(child.service, child.path.path(), 12));
    }
    return windows;
}

QRect AtSpi::Extents(const Node& node)
{
    QDBusInterface component(node.service, node.path, QStringLiteral("org.a11y.atspi.Component"), m_bus);
    // Coordinate type 0: the screen.
    const QDBusReply<Box> box = component.call(QStringLiteral("GetExtents"), quint32(0));
    // A failed call gives an empty rectangle, which callers test with isEmpty.
    if (!box.isValid())
        return QRect();
    return QRect(box.value().x, box.value().y, box.value().width, box.value().height);
}
