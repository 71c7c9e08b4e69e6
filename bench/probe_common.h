/* Helpers of the benchmark probes: start a program, find its windows and
   controls from outside the process, and measure time. Windows programs,
   built with the MinGW toolchain and run under Wine like the programs. */
#ifndef BENCH_PROBE_COMMON_H
#define BENCH_PROBE_COMMON_H

#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static inline double NowMs(void)
{
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return (double)counter.QuadPart * 1000.0 / (double)frequency.QuadPart;
}

/* Starts exe (a Windows path) in its own folder; FALSE when it cannot start. */
static inline BOOL StartProgram(const char* exe, PROCESS_INFORMATION* process)
{
    char commandLine[MAX_PATH + 3];
    char folder[MAX_PATH];
    STARTUPINFOA startup;
    char* slash;
    snprintf(commandLine, sizeof(commandLine), "\"%s\"", exe);
    snprintf(folder, sizeof(folder), "%s", exe);
    slash = strrchr(folder, '\\');
    if (slash != NULL)
        *slash = '\0';
    memset(&startup, 0, sizeof(startup));
    startup.cb = sizeof(startup);
    return CreateProcessA(NULL, commandLine, NULL, NULL, FALSE, 0, NULL,
                          slash != NULL ? folder : NULL, &startup, process);
}

static inline void EndProgram(PROCESS_INFORMATION* process)
{
    if (WaitForSingleObject(process->hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process->hProcess, 0);
        WaitForSingleObject(process->hProcess, 5000);
    }
    CloseHandle(process->hThread);
    CloseHandle(process->hProcess);
}

struct WindowSearch {
    DWORD processId;
    HWND except;
    HWND found;
};

static inline BOOL CALLBACK MatchVisibleWindow(HWND hwnd, LPARAM lParam)
{
    struct WindowSearch* search = (struct WindowSearch*)lParam;
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == search->processId && hwnd != search->except && IsWindowVisible(hwnd)) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

/* The first visible top-level window of the process other than except;
   NULL when there is none now. */
static inline HWND FindProcessWindow(DWORD processId, HWND except)
{
    struct WindowSearch search = {processId, except, NULL};
    EnumWindows(MatchVisibleWindow, (LPARAM)&search);
    return search.found;
}

/* Polls every millisecond for such a window, up to timeoutMs; NULL on time-out
   or when the process ended. */
static inline HWND WaitForProcessWindow(HANDLE process, DWORD processId, HWND except, DWORD timeoutMs)
{
    double deadline = NowMs() + timeoutMs;
    while (NowMs() < deadline) {
        HWND hwnd = FindProcessWindow(processId, except);
        if (hwnd != NULL)
            return hwnd;
        if (WaitForSingleObject(process, 1) != WAIT_TIMEOUT)
            return NULL;
    }
    return NULL;
}

struct ControlSearch {
    int id;
    HWND found;
};

static inline BOOL CALLBACK MatchControl(HWND hwnd, LPARAM lParam)
{
    struct ControlSearch* search = (struct ControlSearch*)lParam;
    if (GetDlgCtrlID(hwnd) == search->id) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

/* A control with this id anywhere below top (pages included). */
static inline HWND FindControl(HWND top, int id)
{
    struct ControlSearch search = {id, NULL};
    EnumChildWindows(top, MatchControl, (LPARAM)&search);
    return search.found;
}

static inline BOOL CALLBACK AppendStaticText(HWND hwnd, LPARAM lParam)
{
    char className[16], text[512];
    char* all = (char*)lParam;
    GetClassNameA(hwnd, className, sizeof(className));
    if (lstrcmpiA(className, "Static") == 0 && GetWindowTextA(hwnd, text, sizeof(text)) > 0 &&
        strlen(all) + strlen(text) + 2 < 1024) {
        if (all[0] != '\0')
            strcat(all, " ");
        strcat(all, text);
    }
    return TRUE;
}

/* The texts of a window's static controls (a message box's text), as UTF-8
   for the terminal; the programs' texts are in the ANSI code page. */
static inline void WindowTextsUtf8(HWND hwnd, char* out, int outSize)
{
    char ansi[1024] = "";
    WCHAR wide[1024];
    EnumChildWindows(hwnd, AppendStaticText, (LPARAM)ansi);
    MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, 1024);
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, out, outSize, NULL, NULL);
    for (char* p = out; *p; ++p)
        if (*p == '\r' || *p == '\n')
            *p = ' ';
}

static inline int CompareDoubles(const void* a, const void* b)
{
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

static inline double Median(double* values, int count)
{
    qsort(values, count, sizeof(double), CompareDoubles);
    return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

#endif
