// Runs one window's polling in steady state for callgrind: only zerudazer_measured_tick is
// collected, so the total divided by the number of calls is the cost of one 10 ms period. The
// event loop runs between calls, as it does in the program, so the repaints a tick asks for
// happen outside the count; the windows' own timers are stopped. The heap allocations made
// inside the measured calls are counted here and printed, apart for the calls that switch a
// light and those that leave every light as it was.
//
//   zerudazer-tickcost main|refused|settings|baseline TICKS
//   zerudazer-tickcost version

#include "baselinewindow.h"
#include "form1.h"
#include "form2.h"
#include "measured.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

thread_local bool counting = false;
long allocations = 0;

std::function<void()> measuredTick;

} // namespace

// Stands in for the C allocator, which glibc keeps under its __libc_ names; operator new and
// Qt's containers end up here as well.
extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *pointer, size_t size);

void *malloc(size_t size)
{
    allocations += counting;
    return __libc_malloc(size);
}

void *calloc(size_t count, size_t size)
{
    allocations += counting;
    return __libc_calloc(count, size);
}

void *realloc(void *pointer, size_t size)
{
    allocations += counting;
    return __libc_realloc(pointer, size);
}

__attribute__((noinline)) void zerudazer_measured_tick()
{
    counting = true;
    measuredTick();
    counting = false;
}
}

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "version") == 0) {
        std::printf("%s\n", qVersion());
        return 0;
    }
    if (argc != 3) {
        std::fputs("usage: zerudazer-tickcost main|refused|settings|baseline TICKS\n"
                   "       zerudazer-tickcost version\n",
                   stderr);
        return 2;
    }
    const char *what = argv[1];
    const int ticks = std::atoi(argv[2]);

    QApplication app(argc, argv);
    Zerudazer::Form1 form1;
    BaselineWindow baseline;
    if (std::strcmp(what, "baseline") == 0) {
        baseline.show();
        stopTimers(&baseline);
        measuredTick = [&] { baseline.tick(); };
    } else {
        form1.show();
        stopTimers(&form1);
        measuredTick = [&] { form1.tick(); };
        if (std::strcmp(what, "refused") == 0) {
            // A long paste that is no number: beyond the double range.
            form1.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QString(32767, u'1'));
        }
        if (std::strcmp(what, "settings") == 0) {
            form1.findChild<QPushButton *>(QStringLiteral("Command3"))->click();
            auto *form2 = form1.findChild<Zerudazer::Form2 *>();
            QCoreApplication::processEvents();
            stopTimers(form2);
            measuredTick = [&form1, form2] {
                form1.tick();
                form2->tick();
            };
        }
    }

    // A first round, not counted, reaches the steady state: the result written, every light
    // switched once.
    for (int tick = 0; tick < ticks; ++tick) {
        measuredTick();
        QCoreApplication::processEvents();
    }
    const auto lights = [&] { return lightStates(&form1) + lightStates(&baseline); };
    long quietTicks = 0, quietAllocations = 0, switchingAllocations = 0;
    for (int tick = 0; tick < ticks; ++tick) {
        const QString before = lights();
        const long allocationsBefore = allocations;
        zerudazer_measured_tick();
        const long made = allocations - allocationsBefore;
        if (lights() == before) {
            ++quietTicks;
            quietAllocations += made;
        } else {
            switchingAllocations += made;
        }
        QCoreApplication::processEvents();
    }
    std::printf("quiet_ticks %ld\nquiet_allocations %ld\n", quietTicks, quietAllocations);
    std::printf("switching_ticks %ld\nswitching_allocations %ld\n", ticks - quietTicks,
                switchingAllocations);
    return 0;
}
