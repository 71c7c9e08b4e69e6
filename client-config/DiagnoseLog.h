// How the diagnosis worker and its probes hand their texts to the dialog.
//
// Every text is posted as WM_DIAGNOSE_LOG with lParam pointing at a heap copy
// of its own, so the sender goes on at once and the text stays unchanged until
// the dialog has appended it. The copy belongs to the message: the dialog's
// handler frees it after appending; the sender frees it when the post fails;
// the dialog frees whatever is still queued for it when its window goes.
//
// A run of the diagnosis (CDiagnoseRun) also carries the target of that run, so
// that a worker that outlives its dialog keeps testing what it was started on.
#ifndef PELLMAR_DIAGNOSELOG_H
#define PELLMAR_DIAGNOSELOG_H

#include "afxwin.h"

// wParam: 1 on the worker's final text, else 0. lParam: the text (GBK, with its
// own line breaks). Always posted, never sent.
#define WM_DIAGNOSE_LOG (WM_USER + 100)

// One run of the diagnosis: its target and the state of its channel to the
// dialog's window. Shared by the dialog and the worker; the last one to let go
// deletes it.
class CDiagnoseRun
{
public:
    CDiagnoseRun(HWND hWnd, const CString& strServer, int nDbPort);

    void AddRef();
    void Release();

    // Posts a copy of text to the run's window unless the window has gone.
    BOOL Post(WPARAM wParam, LPCSTR pszText);
    // Called by the dialog when its window goes (on its own thread): no post
    // gets through any more, and the texts still queued for the window are freed.
    void Close();

    const HWND m_hWnd;
    const CString m_strServer;
    const int m_nDbPort;

    // Runs not yet deleted (tests wait for the workers to end).
    static LONG LiveCount();

private:
    ~CDiagnoseRun();
    CDiagnoseRun(const CDiagnoseRun&) = delete;
    CDiagnoseRun& operator=(const CDiagnoseRun&) = delete;

    LONG m_nRefs;
    BOOL m_bClosed;
    CRITICAL_SECTION m_lock;    // makes "not closed, post" one step against Close
};

// The run whose worker is the calling thread, if any (set by the worker).
void SetThreadDiagnoseRun(CDiagnoseRun* pRun);

// Posts text as WM_DIAGNOSE_LOG to hWnd: through the calling thread's run when
// it targets hWnd, else directly. FALSE when the text was not posted (it has
// been freed then).
BOOL PostDiagnoseLog(HWND hWnd, WPARAM wParam, LPCSTR pszText);

// Frees the text of a WM_DIAGNOSE_LOG message once it has been read.
void FreeDiagnoseText(LPARAM lParam);

// Removes the WM_DIAGNOSE_LOG messages still queued for hWnd on this thread and
// frees their texts.
void DrainDiagnoseLog(HWND hWnd);

// Texts posted or being posted and not yet freed (tests check for leaks).
LONG DiagnoseTextsInFlight();

#endif
