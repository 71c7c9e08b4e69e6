/* Time of one connection diagnosis, from the click on its start button to
   the start button's coming back (the worker's last post re-enables it).
     diagnose_probe.exe PELLMAR_EXE
   Pellmar reads its target (address, database port) from the settings file
   beside it. Prints "diagnose <ms> <floor ms> <last log line>", or
   "diagnose none <why>" (exit status 3). */
#include "probe_common.h"
#include "../resources/pellmar_resource.h"

/* The pauses that a full run must spend whatever the network does: each of
   the two echo tests makes four attempts of one second (a packet and a 1000 ms
   pause, or a 1000 ms receive time-out) and pauses 1000 ms after them; then
   100 ms before the system-server test and 1000 ms before the final post. */
static const double kFloorMs = 2 * (4 * 1000 + 1000) + 100 + 1000;
static const DWORD kRunTimeoutMs = 60000;

int main(int argc, char** argv)
{
    PROCESS_INFORMATION process;
    HWND settings, diagnose, diagnosis, start, log;
    double begin, end = 0;
    BOOL wasDisabled = FALSE;
    char ansi[8192];
    WCHAR wide[8192];
    char utf8[512];
    int length;
    if (argc != 2) {
        fprintf(stderr, "usage: diagnose_probe PELLMAR_EXE\n");
        return 2;
    }
    if (!StartProgram(argv[1], &process)) {
        fprintf(stderr, "diagnose_probe: cannot start %s\n", argv[1]);
        return 1;
    }
    settings = WaitForProcessWindow(process.hProcess, process.dwProcessId, NULL, 30000);
    diagnose = settings ? FindControl(settings, IDC_DIAGNOSE) : NULL;
    if (diagnose == NULL) {
        printf("diagnose none: the settings dialog has no diagnosis button\n");
        EndProgram(&process);
        return 3;
    }
    PostMessageA(settings, WM_COMMAND, MAKEWPARAM(IDC_DIAGNOSE, BN_CLICKED), (LPARAM)diagnose);
    diagnosis = WaitForProcessWindow(process.hProcess, process.dwProcessId, settings, 10000);
    start = diagnosis ? FindControl(diagnosis, IDC_START) : NULL;
    log = diagnosis ? FindControl(diagnosis, IDC_LOG) : NULL;
    if (start == NULL || log == NULL) {
        printf("diagnose none: no diagnosis dialog with start button and log\n");
        EndProgram(&process);
        return 3;
    }

    begin = NowMs();
    PostMessageA(diagnosis, WM_COMMAND, MAKEWPARAM(IDC_START, BN_CLICKED), (LPARAM)start);
    while (NowMs() - begin < kRunTimeoutMs) {
        BOOL enabled = IsWindowEnabled(start);
        if (!enabled)
            wasDisabled = TRUE;
        else if (wasDisabled) {
            end = NowMs();
            break;
        }
        Sleep(1);
    }
    length = (int)SendMessageA(log, WM_GETTEXT, sizeof(ansi), (LPARAM)ansi);
    ansi[length] = '\0';
    EndProgram(&process);
    if (end == 0) {
        printf("diagnose none: the run did not finish within %lu ms\n", kRunTimeoutMs);
        return 3;
    }
    /* The log's last line, for the reader: how the run ended. */
    while (length > 0 && (ansi[length - 1] == '\r' || ansi[length - 1] == '\n'))
        ansi[--length] = '\0';
    {
        char* last = ansi + length;
        while (last > ansi && last[-1] != '\n')
            --last;
        MultiByteToWideChar(CP_ACP, 0, last, -1, wide, 8192);
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, sizeof(utf8), NULL, NULL);
    }
    printf("diagnose %.1f %.0f %s\n", end - begin, kFloorMs, utf8);
    return 0;
}
