#include "platform/crash/crashlog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace crashlog {
namespace {

// --- Buffers shared with the signal handler ---------------------------------

// A zero-terminated byte block made on the main thread. The handler reads the
// current block of a slot; a replaced block is freed only one replacement
// later, so a report being written from another thread never reads freed
// memory.
struct Block {
    size_t len;
    char data[1];
};

class Slot {
public:
    void set(const QByteArray& bytes)
    {
        auto* b = static_cast<Block*>(std::malloc(sizeof(Block) + size_t(bytes.size())));
        b->len = size_t(bytes.size());
        std::memcpy(b->data, bytes.constData(), b->len);
        b->data[b->len] = '\0';
        std::lock_guard lock(mutex_);
        Block* old = current_.exchange(b);
        std::free(retired_);
        retired_ = old;
    }
    const Block* get() const { return current_.load(); }
    // For readers outside the signal handler: holds the slot while writing.
    std::mutex& mutex() { return mutex_; }

private:
    std::atomic<Block*> current_ { nullptr };
    Block* retired_ = nullptr;
    std::mutex mutex_;
};

Slot g_path;       // file path, in the file system's encoding
Slot g_program;    // program name, UTF-8
Slot g_custom;     // custom data lines, UTF-8, each ended by "\n"
std::atomic<bool> g_installed { false };
std::atomic<bool> g_active { false };
std::atomic<long> g_utcOffset { 0 };   // seconds east of UTC, taken on the main thread
std::atomic<long long> g_secondMs { 1000 };   // one second of the freeze watch's time-out
pthread_t g_mainThread;

// Main-side copies (main thread only).
QString g_pathText;
QStringList g_customLines;

constexpr int kFatalSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS };
constexpr size_t kAltStackSize = 64 * 1024;
constexpr int kMaxFrames = 64;

// --- Async-signal-safe output -----------------------------------------------

class Out {
public:
    explicit Out(int fd) : fd_(fd) {}
    ~Out() { flush(); }
    Out& text(const char* s) { return bytes(s, std::strlen(s)); }
    Out& bytes(const char* s, size_t n)
    {
        while (n > 0) {
            if (used_ == sizeof(buf_))
                flush();
            size_t k = sizeof(buf_) - used_;
            if (k > n)
                k = n;
            std::memcpy(buf_ + used_, s, k);
            used_ += k;
            s += k;
            n -= k;
        }
        return *this;
    }
    Out& dec(long v, int minDigits = 1)
    {
        char tmp[24];
        int i = sizeof(tmp);
        bool neg = v < 0;
        unsigned long u = neg ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
        do {
            tmp[--i] = char('0' + u % 10);
            u /= 10;
            --minDigits;
        } while (u != 0 || minDigits > 0);
        if (neg)
            tmp[--i] = '-';
        return bytes(tmp + i, sizeof(tmp) - size_t(i));
    }
    Out& hex(uintptr_t v)
    {
        char tmp[2 + 2 * sizeof(uintptr_t)];
        int i = sizeof(tmp);
        do {
            tmp[--i] = "0123456789abcdef"[v & 0xf];
            v >>= 4;
        } while (v != 0);
        tmp[--i] = 'x';
        tmp[--i] = '0';
        return bytes(tmp + i, sizeof(tmp) - size_t(i));
    }
    void flush()
    {
        const char* p = buf_;
        while (used_ > 0) {
            ssize_t w = ::write(fd_, p, used_);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                break;
            p += w;
            used_ -= size_t(w);
        }
        used_ = 0;
    }

private:
    int fd_;
    char buf_[512];
    size_t used_ = 0;
};

// Local time from the clock and the offset taken beforehand (localtime_r may
// lock, so it is not used inside the handler).
void writeNow(Out& out)
{
    timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    long long t = static_cast<long long>(ts.tv_sec) + g_utcOffset.load();
    long long days = t / 86400;
    long secs = static_cast<long>(t % 86400);
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    // Civil date from days since 1970-01-01 (H. Hinnant's algorithm).
    long long z = days + 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    long long d = doy - (153 * mp + 2) / 5 + 1;
    long long m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2)
        ++y;
    out.dec(long(y), 4).text("-").dec(long(m), 2).text("-").dec(long(d), 2).text(" ");
    out.dec(secs / 3600, 2).text(":").dec(secs / 60 % 60, 2).text(":").dec(secs % 60, 2);
}

const char* signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    case SIGSYS: return "SIGSYS";
    default: return "signal";
    }
}

// Report head up to the error line's text; the caller ends the line.
void writeHead(Out& out)
{
    out.text("--------------------------------------------------------------------------------\n");
    out.text("Date      : ");
    writeNow(out);
    out.text("\nProgram   : ");
    if (const Block* p = g_program.get())
        out.bytes(p->data, p->len);
    out.text(" (pid ").dec(long(getpid())).text(", thread ").dec(long(syscall(SYS_gettid))).text(")\n");
    out.text("Error     : ");
}

