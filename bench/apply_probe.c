/* Time of the wizard's apply at its data-source step, as the user sees it:
   from the click on the apply button to the message box that reports the
   outcome.
     apply_probe.exe RUNS DORVANE_EXE LOGIN PASSWORD PORT
   Each run starts the wizard afresh, types login, password and port into the
   data-source page and clicks apply. Prints "apply <median ms> <box text>",
   or "apply none <why>" (exit status 3) when the step shows no outcome. */
#include "probe_common.h"
#include "../resources/dorvane_resource.h"

/* Longest wait for the outcome: the connection, the catalog and the port
   probe (3 s at most) fit well inside. */
static const DWORD kOutcomeTimeoutMs = 30000;

int main(int argc, char** argv)
{
    int runs = argc == 6 ? atoi(argv[1]) : 0;
    double times[32];
    char boxText[1024] = "";
    if (runs < 1 || runs > 32) {
        fprintf(stderr, "usage: apply_probe RUNS DORVANE_EXE LOGIN PASSWORD PORT\n");
        return 2;
    }
    for (int i = 0; i < runs; ++i) {
        PROCESS_INFORMATION process;
        HWND wizard, login, password, port, apply, box;
        double start;
        if (!StartProgram(argv[2], &process)) {
            fprintf(stderr, "apply_probe: cannot start %s\n", argv[2]);
            return 1;
        }
        wizard = WaitForProcessWindow(process.hProcess, process.dwProcessId, NULL, 30000);
        login = wizard ? FindControl(wizard, IDC_LOGIN) : NULL;
        password = wizard ? FindControl(wizard, IDC_PASSWORD) : NULL;
        port = wizard ? FindControl(wizard, IDC_SQLPORT) : NULL;
        apply = wizard ? FindControl(wizard, IDC_APPLY) : NULL;
        if (!login || !password || !port || !apply) {
            printf("apply none: the wizard has no data-source page with login, password, port and apply\n");
            EndProgram(&process);
            return 3;
        }
        SendMessageA(login, WM_SETTEXT, 0, (LPARAM)argv[3]);
        SendMessageA(password, WM_SETTEXT, 0, (LPARAM)argv[4]);
        SendMessageA(port, WM_SETTEXT, 0, (LPARAM)argv[5]);

        start = NowMs();
        PostMessageA(GetParent(apply), WM_COMMAND, MAKEWPARAM(IDC_APPLY, BN_CLICKED), (LPARAM)apply);
        box = WaitForProcessWindow(process.hProcess, process.dwProcessId, wizard, kOutcomeTimeoutMs);
        times[i] = NowMs() - start;
        if (box == NULL) {
            printf("apply none: no outcome within %lu ms\n", kOutcomeTimeoutMs);
            EndProgram(&process);
            return 3;
        }
        WindowTextsUtf8(box, boxText, sizeof(boxText));
        EndProgram(&process);
    }
    printf("apply %.1f %s\n", Median(times, runs), boxText);
    return 0;
}
