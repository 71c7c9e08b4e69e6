/* Time from starting a program to its first visible window, for a program
   and its floor, measured in turns so that both see the same machine.
     startup_probe.exe RUNS EXE FLOOR_EXE
   Starts each program once unmeasured (Wine's first start loads more), then
   RUNS times each, alternating, each run ended before the next. Prints
     startup <median ms of EXE> <median ms of FLOOR_EXE> <EXE's window class>
   Exit status 1 when a program shows no window within 30 s. */
#include "probe_common.h"

/* One start; the time to the first visible window, or -1. */
static double TimeToWindow(const char* exe, char* className, int classNameSize)
{
    PROCESS_INFORMATION process;
    double start = NowMs(), elapsed;
    HWND hwnd;
    if (!StartProgram(exe, &process)) {
        fprintf(stderr, "startup_probe: cannot start %s (error %lu)\n", exe, GetLastError());
        return -1;
    }
    hwnd = WaitForProcessWindow(process.hProcess, process.dwProcessId, NULL, 30000);
    elapsed = NowMs() - start;
    if (hwnd == NULL)
        fprintf(stderr, "startup_probe: %s showed no window\n", exe);
    else if (className != NULL)
        GetClassNameA(hwnd, className, classNameSize);
    EndProgram(&process);
    return hwnd != NULL ? elapsed : -1;
}

int main(int argc, char** argv)
{
    int runs = argc == 4 ? atoi(argv[1]) : 0;
    double times[64], floorTimes[64];
    char className[64] = "";
    if (runs < 1 || runs > 64) {
        fprintf(stderr, "usage: startup_probe RUNS EXE FLOOR_EXE\n");
        return 2;
    }
    if (TimeToWindow(argv[2], NULL, 0) < 0 || TimeToWindow(argv[3], NULL, 0) < 0)
        return 1;
    for (int i = 0; i < runs; ++i) {
        times[i] = TimeToWindow(argv[2], className, sizeof(className));
        floorTimes[i] = TimeToWindow(argv[3], NULL, 0);
        if (times[i] < 0 || floorTimes[i] < 0)
            return 1;
    }
    printf("startup %.1f %.1f %s\n", Median(times, runs), Median(floorTimes, runs), className);
    return 0;
}
