/*
 * Hands diagnosis texts to the dialog as counted heap copies attached to posted WM_DIAGNOSE_LOG
 * messages. A worker sets its run with SetThreadDiagnoseRun, and PostDiagnoseLog then goes through
 * that run's Post. Post's lock makes the closed check and the post one step against Close, which
 * drains the window's queue.
 */
#include "DiagnoseLog.h"

#include <cstring>

namespace {

// Each successful CopyText adds one and each FreeDiagnoseText of a non-zero lParam takes one away,
// so 0 means every copy was freed.
LONG g_nTextsInFlight = 0;
LONG g_nLiveRuns = 0;
// Per thread, so one worker's run never routes another thread's posts.
thread_local CDiagnoseRun* t_pRun = NULL;

LPSTR CopyText(LPCSTR pszText)
{
    // The length counts the terminator, so the copy is a whole C string.
    size_t n = std::strlen(pszText) + 1;
    LPSTR p = static_cast<LPSTR>(::HeapAlloc(::GetProcessHeap(), 0, n));
    if (p != NULL) {
        std::memcpy(p, pszText, n);
        ::InterlockedIncrement(&g_nTextsInFlight);
    }
    return p;
}

// Copies the text and posts it; the copy is freed again when the post fails.
BOOL PostCopy(HWND hWnd, WPARAM wParam, LPCSTR pszText)
{
    LPSTR pCopy = CopyText(pszText);
    if (pCopy == NULL)
        return FALSE;
    if (!::PostMessageA(hWnd, WM_DIAGNOSE_LOG, wParam, reinterpret_cast<LPARAM>(pCopy))) {
        FreeDiagnoseText(reinterpret_cast<LPARAM>(pCopy));
        return FALSE;
    }
    return TRUE;
}

} // namespace

CDiagnoseRun::CDiagnoseRun(HWND hWnd, const CString& strServer, int nDbPort)
    : m_hWnd(hWnd), m_strServer(strServer), m_nDbPort(nDbPort), m_nRefs(1), m_bClosed(FALSE)
{
    ::InitializeCriticalSection(&m_lock);
    ::InterlockedIncrement(&g_nLiveRuns);
}

CDiagnoseRun::~CDiagnoseRun()
{
    ::DeleteCriticalSection(&m_lock);
    ::InterlockedDecrement(&g_nLiveRuns);
}

void CDiagnoseRun::AddRef()
{
    ::InterlockedIncrement(&m_nRefs);
}

void CDiagnoseRun::Release()
{
    // The constructor starts the count at 1 for its creator; only the caller that takes it from 1
    // to 0 deletes.
    if (::InterlockedDecrement(&m_nRefs) == 0)
        delete this;
}

BOOL CDiagnoseRun::Post(WPARAM wParam, LPCSTR pszText)
{
    ::EnterCriticalSection(&m_lock);
    BOOL bPosted = !m_bClosed && PostCopy(m_hWnd, wParam, pszText);
    ::LeaveCriticalSection(&m_lock);
    return bPosted;
}

void CDiagnoseRun::Close()
{
    // Under the lock, a post either is in the queue already (and drained here)
    // or comes after and is refused: none is left behind in a dead queue.
    ::EnterCriticalSection(&m_lock);
    m_bClosed = TRUE;
    DrainDiagnoseLog(m_hWnd);
    ::LeaveCriticalSection(&m_lock);
}

LONG CDiagnoseRun::LiveCount()
{
    return ::InterlockedCompareExchange(&g_nLiveRuns, 0, 0);
}

void SetThreadDiagnoseRun(CDiagnoseRun* pRun)
{
    t_pRun = pRun;
}

BOOL PostDiagnoseLog(HWND hWnd, WPARAM wParam, LPCSTR pszText)
{
    // Texts for any other window bypass the run and its closed flag.
    if (t_pRun != NULL && t_pRun->m_hWnd == hWnd)
        return t_pRun->Post(wParam, pszText);
    return PostCopy(hWnd, wParam, pszText);
}

void FreeDiagnoseText(LPARAM lParam)
{
    // A zero lParam frees nothing and leaves the count alone.
    if (lParam == 0)
        return;
    ::HeapFree(::GetProcessHeap(), 0, reinterpret_cast<LPVOID>(lParam));
    ::InterlockedDecrement(&g_nTextsInFlight);
}

void DrainDiagnoseLog(HWND hWnd)
{
    MSG msg;
    while (::PeekMessageA(&msg, hWnd, WM_DIAGNOSE_LOG, WM_DIAGNOSE_LOG, PM_REMOVE))
        FreeDiagnoseText(msg.lParam);
}

LONG DiagnoseTextsInFlight()
{
    return ::InterlockedCompareExchange(&g_nTextsInFlight, 0, 0);
}
