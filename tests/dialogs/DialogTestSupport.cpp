/*
 * Helpers that let the dialog tests drive the application without a person. BoxResponder polls for
 * open message boxes, records each one and clicks an answer. WriteLimitedStream and SecurityFile
 * attach the device's security file to the Application's security block and property records, and
 * read it back through handles of their own. SmallStick replaces the device's root with a small
 * tmpfs. SecurityFile needs the Application instance to exist, and its static reads open the file
 * apart from the attached stream, so they see only what has been written to it.
 */
#include "DialogTestSupport.h"

#include "SimulatedDevice.h"

#include "app/Application.h"
#include "app/MessageBox.h"
#include "crypt/FileStream.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>

using vora::vaultora::Application;
using vora::vaultora::ApplicationPropertyBag;
using vora::vaultora::FileStream;

// Mounting over the root hides whatever the folder held, so the store folder is made again on the
// new filesystem; for 3 MiB the options read "size=3145728". A failed mount keeps strerror's text
// in m_error. A mount that succeeds but whose folder cannot be made leaves m_mounted true, so the
// destructor still unmounts while IsMounted reports false.
SmallStick::SmallStick(const SimulatedDevice& device, qint64 bytes)
    : m_device(device)
{
    const QByteArray root = QFile::encodeName(device.Root());
    const QByteArray options = "size=" + QByteArray::number(bytes);
    m_mounted = ::mount("tmpfs", root.constData(), "tmpfs", 0, options.constData()) == 0;
    if (!m_mounted)
        m_error = QString::fromLocal8Bit(std::strerror(errno));
    else if (!QDir().mkpath(device.StoreFolder()))
        m_error = QStringLiteral("no store folder");
}

SmallStick::~SmallStick()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_device.Root()).constData(), MNT_DETACH);
}

// Appends, so repeated calls add up; a short write, as on a full tmpfs, returns false.
bool SmallStick::Fill(qint64 bytes)
{
    QFile filler(m_device.Root() + QStringLiteral("/holiday.mp4"));
    return filler.open(QIODevice::WriteOnly | QIODevice::Append) && filler.write(QByteArray(bytes, 'v')) == bytes;
}

// Polls every 20 ms. The timer keeps firing inside the nested event loop of a modal box, which is
// how boxes opened by exec() get answered.
BoxResponder::BoxResponder()
{
    connect(&m_timer, &QTimer::timeout, this, &BoxResponder::Poll);
    m_timer.start(20);
}

QStringList BoxResponder::Texts() const
{
    QStringList texts;
    for (const Box& box : boxes)
        texts.append(box.text);
    return texts;
}

namespace {

// The program's boxes show their kind by image, which leaves the box's own icon at NoIcon.
QMessageBox::Icon KindOf(const QMessageBox* box)
{
    // The first kind whose resource image equals the shown pixmap wins; a box with no pixmap, or
    // one that matches none, reports its own icon.
    const QImage shown = box->iconPixmap().toImage();
    for (QMessageBox::Icon kind :
         {QMessageBox::Warning, QMessageBox::Critical, QMessageBox::Information, QMessageBox::Question}) {
        if (!shown.isNull() && shown == QPixmap(vora::vaultora::MessageBox::IconResource(kind)).toImage())
            return kind;
    }
    return box->icon();
}

} // namespace

void BoxResponder::Poll()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        // The property marks a box as handled. Its queued click runs only after this poll returns,
        // so the box is still visible on the next tick and would otherwise be recorded and
        // answered twice.
        if (!box || !box->isVisible() || box->property("vora_answered").toBool())
            continue;
        box->setProperty("vora_answered", true);
        QAbstractButton* defaultButton = box->defaultButton();
        boxes.append({box->windowTitle(), box->text(),
                      defaultButton ? box->standardButton(defaultButton) : QMessageBox::NoButton, KindOf(box)});
        // With no queued answer the box gets Ok; a NoButton entry means press Enter instead.
        QMessageBox::StandardButton answer = QMessageBox::Ok;
        if (!m_answers.empty()) {
            answer = m_answers.front();
            m_answers.pop_front();
        }
        if (answer == QMessageBox::NoButton) {
            // Queued, so the key press comes from the event loop after this poll rather than while
            // the top-level widgets are still being walked. It goes to the focused button, or to
            // the box itself, as a real Enter would.
            QMetaObject::invokeMethod(
                box,
                [box] {
                    QWidget* target = box->focusWidget() ? box->focusWidget() : box;
                    QTest::keyClick(target, Qt::Key_Return);
                },
                Qt::QueuedConnection);
            continue;
        }
        QAbstractButton* button = box->button(answer);
        // A box without the wanted button takes its first one; a box with no buttons is left open.
        if (!button && !box->buttons().isEmpty())
            button = box->buttons().first();
        if (button)
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    }
}

