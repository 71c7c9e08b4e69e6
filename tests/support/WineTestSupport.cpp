/*
 * Helpers for tests that drive windows of this thread or of child processes. RunModalWithScript
 * and MessageBoxWatcher both act from inside a modal loop. The first uses a one-shot thread timer
 * whose callback reaches its run through g_modalRun. The second uses a CBT hook on this thread
 * that sees each activation and reaches the newest watcher through g_watcher. Both globals are
 * saved and restored, so runs and watchers nest. Other helpers manage the TAVRO registry key,
 * environment variables and the ConfigDsn log. RunProgram starts an executable, polls for its
 * window, scripts it and collects the exit code.
 */
#include "WineTestSupport.h"

#include <gtest/gtest.h>

#include <sddl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// done is set just before the script starts; RunModalWithScript reads it afterwards to tell
// whether the script ran.
struct ModalRun
{
    CDialog* dlg;
    const std::function<void(CDialog&)>* script;
    bool done;
};
ModalRun* g_modalRun = NULL;

// Killing the timer first makes it fire once, even if the script runs a message loop of its own.
void CALLBACK ModalTimerProc(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    ::KillTimer(NULL, idEvent);
    ModalRun* run = g_modalRun;
    if (run == NULL || run->done)
        return;
    run->done = true;
    // The handle is taken before the script, which may end the dialog; IsWindow then avoids ending
    // a window that is gone.
    HWND h = run->dlg->m_hWnd;
    (*run->script)(*run->dlg);
    if (::IsWindow(h))
        ::EndDialog(h, IDCANCEL);
}

// The icon of a message box as the system lays it out.
const int kMessageBoxIconId = 0x440;

// The hook procedure is static, so it reaches the newest watcher through this global.
MessageBoxWatcher* g_watcher = NULL;

struct ProcessWindowSearch
{
    DWORD pid;
    bool (*match)(HWND);
    HWND found;
};

// Accepts only visible windows of the given process that match approves, and stops at the first
// one.
BOOL CALLBACK FindProcessWindow(HWND hWnd, LPARAM lParam)
{
    ProcessWindowSearch* search = reinterpret_cast<ProcessWindowSearch*>(lParam);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    if (pid != search->pid || !::IsWindowVisible(hWnd) || !search->match(hWnd))
        return TRUE;
    search->found = hWnd;
    return FALSE;
}

} // namespace

INT_PTR RunModalWithScript(CDialog& dlg, const std::function<void(CDialog&)>& script)
{
    ModalRun run = { &dlg, &script, false };
    ModalRun* previous = g_modalRun;
    g_modalRun = &run;
    // The timer can fire only once DoModal's loop dispatches messages, that is, after the dialog
    // is up.
    UINT_PTR timer = ::SetTimer(NULL, 0, 1, ModalTimerProc);
    INT_PTR result = dlg.DoModal();
    g_modalRun = previous;
    // A dialog that never opened, or closed before its script could run,
    // tested nothing.
    if (result == -1)
        ADD_FAILURE() << "the dialog did not open (error " << ::GetLastError() << ")";
    // A run that never reached its script still has its timer pending; it is killed here so it
    // cannot fire later.
    if (!run.done) {
        ::KillTimer(NULL, timer);
        ADD_FAILURE() << "the dialog closed before its script ran";
    }
    return result;
}

void PumpMessages()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

bool PumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    for (;;) {
        PumpMessages();
        if (done())
            return true;
        // Unsigned subtraction keeps the elapsed time right across GetTickCount's wraparound. The
        // wait below lasts up to 20 ms, or ends when input arrives.
        if (::GetTickCount() - start > timeoutMs)
            return false;
        ::MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
    }
}

HICON SystemIcon(LPCSTR id)
{
    return ::LoadIconA(NULL, id);
}

// Each watcher becomes the active one. Watchers must be destroyed in reverse order of construction
// for g_watcher to return to the outer one.
MessageBoxWatcher::MessageBoxWatcher(bool bUnexpected) : m_previous(g_watcher), m_bUnexpected(bUnexpected)
{
    g_watcher = this;
    m_hook = ::SetWindowsHookExA(WH_CBT, CbtProc, NULL, ::GetCurrentThreadId());
}

MessageBoxWatcher::~MessageBoxWatcher()
{
    ::UnhookWindowsHookEx(m_hook);
    g_watcher = m_previous;
}

