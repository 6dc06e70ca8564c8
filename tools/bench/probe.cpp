// Drives one program on an X display for the benchmark, standing in for the user and for the
// window manager that Xvfb lacks. It times the start-up to the first mapped top-level window,
// reads the process' resident memory, CPU time and context switches from /proc, minimizes
// windows the way an ICCCM window manager does (WM_STATE, then an unmap), and clicks with XTest.
//
//   zerudazer-probe launch PROGRAM
//       milliseconds from fork to the first mapped window; the program is ended at once
//   zerudazer-probe idle [--click X,Y]... [--minimize] [--at SECONDS] PROGRAM
//       resident memory two seconds after start, then CPU and wake-ups over ten idle seconds
//       from SECONDS after start (4 unless told), so that probes started together measure at
//       the same time. Each --click, at X,Y in the window mapped last, opens one more window
//       first; --minimize then minimizes them all, the newest first, as a window manager
//       iconifies modal windows together with the window they belong to
//
// Everything is printed as "name value" lines. A wake-up is a context switch, voluntary or not,
// of any thread of the process.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto IdleSpan = 10s;

// The program started, ended with the probe however the probe ends.
volatile pid_t child = 0;

void endChild(int)
{
    if (child > 0)
        kill(child, SIGTERM);
    _exit(130);
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "zerudazer-probe: %s\n", what);
    if (child > 0)
        kill(child, SIGTERM);
    std::exit(1);
}

class Display
{
public:
    Display()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            fail("cannot open the display");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "WM_STATE";
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr);
        if (!reply)
            fail("cannot intern WM_STATE");
        m_wmState = reply->atom;
        std::free(reply);
        xcb_flush(m_connection);
    }

    ~Display() { xcb_disconnect(m_connection); }

    // The next top-level window mapped, or only this one when given.
    xcb_window_t waitForMap(xcb_window_t only = XCB_NONE)
    {
        const auto deadline = Clock::now() + 20s;
        pollfd fd {xcb_get_file_descriptor(m_connection), POLLIN, 0};
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                xcb_window_t mapped = XCB_NONE;
                if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                    const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                    if (!map->override_redirect && (only == XCB_NONE || map->window == only))
                        mapped = map->window;
                }
                std::free(event);
                if (mapped != XCB_NONE)
                    return mapped;
            }
            if (xcb_connection_has_error(m_connection))
                fail("lost the display");
            const auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left <= 0ms)
                fail("no window was mapped");
            poll(&fd, 1, int(left.count()));
        }
    }

    void minimize(xcb_window_t window)
    {
        setWmState(window, IconicState);
        xcb_unmap_window(m_connection, window);
        xcb_flush(m_connection);
    }

    void click(xcb_window_t window, int x, int y)
    {
        xcb_translate_coordinates_reply_t *at = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, x, y), nullptr);
        if (!at)
            fail("cannot place the click");
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, at->dst_x,
                            at->dst_y, 0);
        std::free(at);
        xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                            0);
        xcb_flush(m_connection);
    }

private:
    // The ICCCM states.
    enum : uint32_t { IconicState = 3 };

    void setWmState(xcb_window_t window, uint32_t state)
    {
        const uint32_t data[] = {state, XCB_NONE};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, m_wmState, m_wmState, 32,
                            2, data);
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    xcb_atom_t m_wmState;
};

class Program
{
public:
    explicit Program(char **argv)
        : m_started(Clock::now())
        , m_pid(fork())
    {
        if (m_pid < 0)
            fail("cannot fork");
        if (m_pid == 0) {
            execv(argv[0], argv);
            std::perror(argv[0]);
            _exit(127);
        }
        child = m_pid;
    }

    ~Program()
    {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }

    double millisecondsSinceStart() const
    {
        return std::chrono::duration<double, std::milli>(Clock::now() - m_started).count();
    }

    void sleepUntilSinceStart(Clock::duration span) const
    {
        std::this_thread::sleep_until(m_started + span);
    }

    long residentKilobytes() const
    {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmRSS:"))
                return std::stol(line.substr(6));
        }
        fail("no VmRSS for the program");
    }

    // CPU seconds and context switches of all threads so far.
    std::pair<double, long long> usage() const
    {
        const std::string tasks = "/proc/" + std::to_string(m_pid) + "/task";
        DIR *dir = opendir(tasks.c_str());
        if (!dir)
            fail("the program is gone");
        double cpu = 0;
        long long switches = 0;
        while (const dirent *entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            const std::string task = tasks + '/' + entry->d_name;
            unsigned long long nanoseconds = 0;
            std::ifstream(task + "/schedstat") >> nanoseconds;
            cpu += double(nanoseconds) / 1e9;
            std::ifstream status(task + "/status");
            for (std::string line; std::getline(status, line);) {
                if (line.starts_with("voluntary_ctxt_switches:")
                    || line.starts_with("nonvoluntary_ctxt_switches:"))
                    switches += std::stoll(line.substr(line.find(':') + 1));
            }
        }
        closedir(dir);
        return {cpu, switches};
    }

    void reportIdle() const
    {
        const auto [cpu0, switches0] = usage();
        std::this_thread::sleep_for(IdleSpan);
        const auto [cpu1, switches1] = usage();
        const double seconds = std::chrono::duration<double>(IdleSpan).count();
        std::printf("cpu_percent %.3f\n", (cpu1 - cpu0) / seconds * 100);
        std::printf("wakeups %.1f\n", double(switches1 - switches0) / seconds);
        std::fflush(stdout);
    }

private:
    Clock::time_point m_started;
    pid_t m_pid;
};

int usage()
{
    std::fputs("usage: zerudazer-probe launch PROGRAM\n"
               "       zerudazer-probe idle [--click X,Y]... [--minimize] [--at SECONDS] "
               "PROGRAM\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3)
        return usage();
    const std::string command = argv[1];
    int next = 2;
    std::vector<std::pair<int, int>> clicks;
    bool minimize = false;
    int at = 4;
    while (command == "idle" && next < argc - 1 && argv[next][0] == '-') {
        const std::string option = argv[next];
        int x = 0, y = 0;
        if (option == "--minimize") {
            minimize = true;
            next += 1;
        } else if (option == "--click" && std::sscanf(argv[next + 1], "%d,%d", &x, &y) == 2) {
            clicks.emplace_back(x, y);
            next += 2;
        } else if (option == "--at" && std::sscanf(argv[next + 1], "%d", &at) == 1) {
            next += 2;
        } else {
            return usage();
        }
    }
    char **programArgv = argv + next;
    std::signal(SIGINT, endChild);
    std::signal(SIGTERM, endChild);

    Display display;
    if (command == "launch") {
        Program program(programArgv);
        display.waitForMap();
        std::printf("launch_ms %.2f\n", program.millisecondsSinceStart());
        return 0;
    }
    if (command != "idle")
        return usage();

    Program program(programArgv);
    std::vector<xcb_window_t> windows {display.waitForMap()};
    program.sleepUntilSinceStart(2s);
    std::printf("rss_kb %ld\n", program.residentKilobytes());
    for (const auto &[x, y] : clicks) {
        display.click(windows.back(), x, y);
        windows.push_back(display.waitForMap());
    }
    if (minimize) {
        for (auto window = windows.rbegin(); window != windows.rend(); ++window)
            display.minimize(*window);
    }
    program.sleepUntilSinceStart(std::chrono::seconds(at));
    program.reportIdle();
    return 0;
}
