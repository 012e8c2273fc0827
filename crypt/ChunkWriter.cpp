/*
 * Queues chunk writes in order and performs them on a write-behind thread or, when none runs, on
 * the caller's thread. Each entry records its byte count, error and done flag under one mutex. Run
 * writes entries from m_next onward, and Collect pops only the finished front entry, so entries
 * leave in queue order. The first error is kept in m_failure, and later entries report it without
 * writing.
 */
#include "crypt/ChunkWriter.h"

#include "util/FileSystem.h"

#include <cerrno>

#include <sys/uio.h>

namespace vora::crypt {

namespace {

// Writes the lead and then the data, both in one writev unless the kernel takes less; *written receives the bytes of
// the data written. False with errno set after a failed write.
template<typename Bytes> bool WriteWithLead(int fd, const Bytes& bytes, std::uint32_t* written)
{
    iovec parts[2] = {{const_cast<std::uint8_t*>(bytes.lead), bytes.leadCount},
                      {const_cast<std::uint8_t*>(bytes.data), bytes.count}};
    iovec* part = parts;
    // Without data the empty second iovec is left out; left counts the iovecs not yet fully taken.
    int left = bytes.count > 0 ? 2 : 1;
    std::uint64_t done = 0;
    while (left > 0) {
        const ssize_t n = ::writev(fd, part, left);
        if (n < 0 && errno == EINTR)
            continue;
        // A writev that takes nothing is turned into an EIO failure rather than retried.
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            break;
        }
        done += static_cast<std::uint64_t>(n);
        auto rest = static_cast<std::size_t>(n);
        // Skips iovecs taken in full: lead 16 and data 100 with n = 20 leaves the data iovec
        // advanced by 4 with 96 to go.
        while (left > 0 && rest >= part->iov_len) {
            rest -= part->iov_len;
            ++part;
            --left;
        }
        if (left > 0) {
            part->iov_base = static_cast<std::uint8_t*>(part->iov_base) + rest;
            part->iov_len -= rest;
        }
    }
    *written = static_cast<std::uint32_t>(done > bytes.leadCount ? done - bytes.leadCount : 0);
    // False when a writev failed before both iovecs were taken in full.
    return left == 0;
}

} // namespace

ChunkWriter::ChunkWriter(int fd)
    : m_fd(fd)
{
}

void ChunkWriter::Lead(const std::uint8_t* data, std::uint32_t count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lead.lead = data;
    m_lead.leadCount = count;
}

void ChunkWriter::Queue(const std::uint8_t* data, std::uint32_t count, bool only)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    Bytes bytes = m_lead;
    bytes.data = data;
    bytes.count = count;
    // The lead belongs to this entry alone; clearing it keeps a later chunk from sending the
    // header again.
    m_lead = Bytes {};
    m_entries.push_back(Entry {bytes});
    if (m_thread.IsStarted()) {
        lock.unlock();
        m_wake.notify_all();
        return;
    }
    // A chunk that is not the only one starts the thread, which finds this entry at m_next and
    // writes it.
    if (!only && m_thread.Start([this] { Run(); }))
        return;
    // Nothing to overlap with, or no thread to spare: write on the caller's thread.
    Entry& entry = m_entries.back();
    if (m_failure != 0)
        entry.error = m_failure;
    else
        WriteEntry(entry.bytes, &entry.written, &entry.error);
    if (entry.error != 0 && m_failure == 0)
        m_failure = entry.error;
    entry.done = true;
    // This entry counts as handled, so a thread started later does not write it again.
    ++m_next;
}

std::size_t ChunkWriter::Pending() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}

bool ChunkWriter::OldestDone() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_entries.empty() && m_entries.front().done;
}

HRESULT ChunkWriter::Collect(std::uint32_t* written)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    *written = 0;
    if (m_entries.empty())
        return S_OK;
    // The front entry was finished either by Run or already by Queue on the caller's thread.
    m_wake.wait(lock, [this] { return m_entries.front().done; });
    const Entry entry = m_entries.front();
    m_entries.pop_front();
    // Popping shifts the deque, so m_next drops by one to keep pointing at the same next entry.
    --m_next;
    *written = entry.written;
    return vora::util::StatusFromErrorNumber(static_cast<int>(entry.error));
}

void ChunkWriter::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_next < m_entries.size(); });
        if (m_stop)
            return;
        const Bytes bytes = m_entries[m_next].bytes;
        std::uint32_t written = 0;
        std::uint32_t error = m_failure;
        if (error == 0) {
            // The lock is released during the write so that Queue and Collect can proceed on the
            // caller's thread.
            lock.unlock();
            WriteEntry(bytes, &written, &error);
            lock.lock();
        }
        // Collect pops only finished entries, so the entry is still at its place.
        Entry& finished = m_entries[m_next];
        finished.written = written;
        finished.error = error;
        finished.done = true;
        if (error != 0 && m_failure == 0)
            m_failure = error;
        ++m_next;
        m_wake.notify_all();
    }
}

void ChunkWriter::WriteEntry(const Bytes& bytes, std::uint32_t* written, std::uint32_t* error)
{
    *written = 0;
    *error = 0;
    // Only an entry with a lead needs writev; an empty chunk without one succeeds with nothing
    // written.
    const bool ok = bytes.leadCount > 0
        ? WriteWithLead(m_fd, bytes, written)
        : bytes.count == 0 || vora::util::WriteToFile(m_fd, bytes.data, bytes.count, written);
    if (!ok)
        *error = static_cast<std::uint32_t>(vora::util::LastErrorNumber());
}

} // namespace vora::crypt
