// Throughput of EncryptFile and DecryptFile on a large file, beside raw Crypto++ AES-256-CBC encryption and
// decryption over the same bytes in memory and `openssl enc -aes-256-cbc -nopad` over the same file, plus the
// engine's peak resident memory. The decrypted file must equal the original, or the run fails. Each timed run writes
// a new destination, as the store does (a temporary entry renamed over the old one): freeing the pages of the
// previous run's output is not the engine's work.
//
// bench_crypt [MiB] [folder]   defaults: 1024 MiB in /dev/shm (tmpfs, so that the disk does not dominate).
#include "crypt/ComPtr.h"
#include "crypt/CryptFactory.h"

#include <cryptopp/aes.h>
#include <cryptopp/modes.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Every figure is the best of this many runs: the machine is shared, and the best run is the least disturbed.
constexpr int Runs = 3;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

const std::uint8_t MasterKey[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

bool MakePlainFile(const std::string& path, std::uint64_t bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::vector<std::uint8_t> block(1 << 20);
    std::uint32_t x = 12345;
    for (std::uint64_t done = 0; done < bytes; done += block.size()) {
        for (auto& b : block) {
            x = x * 1103515245u + 12345u;
            b = static_cast<std::uint8_t>(x >> 24);
        }
        if (std::fwrite(block.data(), 1, block.size(), file) != block.size()) {
            std::fclose(file);
            return false;
        }
    }
    return std::fclose(file) == 0;
}

struct EngineResult
{
    double encryptSeconds = 0;
    double decryptSeconds = 0;
    long maxRssKiB = 0;
    int ok = 0;
};

// Runs the engine in a child process so that its peak resident memory is its own.
EngineResult RunEngine(const std::string& plain, const std::string& stored, const std::string& back)
{
    int fds[2];
    EngineResult result;
    if (::pipe(fds) != 0)
        return result;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        EngineResult r;
        vora::crypt::CryptFactory factory;
        vora::crypt::ComPtr<vora::crypt::ICrypt> crypt;
        if (SUCCEEDED(factory.CreateCrypt(crypt.Put())) && SUCCEEDED(crypt->SetPassword(MasterKey, 32))) {
            r.ok = 1;
            r.encryptSeconds = r.decryptSeconds = 1e30;
            for (int run = 0; run < Runs; ++run) {
                std::remove(stored.c_str());
                std::remove(back.c_str());
                auto start = Clock::now();
                const HRESULT e = crypt->EncryptFile(Wide(plain).c_str(), Wide(stored).c_str(), nullptr, nullptr, 0);
                r.encryptSeconds = std::min(r.encryptSeconds, Seconds(start));
                start = Clock::now();
                const HRESULT d = crypt->DecryptFile(Wide(stored).c_str(), Wide(back).c_str(), nullptr, nullptr, 0);
                r.decryptSeconds = std::min(r.decryptSeconds, Seconds(start));
                r.ok = r.ok && SUCCEEDED(e) && SUCCEEDED(d);
            }
        }
        rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        r.maxRssKiB = usage.ru_maxrss;
        const ssize_t written = ::write(fds[1], &r, sizeof(r));
        ::_exit(written == sizeof(r) ? 0 : 1);
    }
    ::close(fds[1]);
    if (::read(fds[0], &result, sizeof(result)) != sizeof(result))
        result.ok = 0;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}

// Raw CBC over the file's bytes read into memory, chunk by chunk into one scratch buffer, as one chain.
template<typename Mode> double RawCbc(const std::vector<std::uint8_t>& data)
{
    const std::uint8_t iv[16] = {};
    std::vector<std::uint8_t> out(524288);
    double best = 1e30;
    for (int run = 0; run < Runs; ++run) {
        Mode mode(MasterKey, 32, iv);
        const auto start = Clock::now();
        for (std::size_t done = 0; done < data.size(); done += out.size())
            mode.ProcessData(out.data(), data.data() + done, out.size());
        best = std::min(best, Seconds(start));
    }
    return best;
}

// Writing the file's size into a new file of the folder in chunks, without any cipher: the ceiling of a file loop,
// whose every byte must go out through the same file system.
double WriteCeiling(const std::string& path, std::uint64_t bytes)
{
    std::vector<std::uint8_t> chunk(524288, 0x5a);
    double best = 1e30;
    for (int run = 0; run < Runs; ++run) {
        std::remove(path.c_str());
        const auto start = Clock::now();
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            return -1;
        std::setvbuf(file, nullptr, _IONBF, 0);
        bool ok = true;
        for (std::uint64_t done = 0; ok && done < bytes; done += chunk.size())
            ok = std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size();
        ok = std::fclose(file) == 0 && ok;
        if (!ok)
            return -1;
        best = std::min(best, Seconds(start));
    }
    std::remove(path.c_str());
    return best;
}

// True when both files hold the same bytes.
bool SameContents(const std::string& a, const std::string& b)
{
    FILE* first = std::fopen(a.c_str(), "rb");
    FILE* second = std::fopen(b.c_str(), "rb");
    bool same = first && second;
    std::vector<char> x(1 << 20), y(1 << 20);
    while (same) {
        const std::size_t n = std::fread(x.data(), 1, x.size(), first);
        const std::size_t m = std::fread(y.data(), 1, y.size(), second);
        same = n == m && std::equal(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n), y.begin());
        if (n < x.size())
            break;
    }
    for (FILE* file : {first, second}) {
        if (file)
            std::fclose(file);
    }
    return same;
}