void writeBacktrace(int fd, int skip)
{
    void* frames[kMaxFrames];
    int n = backtrace(frames, kMaxFrames);
    if (n > skip)
        backtrace_symbols_fd(frames + skip, n - skip, fd);
}

void writeCustom(Out& out)
{
    out.text("Custom data:\n");
    if (const Block* c = g_custom.get())
        out.bytes(c->data, c->len);
    out.text("\n");
}

int openLog(const Block* path)
{
    if (!path || path->len == 0)
        return -1;
    int fd;
    do
        fd = ::open(path->data, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    return fd;
}

void restoreDefault(int sig)
{
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

// --- The fatal-signal handler -----------------------------------------------

std::atomic_flag g_handling = ATOMIC_FLAG_INIT;

void fatalHandler(int sig, siginfo_t* info, void*)
{
    // A second fatal signal (in another thread, or inside this handler) goes
    // straight to the default action.
    if (g_active.load() && !g_handling.test_and_set()) {
        int fd = openLog(g_path.get());
        if (fd >= 0) {
            {
                Out out(fd);
                writeHead(out);
                out.text(signalName(sig)).text(" (").dec(sig).text(")");
                // A signal sent by a process (kill, raise, abort) carries the
                // sender's pid where a fault carries its address.
                if (info && info->si_code <= 0)
                    out.text(", sent by pid ").dec(long(info->si_pid));
                else if (sig != SIGABRT && info)
                    out.text(", address ").hex(reinterpret_cast<uintptr_t>(info->si_addr));
                out.text("\nCall stack:\n");
            }
            writeBacktrace(fd, 1);
            {
                Out out(fd);
                writeCustom(out);
            }
            ::close(fd);
        }
    }
    // Default action: a synchronous fault repeats on return, a raised signal
    // is delivered once the handler has returned.
    restoreDefault(sig);
    raise(sig);
}

// --- Main-thread backtrace for the freeze watch -----------------------------

int dumpSignal() { return SIGRTMIN + 2; }
std::atomic<int> g_dumpFd { -1 };
sem_t g_dumpDone;

void dumpHandler(int, siginfo_t*, void*)
{
    int savedErrno = errno;
    int fd = g_dumpFd.exchange(-1);
    if (fd >= 0) {
        writeBacktrace(fd, 1);
        ::close(fd);
    }
    sem_post(&g_dumpDone);
    errno = savedErrno;
}

void installHandlers()
{
    // The alternate stack lets the handler run after a stack overflow.
    stack_t ss {};
    ss.ss_sp = std::malloc(kAltStackSize);
    ss.ss_size = kAltStackSize;
    sigaltstack(&ss, nullptr);

    // backtrace() loads its unwinder on first use; do that now, not in the handler.
    void* warm[2];
    backtrace(warm, 2);

    struct sigaction sa {};
    sa.sa_sigaction = fatalHandler;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int sig : kFatalSignals)
        sigaction(sig, &sa, nullptr);

    sem_init(&g_dumpDone, 0, 0);
    struct sigaction sd {};
    sd.sa_sigaction = dumpHandler;
    sd.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&sd.sa_mask);
    sigaction(dumpSignal(), &sd, nullptr);
}

void takeUtcOffset() { g_utcOffset = QDateTime::currentDateTime().offsetFromUtc(); }

// --- Freeze watch -----------------------------------------------------------

long long steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

class FreezeWatch {
public:
    ~FreezeWatch() { stop(); }

    void start(int seconds)
    {
        stop();
        secondMs_ = g_secondMs.load();
        timeoutMs_ = seconds * secondMs_;
        // Both counts start now, on this thread: a watch thread that starts
        // running only after a stop of the process still sees the gap.
        startedAt_ = steadyMs();
        lastAnswer_ = startedAt_;
        pingPending_ = false;
        stopping_ = false;
        thread_ = std::thread([this] { run(); });
    }