HRESULT WriteLimitedStream::Write(const void* b, std::uint32_t n, std::uint32_t* w)
{
    // Once the allowance is spent, every write fails with EIO wrapped as an HRESULT and reports
    // zero bytes written. With allowedWrites 2, the first two writes reach the inner stream and
    // the third fails.
    if (m_writesLeft <= 0) {
        if (w)
            *w = 0;
        return static_cast<HRESULT>(0x80070000u | EIO);
    }
    --m_writesLeft;
    return m_inner->Write(b, n, w);
}

namespace {

FileStream* OpenSecurityFile(const SimulatedDevice& device)
{
    // The folder is made first, so a device without a store folder can still get its file.
    QDir().mkpath(device.StoreFolder());
    auto* stream = new FileStream;
    if (FAILED(stream->Open(device.SecurityFile().toStdWString().c_str(), 1048576))) {
        stream->Release();
        return nullptr;
    }
    return stream;
}

} // namespace

SecurityFile::SecurityFile(const SimulatedDevice& device)
    : m_stream(OpenSecurityFile(device))
{
    Application* app = Application::Instance();
    // Attached to both, as start-up does. A failed open passes a null stream to both, and IsOpen
    // then reports false.
    app->GetSecurityParameters().SetStream(m_stream);
    app->GetPropertyBag().Initialize(m_stream, ApplicationPropertyBag::DefaultBaseOffset,
                                     ApplicationPropertyBag::DefaultRecordSize,
                                     ApplicationPropertyBag::DefaultRecordCount);
}

SecurityFile::~SecurityFile()
{
    Application* app = Application::Instance();
    // Both are detached before the streams go, so neither the security block nor the property
    // records keeps a pointer to a released stream or to the deleted wrapper.
    app->GetSecurityParameters().SetStream(nullptr);
    app->GetPropertyBag().Initialize(nullptr, ApplicationPropertyBag::DefaultBaseOffset,
                                     ApplicationPropertyBag::DefaultRecordSize,
                                     ApplicationPropertyBag::DefaultRecordCount);
    delete m_limited;
    if (m_stream)
        m_stream->Release();
}

IStream* SecurityFile::Stream() const
{
    return m_stream;
}

void SecurityFile::LimitPropertyWrites(int allowedWrites)
{
    delete m_limited;
    // Only the property records get the wrapper, and the security block keeps writing to m_stream
    // directly. A test can therefore make the reminder fail while the password change itself
    // succeeds.
    m_limited = new WriteLimitedStream(m_stream, allowedWrites);
    Application::Instance()->GetPropertyBag().Initialize(m_limited, ApplicationPropertyBag::DefaultBaseOffset,
                                                         ApplicationPropertyBag::DefaultRecordSize,
                                                         ApplicationPropertyBag::DefaultRecordCount);
}

bool SecurityFile::ReadInt(const SimulatedDevice& device, std::uint32_t index, int* value, HRESULT* status)
{
    // Checked before opening, because OpenSecurityFile creates the store folder. A missing file
    // puts E_FILE_NOT_FOUND in status, while a failed open returns false and leaves status
    // untouched.
    if (!QFile::exists(device.SecurityFile())) {
        if (status)
            *status = E_FILE_NOT_FOUND;
        return false;
    }
    FileStream* stream = OpenSecurityFile(device);
    if (!stream)
        return false;
    ApplicationPropertyBag bag;
    bag.Initialize(stream, ApplicationPropertyBag::DefaultBaseOffset, ApplicationPropertyBag::DefaultRecordSize,
                   ApplicationPropertyBag::DefaultRecordCount);
    const HRESULT hr = bag.ReadIntProperty(index, value);
    stream->Release();
    if (status)
        *status = hr;
    return SUCCEEDED(hr);
}

bool SecurityFile::HasSignature(const SimulatedDevice& device)
{
    if (!QFile::exists(device.SecurityFile()))
        return false;
    FileStream* stream = OpenSecurityFile(device);
    if (!stream)
        return false;
    vora::crypt::SecurityParameters security;
    security.SetStream(stream);
    bool present = false;
    const HRESULT hr = security.HasSignature(&present);
    // Detached before the release, so the local block never holds the stream after it is gone.
    security.SetStream(nullptr);
    stream->Release();
    return SUCCEEDED(hr) && present;
}

HRESULT SecurityFile::LoginFromDisk(const SimulatedDevice& device, const QString& password)
{
    if (!QFile::exists(device.SecurityFile()))
        return E_FILE_NOT_FOUND;
    FileStream* stream = OpenSecurityFile(device);
    if (!stream)
        return E_FAIL;
    vora::crypt::SecurityParameters security;
    security.SetStream(stream);
    // The length is in bytes of UTF-16: "Correct horse 42" has 16 code units, so 32 bytes are
    // passed.
    const HRESULT hr = security.Login(password.utf16(), static_cast<std::uint32_t>(password.size() * 2));
    security.SetStream(nullptr);
    stream->Release();
    return hr;
}

void TypeInto(QWidget* widget, const QString& text)
{
    // Focus first, so the key clicks land where a typing user's would.
    widget->setFocus();
    QTest::keyClicks(widget, text);
}
