/*
 * Small helpers shared by the crypt tests: path conversion, whole-file read and write, a seeded
 * byte pattern, and little-endian 16- and 32-bit access to byte arrays. Alongside them are the
 * fixed values the frozen fixtures were made from, which MakeCryptFixtures writes and the tests
 * compare against.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <string>

namespace crypttest {

inline std::wstring W(const QString& path)
{
    return path.toStdWString();
}

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // True only when every byte was written.
    return file.write(bytes) == bytes.size();
}

// Deterministic contents that differ from block to block.
inline QByteArray Pattern(qsizetype size, unsigned seed = 1)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Each step multiplies and adds in 32 bits, wrapping modulo 2^32, and keeps the top byte. The
    // low bits of such a sequence repeat quickly. The same seed always gives the same bytes.
    std::uint32_t x = seed * 2654435761u + 1;
    for (qsizetype i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(x >> 24);
    }
    return bytes;
}

inline std::uint16_t Get16(const QByteArray& b, int offset)
{
    // Little-endian: the byte at offset is the low one. Bytes 0x34 0x12 give 0x1234. Each byte is
    // cast to unsigned first, so a negative char does not spread sign bits.
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[offset])
                                      | (static_cast<std::uint8_t>(b[offset + 1]) << 8));
}

inline std::uint32_t Get32(const QByteArray& b, int offset)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[offset + i])) << (8 * i);
    return v;
}

inline void Put32(QByteArray& b, int offset, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[offset + i] = static_cast<char>(v >> (8 * i));
}

inline void Put16(QByteArray& b, int offset, std::uint16_t v)
{
    b[offset] = static_cast<char>(v);
    b[offset + 1] = static_cast<char>(v >> 8);
}

// The master key of the frozen fixtures and of most engine tests.
inline QByteArray TestMasterKey()
{
    return QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
}

// The frozen fixtures of tests/data/crypt: "secparams.enc" made for FixturePassword, and store files made
// with its master key.
inline QString FixturePassword()
{
    return QStringLiteral("Fixture pass 1");
}

inline QByteArray FixtureNotesContents()
{
    QByteArray text = "Notes kept on the device.\n";
    // 26 bytes of text repeated 1000 times, then 600000 pattern bytes from seed 42, then "end\n":
    // 626004 bytes in all.
    return text.repeated(1000) + Pattern(600000, 42) + "end\n";
}

inline QByteArray FixtureMemoryContents()
{
    // Two lines of 14 and 10 bytes, repeated three times: 72 bytes.
    return QByteArray("3\tnotes.txt\t1\n4\ta.txt\t1\n").repeated(3);
}

inline QByteArray FixtureSmallContents()
{
    // Exactly 17 bytes, newline included.
    return QByteArray("seventeen bytes!\n");
}

inline QString FixtureReminder()
{
    return QStringLiteral("the usual");
}

// 2020-01-02 03:04:05 UTC
inline constexpr qint64 FixtureWriteTime = 1577934245;

} // namespace crypttest
