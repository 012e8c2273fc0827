#pragma once

#include "crypt/IStream.h"

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>

class SimulatedDevice;

namespace vora::vaultora {
class FileStream;
}

// Answers the modal message boxes that the code under test opens, and keeps what they said.
class BoxResponder : public QObject
{
    Q_OBJECT

public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };

    BoxResponder();

    // Answers given in turn; a box beyond them is closed with Ok (or its first button).
    void QueueAnswer(QMessageBox::StandardButton answer) { m_answers.push_back(answer); }
    // The next box is answered with the Enter key, as a user who does not read it would.
    void QueueEnter() { m_answers.push_back(QMessageBox::NoButton); }

    QList<Box> boxes;
    QStringList Texts() const;

private:
    void Poll();

    QTimer m_timer;
    std::deque<QMessageBox::StandardButton> m_answers;
};

// A stream that passes everything to another one but refuses writes once its allowance is used up: a device that
// stops taking data.
class WriteLimitedStream : public IStream
{
public:
    WriteLimitedStream(IStream* inner, int allowedWrites)
        : m_inner(inner)
        , m_writesLeft(allowedWrites)
    {
    }

    HRESULT QueryInterface(const void*, void**) override { return E_NOTIMPL; }
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }
    HRESULT Read(void* b, std::uint32_t n, std::uint32_t* r) override { return m_inner->Read(b, n, r); }
    HRESULT Write(const void* b, std::uint32_t n, std::uint32_t* w) override;
    HRESULT Seek(std::int64_t o, std::uint32_t origin, std::uint64_t* p) override
    {
        return m_inner->Seek(o, origin, p);
    }
    HRESULT SetSize(std::uint64_t s) override { return m_inner->SetSize(s); }
    HRESULT CopyTo(IStream*, std::uint64_t, std::uint64_t*, std::uint64_t*) override { return E_NOTIMPL; }
    HRESULT Commit(std::uint32_t f) override { return m_inner->Commit(f); }
    HRESULT Revert() override { return E_NOTIMPL; }
    HRESULT LockRegion(std::uint64_t, std::uint64_t, std::uint32_t) override { return E_NOTIMPL; }
    HRESULT UnlockRegion(std::uint64_t, std::uint64_t, std::uint32_t) override { return E_NOTIMPL; }
    HRESULT Stat(STATSTG*, std::uint32_t) override { return E_NOTIMPL; }
    HRESULT Clone(IStream**) override { return E_NOTIMPL; }

private:
    IStream* m_inner;
    int m_writesLeft;
};

// The device's "secparams.enc", opened anew (created when missing) and attached to the application's security
// block and property records, the way the start-up attaches it.
class SecurityFile
{
public:
    explicit SecurityFile(const SimulatedDevice& device);
    ~SecurityFile();

    bool IsOpen() const { return m_stream != nullptr; }
    IStream* Stream() const;
    // Gives the property records a stream that takes only the next allowedWrites writes.
    void LimitPropertyWrites(int allowedWrites);

    // Reads of the records and the block through a separate handle, as the next start would see them.
    static bool ReadInt(const SimulatedDevice& device, std::uint32_t index, int* value, HRESULT* status = nullptr);
    static bool HasSignature(const SimulatedDevice& device);
    static HRESULT LoginFromDisk(const SimulatedDevice& device, const QString& password);

private:
    vora::vaultora::FileStream* m_stream = nullptr;
    WriteLimitedStream* m_limited = nullptr;
};

// The device's root on a tmpfs of its own, bytes large, with the store folder made: a stick with little room. Mounting
// needs root; Error says why it failed. Unmounted (lazily, so that open files may close later) when it goes.
class SmallStick
{
public:
    SmallStick(const SimulatedDevice& device, qint64 bytes);
    ~SmallStick();
    SmallStick(const SmallStick&) = delete;
    SmallStick& operator=(const SmallStick&) = delete;

    bool IsMounted() const { return m_error.isEmpty(); }
    QString Error() const { return m_error; }
    // Takes bytes of its room with a file of the user's.
    bool Fill(qint64 bytes);

private:
    const SimulatedDevice& m_device;
    bool m_mounted = false;
    QString m_error;
};

// Types text into a widget as key presses, so that the widget's user-edit signals fire.
void TypeInto(QWidget* widget, const QString& text);
