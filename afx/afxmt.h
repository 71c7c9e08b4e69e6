// Threads and events of the class-library layer.
#ifndef AFX_AFXMT_H
#define AFX_AFXMT_H

#include <windows.h>

// A worker thread's procedure: its parameter in, its exit code out.
typedef UINT (*AFX_THREADPROC)(LPVOID pParam);

// A worker thread. AfxBeginThread makes one that deletes itself (and closes its
// handle) when the thread procedure returns, so the caller need not keep it.
class CWinThread
{
public:
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    virtual ~CWinThread();

    operator HANDLE() const { return m_hThread; }
    BOOL SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }

    HANDLE m_hThread;
    DWORD m_nThreadID;
    BOOL m_bAutoDelete;     // delete this object when the thread ends
    AFX_THREADPROC m_pfnThreadProc;
    LPVOID m_pThreadParams;

private:
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;
};

// Starts pfnThreadProc(pParam) on a new thread with the given priority. With
// CREATE_SUSPENDED in dwCreateFlags the thread waits for ResumeThread. NULL
// when the thread cannot be created.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                           int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = NULL);

// A kernel event object; by default auto-reset and not signalled.
class CEvent
{
public:
    explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE, LPCSTR lpszName = NULL,
                    LPSECURITY_ATTRIBUTES lpsaAttribute = NULL);
    ~CEvent();

    BOOL SetEvent() { return ::SetEvent(m_hObject); }
    BOOL ResetEvent() { return ::ResetEvent(m_hObject); }
    // For the wait functions.
    operator HANDLE() const { return m_hObject; }

    HANDLE m_hObject;

private:
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;
};

#endif
