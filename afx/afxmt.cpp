#include "afxmt.h"

#include <process.h>

// ---------------------------------------------------------------------------
// CWinThread

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_hThread(NULL), m_nThreadID(0), m_bAutoDelete(TRUE), m_pfnThreadProc(pfnThreadProc),
      m_pThreadParams(pParam)
{
}

CWinThread::~CWinThread()
{
    if (m_hThread != NULL)
        ::CloseHandle(m_hThread);
}

namespace {

// Started through the C runtime's thread entry, so that the runtime's per-thread
// data is set up and released with the thread.
unsigned __stdcall ThreadEntry(void* pv)
{
    CWinThread* pThread = static_cast<CWinThread*>(pv);
    UINT nResult = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
    if (pThread->m_bAutoDelete)
        delete pThread;
    return nResult;
}

} // namespace

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    CWinThread* pThread = new CWinThread(pfnThreadProc, pParam);
    // Created suspended so that the priority is in place before the procedure runs,
    // and so that the handle is stored before the thread can delete the object.
    unsigned threadId = 0;
    uintptr_t h = _beginthreadex(lpSecurityAttrs, nStackSize, ThreadEntry, pThread, CREATE_SUSPENDED, &threadId);
    if (h == 0) {
        delete pThread;
        return NULL;
    }
    pThread->m_hThread = reinterpret_cast<HANDLE>(h);
    pThread->m_nThreadID = threadId;
    pThread->SetThreadPriority(nPriority);
    if ((dwCreateFlags & CREATE_SUSPENDED) == 0)
        pThread->ResumeThread();
    return pThread;
}

// ---------------------------------------------------------------------------
// CEvent

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
    : m_hObject(::CreateEventA(lpsaAttribute, bManualReset, bInitiallyOwn, lpszName))
{
}

CEvent::~CEvent()
{
    if (m_hObject != NULL)
        ::CloseHandle(m_hObject);
}