LRESULT CALLBACK MessageBoxWatcher::CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    // Every code is passed on to the next hook, so other hooks on the thread still see it.
    if (nCode == HCBT_ACTIVATE && g_watcher != NULL)
        g_watcher->OnActivate(reinterpret_cast<HWND>(wParam));
    return ::CallNextHookEx(NULL, nCode, wParam, lParam);
}

void MessageBoxWatcher::OnActivate(HWND hWnd)
{
    char cls[32] = "";
    ::GetClassNameA(hWnd, cls, sizeof(cls));
    // The programs' own dialogs belong to the program's module; a message box
    // does not.
    HINSTANCE owner = (HINSTANCE)::GetWindowLongPtrA(hWnd, GWLP_HINSTANCE);
    // A box must be a standard dialog, must not come from the executable's module, and must have
    // the message text control.
    if (lstrcmpA(cls, "#32770") != 0 || owner == ::GetModuleHandleA(NULL) ||
        ::GetDlgItem(hWnd, kMessageBoxTextId) == NULL)
        return;
    // Activation repeats when focus comes back to a box already answered.
    for (const SeenMessageBox& seen : m_seen)
        if (seen.box == hWnd)
            return;
    SeenMessageBox box;
    box.box = hWnd;
    box.caption = WindowText(hWnd);
    box.text = WindowText(::GetDlgItem(hWnd, kMessageBoxTextId));
    box.owner = ::GetWindow(hWnd, GW_OWNER);
    HWND icon = ::GetDlgItem(hWnd, kMessageBoxIconId);
    // The icon is read only when its control is visible; otherwise it stays NULL.
    box.icon = (icon && (::GetWindowLongPtrA(icon, GWL_STYLE) & WS_VISIBLE)) ? (HICON)::SendMessageA(icon, STM_GETICON, 0, 0) : NULL;
    static const int kButtons[] = { IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO };
    for (int id : kButtons) {
        HWND b = ::GetDlgItem(hWnd, id);
        // The box is not shown yet at activation: look at the buttons' own style.
        if (b && (::GetWindowLongPtrA(b, GWL_STYLE) & WS_VISIBLE))
            box.buttons.push_back(id);
    }
    // Answers are used in the order the boxes appear, with IDOK once the queue is empty. The
    // answer is then posted as a button click.
    int answer = IDOK;
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    m_seen.push_back(box);
    if (m_bUnexpected)
        ADD_FAILURE() << "unexpected message box \"" << box.caption << "\": " << box.text;
    ::PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
}

// Deletes the key with all its subkeys. The result is ignored, so a missing key is fine.
void ScopedTavroKey::Delete()
{
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO");
}

namespace {

// Gives the key the access list of an SDDL text.
bool SetTavroKeyAccess(HKEY hKey, const char* pszSddl)
{
    PSECURITY_DESCRIPTOR sd = NULL;
    // The conversion allocates the descriptor, which is why LocalFree follows. Only the DACL is
    // replaced.
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorA(pszSddl, SDDL_REVISION_1, &sd, NULL))
        return false;
    LONG status = ::RegSetKeySecurity(hKey, DACL_SECURITY_INFORMATION, sd);
    ::LocalFree(sd);
    return status == ERROR_SUCCESS;
}

} // namespace

ScopedReadOnlyTavroKey::ScopedReadOnlyTavroKey() : m_bReadOnly(false)
{
    HKEY h;
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO", 0, NULL, 0, KEY_ALL_ACCESS, NULL, &h, NULL) !=
        ERROR_SUCCESS)
        return;
    // Stays false when the key cannot be created or its access list cannot be set.
    m_bReadOnly = SetTavroKeyAccess(h, "D:P(A;;KR;;;WD)");
    ::RegCloseKey(h);
}

ScopedReadOnlyTavroKey::~ScopedReadOnlyTavroKey()
{
    HKEY h;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO", 0, WRITE_DAC, &h) == ERROR_SUCCESS) {
        // Full access is given back before the delete, which the read-only list would otherwise
        // refuse.
        SetTavroKeyAccess(h, "D:P(A;;KA;;;WD)");
        ::RegCloseKey(h);
    }
    ScopedTavroKey::Delete();
}