    void stop()
    {
        if (!thread_.joinable())
            return;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    bool running() const { return thread_.joinable(); }

private:
    void run()
    {
        const long long tickMs = std::clamp<long long>(timeoutMs_ / 16, 1, 250);
        // A tick this late means the whole process was stopped (a debugger,
        // Ctrl-Z, a frozen cgroup) or this thread starved: the silence of the
        // main thread meanwhile proves nothing, so the count starts again.
        const long long stalledMs = std::min<long long>(8 * tickMs, timeoutMs_ / 2);
        const auto tick = std::chrono::milliseconds(tickMs);
        bool reported = false;
        long long lastTick = startedAt_;
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, tick, [this] { return stopping_; })) {
            const long long now = steadyMs();
            if (now - lastTick > stalledMs) {
                lastAnswer_ = now;
                reported = false;
            }
            lastTick = now;
            if (!pingPending_.exchange(true)) {
                // The main thread answers through its event loop.
                QCoreApplication* app = QCoreApplication::instance();
                if (!app) {
                    pingPending_ = false;
                    continue;
                }
                QMetaObject::invokeMethod(app, [this] {
                    lastAnswer_ = steadyMs();
                    pingPending_ = false;
                }, Qt::QueuedConnection);
            }
            long long silent = now - lastAnswer_.load();
            if (silent <= timeoutMs_) {
                reported = false;
            } else if (!reported) {
                reported = true;
                lock.unlock();
                writeFreezeReport(silent);
                lock.lock();
            }
        }
    }

    void writeFreezeReport(long long silentMs)
    {
        std::lock_guard pathLock(g_path.mutex());
        int fd = openLog(g_path.get());
        if (fd < 0)
            return;
        {
            Out out(fd);
            writeHead(out);
            out.text("main thread frozen, no answer for ").dec(long(silentMs / secondMs_)).text(" s (time-out ")
                .dec(long(timeoutMs_ / secondMs_)).text(" s)\nCall stack (main thread):\n");
        }
        // The main thread writes its own backtrace from a signal handler, into
        // a descriptor of its own that it closes.
        int handed = ::dup(fd);
        if (handed >= 0) {
            while (sem_trywait(&g_dumpDone) == 0) {
            }
            g_dumpFd = handed;
            if (pthread_kill(g_mainThread, dumpSignal()) == 0) {
                timespec until {};
                clock_gettime(CLOCK_REALTIME, &until);
                until.tv_sec += 2;
                while (sem_timedwait(&g_dumpDone, &until) != 0 && errno == EINTR) {
                }
            }
            int left = g_dumpFd.exchange(-1);
            if (left >= 0)
                ::close(left);
        }
        {
            std::lock_guard customLock(g_custom.mutex());
            Out out(fd);
            writeCustom(out);
        }
        ::close(fd);
    }

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    long long timeoutMs_ = 20000;
    long long secondMs_ = 1000;
    long long startedAt_ = 0;
    std::atomic<long long> lastAnswer_ { 0 };
    std::atomic<bool> pingPending_ { false };
};

FreezeWatch g_freeze;
int g_freezeSeconds = 20;
bool g_quitHooked = false;

} // namespace

void install(const QString& path)
{
    setLogPath(path);
    takeUtcOffset();
    if (!g_installed.exchange(true)) {
        g_mainThread = pthread_self();
        installHandlers();
    }
    g_active = true;
}

bool installed() { return g_installed.load(); }

QString logPath() { return g_pathText; }

void setLogPath(const QString& path)
{
    g_pathText = path;
    g_path.set(QFile::encodeName(path));
}

void setActive(bool on) { g_active = on && g_installed.load(); }

bool active() { return g_active.load(); }

void setProgramName(const QString& name) { g_program.set(name.toUtf8()); }

void setCustomData(const QStringList& lines)
{
    if (lines == g_customLines && g_custom.get())
        return;
    g_customLines = lines;
    QByteArray bytes;
    for (const QString& line : lines) {
        // One report line per entry.
        QString flat = line;
        flat.replace(QLatin1String("\r\n"), QLatin1String(" "));
        flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
        flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
        bytes += flat.toUtf8();
        bytes += '\n';
    }
    g_custom.set(bytes);
    takeUtcOffset();
}

QStringList customData() { return g_customLines; }

bool writeReport(const QString& message)
{
    std::lock_guard lock(g_path.mutex());
    int fd = openLog(g_path.get());
    if (fd < 0)
        return false;
    QByteArray text = message.toUtf8();
    {
        Out out(fd);
        writeHead(out);
        out.bytes(text.constData(), size_t(text.size())).text("\nCall stack:\n");
    }
    writeBacktrace(fd, 1);
    {
        std::lock_guard customLock(g_custom.mutex());
        Out out(fd);
        writeCustom(out);
    }
    return ::close(fd) == 0;
}

void setFreezeWatch(bool on, int seconds)
{
    g_freezeSeconds = seconds < 1 ? 1 : seconds;
    if (!on) {
        g_freeze.stop();
        return;
    }
    if (!g_installed.exchange(true)) {
        g_mainThread = pthread_self();
        installHandlers();
    }
    // A program that is closing down no longer answers; that is no freeze.
    if (!g_quitHooked && QCoreApplication::instance()) {
        g_quitHooked = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { g_freeze.stop(); });
    }
    g_freeze.start(g_freezeSeconds);
}

bool freezeWatchOn() { return g_freeze.running(); }

void setFreezeSecond(std::chrono::milliseconds length)
{
    g_secondMs = std::max<long long>(1, length.count());
}

int freezeTimeout() { return g_freezeSeconds; }

} // namespace crashlog