std::vector<std::uint8_t> ReadFile(const std::string& path, std::uint64_t bytes)
{
    std::vector<std::uint8_t> data(bytes);
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file || std::fread(data.data(), 1, data.size(), file) != data.size())
        data.clear();
    if (file)
        std::fclose(file);
    return data;
}

double OpenSsl(const std::string& arguments)
{
    const std::string command = "openssl enc " + arguments + " -K "
        + "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f" + " -iv 00000000000000000000000000000000";
    double best = 1e30;
    for (int run = 0; run < Runs; ++run) {
        const auto start = Clock::now();
        if (std::system(command.c_str()) != 0)
            return -1;
        best = std::min(best, Seconds(start));
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    const std::uint64_t mebibytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1024;
    const std::string folder = argc > 2 ? argv[2] : "/dev/shm";
    const std::uint64_t bytes = mebibytes << 20;
    const std::string base = folder + "/bench_crypt_" + std::to_string(::getpid());
    const std::string plain = base + ".plain", stored = base + ".enc", back = base + ".back",
                      opensslStored = base + ".ossl", opensslBack = base + ".ossl.back";
    auto cleanup = [&] {
        for (const std::string& path : {plain, stored, back, opensslStored, opensslBack})
            std::remove(path.c_str());
    };
    const double mb = static_cast<double>(bytes) / 1e6;

    if (!MakePlainFile(plain, bytes)) {
        std::fprintf(stderr, "cannot write %s\n", plain.c_str());
        cleanup();
        return 1;
    }

    const EngineResult engine = RunEngine(plain, stored, back);
    const bool sameBack = engine.ok && SameContents(plain, back);
    std::remove(back.c_str());
    double rawEncrypt = -1, rawDecrypt = -1;
    {
        const std::vector<std::uint8_t> data = ReadFile(plain, bytes);
        if (!data.empty()) {
            rawEncrypt = RawCbc<CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption>(data);
            rawDecrypt = RawCbc<CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption>(data);
        }
    }
    const double writeCeiling = WriteCeiling(back, bytes);
    const double opensslEncrypt = OpenSsl("-aes-256-cbc -nopad -in " + plain + " -out " + opensslStored);
    const double opensslDecrypt = OpenSsl("-d -aes-256-cbc -nopad -in " + opensslStored + " -out " + opensslBack);
    cleanup();

    // A small run shows whether resident memory grows with the file.
    const std::uint64_t smallBytes = 64ull << 20;
    EngineResult small;
    bool sameSmallBack = false;
    if (MakePlainFile(plain, smallBytes)) {
        small = RunEngine(plain, stored, back);
        sameSmallBack = small.ok && SameContents(plain, back);
    }
    cleanup();

    if (!sameBack || !sameSmallBack) {
        std::fprintf(stderr, "the decrypted file differs from the original (%llu MiB: %s, 64 MiB: %s)\n",
                     static_cast<unsigned long long>(mebibytes), sameBack ? "same" : "differs",
                     sameSmallBack ? "same" : "differs");
        return 1;
    }

    if (!engine.ok || rawEncrypt < 0 || opensslEncrypt < 0 || opensslDecrypt < 0) {
        std::fprintf(stderr, "a run failed (engine %d, raw %.3f, openssl %.3f / %.3f)\n", engine.ok, rawEncrypt,
                     opensslEncrypt, opensslDecrypt);
        return 1;
    }

    auto rate = [&](double seconds) { return mb / seconds; };
    std::printf("file: %llu MiB in %s, best of %d runs\n", static_cast<unsigned long long>(mebibytes), folder.c_str(),
                Runs);
    std::printf("%-36s %10s\n", "run", "MB/s");
    std::printf("%-36s %10.1f\n", "EncryptFile", rate(engine.encryptSeconds));
    std::printf("%-36s %10.1f\n", "DecryptFile", rate(engine.decryptSeconds));
    std::printf("%-36s %10.1f\n", "Crypto++ AES-256-CBC encrypt (mem)", rate(rawEncrypt));
    std::printf("%-36s %10.1f\n", "Crypto++ AES-256-CBC decrypt (mem)", rate(rawDecrypt));
    std::printf("%-36s %10.1f\n", "plain write into the folder", rate(writeCeiling));
    std::printf("%-36s %10.1f\n", "openssl enc -aes-256-cbc -nopad", rate(opensslEncrypt));
    std::printf("%-36s %10.1f\n", "openssl enc -d -aes-256-cbc -nopad", rate(opensslDecrypt));
    std::printf("ratios: EncryptFile / raw CBC %.2f (aim >= 0.9), DecryptFile / raw CBC decrypt %.2f (aim >= 0.75), "
                "EncryptFile / openssl %.2f (aim >= 1.2), DecryptFile / openssl -d %.2f (aim >= 1.0)\n",
                rawEncrypt / engine.encryptSeconds, rawDecrypt / engine.decryptSeconds,
                opensslEncrypt / engine.encryptSeconds, opensslDecrypt / engine.decryptSeconds);
    std::printf("ceiling: DecryptFile / plain write %.2f, plain write / raw CBC decrypt %.2f\n",
                writeCeiling / engine.decryptSeconds, rawDecrypt / writeCeiling);
    std::printf("peak resident memory of the engine process: %ld KiB at %llu MiB, %ld KiB at 64 MiB\n",
                engine.maxRssKiB, static_cast<unsigned long long>(mebibytes), small.maxRssKiB);
    return 0;
}