std::string GetEnv(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

ScopedEnvironmentValue::ScopedEnvironmentValue(const char* name, const std::string& value) : m_name(name)
{
    DWORD length = ::GetEnvironmentVariableA(name, m_previous, sizeof(m_previous));
    // A zero length (unset or empty) or a value that does not fit in m_previous counts as no
    // value, so the destructor removes the variable.
    m_hadValue = length != 0 && length < sizeof(m_previous);
    ::SetEnvironmentVariableA(name, value.c_str());
}

ScopedEnvironmentValue::~ScopedEnvironmentValue()
{
    ::SetEnvironmentVariableA(m_name, m_hadValue ? m_previous : NULL);
}

// A REQUEST line gives, in order: a word, the request number, a word, the config mode, a word, and
// the rest of the line as the driver. ATTR lines add attributes, and END commits the request. A
// request without END is dropped. A missing log gives an empty list.
std::vector<ConfigDsnRequest> ReadConfigDsnLog()
{
    std::vector<ConfigDsnRequest> requests;
    std::ifstream in(GetEnv("TAVRO_CONFIGDSN_LOG").c_str(), std::ios::binary);
    std::string line;
    ConfigDsnRequest current;
    while (std::getline(in, line)) {
        // Carriage returns are stripped so that logs with CRLF line ends parse the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.compare(0, 8, "REQUEST ") == 0) {
            current = ConfigDsnRequest();
            std::istringstream fields(line);
            std::string word;
            fields >> word >> current.request >> word >> current.configMode >> word;
            std::getline(fields, current.driver);
            if (!current.driver.empty() && current.driver[0] == ' ')
                current.driver.erase(0, 1);
        } else if (line.compare(0, 5, "ATTR ") == 0) {
            current.attributes.push_back(line.substr(5));
        } else if (line == "END") {
            requests.push_back(current);
        }
    }
    return requests;
}

void ClearConfigDsnLog()
{
    // Opening with truncation empties the log, and creates the file if it is absent.
    std::ofstream out(GetEnv("TAVRO_CONFIGDSN_LOG").c_str(), std::ios::binary | std::ios::trunc);
}

std::string WindowText(HWND hWnd)
{
    // Text longer than 4095 bytes is cut off.
    char buf[4096] = "";
    ::GetWindowTextA(hWnd, buf, sizeof(buf));
    return buf;
}

HWND WaitForProcessWindow(DWORD pid, bool (*match)(HWND), DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    for (;;) {
        ProcessWindowSearch search = { pid, match, NULL };
        ::EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
        // The search runs at least once, even with a zero timeout, and repeats every 50 ms.
        if (search.found != NULL || ::GetTickCount() - start > timeoutMs)
            return search.found;
        ::Sleep(50);
    }
}

std::string RemoteControlText(HWND hWnd)
{
    char text[1024] = "";
    ::SendMessageA(hWnd, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
    return text;
}

DWORD RunProgram(const std::string& exePath, bool (*match)(HWND),
                 const std::function<void(HWND wnd, DWORD pid)>& script)
{
    STARTUPINFOA startup;
    std::memset(&startup, 0, sizeof(startup));
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process;
    std::string commandLine = "\"" + exePath + "\"";
    // The command line is copied into a writable string because CreateProcess may write to it. The
    // executable path is quoted so that paths with spaces stay one argument.
    if (!::CreateProcessA(exePath.c_str(), &commandLine[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                          &process)) {
        ADD_FAILURE() << exePath << " could not be started: error " << ::GetLastError();
        return kProgramDidNotEnd;
    }
    HWND wnd = match != NULL ? WaitForProcessWindow(process.dwProcessId, match, 30000) : NULL;
    EXPECT_TRUE(match == NULL || wnd != NULL) << "the window of " << exePath << " did not open";
    if (wnd != NULL) {
        script(wnd, process.dwProcessId);
        ::PostMessageA(wnd, WM_COMMAND, IDCANCEL, 0);
    }
    DWORD exitCode = kProgramDidNotEnd;
    // After 20 s the process is terminated, and the exit code stays kProgramDidNotEnd.
    if (::WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "the program did not end";
        ::TerminateProcess(process.hProcess, 1);
        ::WaitForSingleObject(process.hProcess, 5000);
    } else {
        ::GetExitCodeProcess(process.hProcess, &exitCode);
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return exitCode;
}
