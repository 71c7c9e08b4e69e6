// Helpers for tests that drive the programs' real windows under Wine: modal
// dialogs run with a script, message boxes read and answered, the registry key
// of the programs kept as the test found it, and the log of the ODBC installer
// stand-in.
#ifndef TESTS_WINETESTSUPPORT_H
#define TESTS_WINETESTSUPPORT_H

#include "afxwin.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// Runs dlg modally; once it is up, script(dlg) runs inside its message loop,
// then the dialog is ended with IDCANCEL unless the script ended it already.
// A dialog that does not open, or ends before the script has run, is a test
// failure.
INT_PTR RunModalWithScript(CDialog& dlg, const std::function<void(CDialog&)>& script);

// Lets posted and sent messages of this thread be handled (for example a
// posted private message) while a script runs.
void PumpMessages();

// Handles this thread's messages until done() holds; false after timeoutMs.
bool PumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs);

// A message box as the user saw it.
struct SeenMessageBox
{
    std::string text;
    std::string caption;
    HWND box;                   // the box's own window
    HWND owner;
    HICON icon;                 // NULL when the box shows none
    std::vector<int> buttons;   // ids of its push buttons
};

// Watches this thread for message boxes while it lives: records each one and
// answers it with the next queued answer (IDOK when none is queued).
class MessageBoxWatcher
{
public:
    // bUnexpected: every box seen is a test failure (the watcher that test
    // programs keep for the whole run, so that no forgotten box hangs them).
    explicit MessageBoxWatcher(bool bUnexpected = false);
    ~MessageBoxWatcher();
    void QueueAnswer(int id) { m_answers.push_back(id); }
    const std::vector<SeenMessageBox>& Seen() const { return m_seen; }

private:
    static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam);
    void OnActivate(HWND hWnd);
    HHOOK m_hook;
    std::deque<int> m_answers;
    std::vector<SeenMessageBox> m_seen;
    MessageBoxWatcher* m_previous;
    bool m_bUnexpected;
};

// The text control of a message box as the system lays it out.
const int kMessageBoxTextId = 0xFFFF;

// Icons of the system as message boxes show them.
HICON SystemIcon(LPCSTR id);

// Deletes HKLM\SOFTWARE\TAVRO before and after a test (the tests own it).
class ScopedTavroKey
{
public:
    ScopedTavroKey() { Delete(); }
    ~ScopedTavroKey() { Delete(); }
    static void Delete();
};

// HKLM\SOFTWARE\TAVRO made readable only (DACL D:P(A;;KR;;;WD)), as on a
// machine where the programs run without administrator rights: opening it
// for writing is refused. The destructor gives full access back and deletes
// the key.
class ScopedReadOnlyTavroKey
{
public:
    ScopedReadOnlyTavroKey();
    ~ScopedReadOnlyTavroKey();
    // Whether the key was made read-only (a test cannot go on otherwise).
    bool IsReadOnly() const { return m_bReadOnly; }

private:
    bool m_bReadOnly;
};

// One request that reached the installer stand-in.
struct ConfigDsnRequest
{
    int request;
    int configMode;
    std::string driver;
    std::vector<std::string> attributes;
};

// The stand-in's log (path in TAVRO_CONFIGDSN_LOG).
std::vector<ConfigDsnRequest> ReadConfigDsnLog();
void ClearConfigDsnLog();

// The text of a window (GBK bytes).
std::string WindowText(HWND hWnd);

// Environment value, or "" when unset.
std::string GetEnv(const char* name);

// An environment variable of this process, and so of the programs it starts,
// set while this lives; its earlier value is put back afterwards.
class ScopedEnvironmentValue
{
public:
    ScopedEnvironmentValue(const char* name, const std::string& value);
    ~ScopedEnvironmentValue();

private:
    const char* m_name;
    char m_previous[1024];
    bool m_hadValue;
};

// The visible top-level window of process pid that match accepts; NULL after
// timeoutMs.
HWND WaitForProcessWindow(DWORD pid, bool (*match)(HWND), DWORD timeoutMs);

// The text of a control of another process: GetWindowText would give the
// text it was created with, not what it holds now.
std::string RemoteControlText(HWND hWnd);

// RunProgram's exit code when the program could not be started or did not end.
const DWORD kProgramDidNotEnd = 0xFFFFFFFF;

// Runs the program at exePath as a process of its own; once its top-level
// window that match accepts is up, script drives it and the window is then
// sent IDCANCEL. A window that does not open and a program that does not end
// by itself are test failures. match NULL: a program without a window, which
// runs to its end. The program's exit code.
DWORD RunProgram(const std::string& exePath, bool (*match)(HWND),
                 const std::function<void(HWND wnd, DWORD pid)>& script);

#endif
