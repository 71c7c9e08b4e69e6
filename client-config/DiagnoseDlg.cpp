/*
 * Runs the connection diagnosis. The start button creates a CDiagnoseRun block holding the window,
 * server and port, and starts a worker thread on it. The worker checks TCP/IP, pings the loopback
 * address and the server, then tries TCP connections to the database port and to port 30015,
 * posting each result text to the dialog, which appends it to its log. The dialog and the worker
 * each hold a reference to the block; the dialog closes and releases its own on a new start, on
 * destroy and in its destructor.
 */
#include "DiagnoseDlg.h"
#include "NetworkProbes.h"

// Auto-reset and created unset; OnStart sets it before a run's first append waits on it.
CEvent g_evLog(FALSE, FALSE, NULL, NULL);
// Copies of the last started target; the worker reads its own copies from its run block, not
// these.
CString g_strServer;
int g_nDbPort = 1433;

namespace {

const char kLoopbackAddress[] = "127.0.0.1";
const UINT kSystemServerPort = 30015;
const DWORD kPauseBeforeServerTestMs = 100;
const DWORD kPauseBeforeFinalTextMs = 1000;
const DWORD kEndBeepHz = 300;
const DWORD kEndBeepMs = 400;
// The wParam of the run's last text; only that text re-enables the start button and beeps.
const WPARAM kFinalText = 1;

// Sets the log event again on every way out of an append.
class CLogEventGuard
{
public:
    // Waits without limit, so appends take turns: each blocks until the previous guard's
    // destructor sets the event.
    CLogEventGuard()
    {
        ::WaitForSingleObject(g_evLog, INFINITE);
        g_evLog.ResetEvent();
    }
    ~CLogEventGuard() { g_evLog.SetEvent(); }
};

// Frees a posted text however its handler is left.
class CPostedText
{
public:
    explicit CPostedText(LPARAM lParam) : m_lParam(lParam) {}
    ~CPostedText() { FreeDiagnoseText(m_lParam); }
    LPCSTR Text() const { return reinterpret_cast<LPCSTR>(m_lParam); }

private:
    LPARAM m_lParam;
};

// The worker's part of a run: the run is known to this thread while it works,
// and released when it ends.
class CWorkerRun
{
public:
    explicit CWorkerRun(CDiagnoseRun* pRun) : m_pRun(pRun) { SetThreadDiagnoseRun(pRun); }
    ~CWorkerRun()
    {
        SetThreadDiagnoseRun(NULL);
        m_pRun->Release();
    }

private:
    CDiagnoseRun* m_pRun;
};

} // namespace

BEGIN_MESSAGE_MAP(CDiagnoseDlg, CDialog)
    ON_BN_CLICKED(IDC_START, OnStart)
    ON_MESSAGE(WM_DIAGNOSE_LOG, OnDiagnoseLog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDiagnoseDlg::CDiagnoseDlg(CWnd* pParent)
    : CDialog(CDiagnoseDlg::IDD, pParent), m_strLog(""), m_nDbPort(0), m_pRun(NULL)
{
}

CDiagnoseDlg::~CDiagnoseDlg()
{
    CloseRun();
}

void CDiagnoseDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_START, m_btnStart);
    DDX_Control(pDX, IDOK, m_btnClose);
    DDX_Control(pDX, IDC_LOG, m_editLog);
    DDX_Text(pDX, IDC_LOG, m_strLog);
}

BOOL CDiagnoseDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    return TRUE;
}

void CDiagnoseDlg::OnStart()
{
    // Sets the event so this run's first append does not block.
    g_evLog.SetEvent();
    m_strLog = "";
    UpdateData(FALSE);
    g_strServer = m_strServer;
    g_nDbPort = m_nDbPort;

    // The worker gets the target in a block of its own: a later run, from this
    // dialog or another, never changes what an earlier worker still reads.
    CloseRun();
    // m_pRun is the dialog's reference, given up in CloseRun.
    m_pRun = new CDiagnoseRun(m_hWnd, m_strServer, (int)m_nDbPort);
    m_pRun->AddRef();   // the worker's reference
    // When the thread cannot start, the worker's reference is dropped here, because no CWorkerRun
    // will exist to drop it.
    if (AfxBeginThread(DiagnoseThreadProc, m_pRun, THREAD_PRIORITY_NORMAL, 0, 0, NULL) == NULL)
        m_pRun->Release();
    // Only OnDiagnoseLog, on the kFinalText post, enables it again.
    m_btnStart.EnableWindow(FALSE);
}

LRESULT CDiagnoseDlg::OnDiagnoseLog(WPARAM wParam, LPARAM lParam)
{
    CPostedText text(lParam);
    {
        CLogEventGuard guard;
        if (text.Text() != NULL)
            m_strLog += text.Text();
        // Pushes m_strLog into the edit control through the DDX_Text in DoDataExchange; a NULL
        // text still refreshes it.
        UpdateData(FALSE);
    }
    if (wParam == kFinalText) {
        m_btnStart.EnableWindow(TRUE);
        ::Beep(kEndBeepHz, kEndBeepMs);
    }
    return 0;
}

void CDiagnoseDlg::OnDestroy()
{
    // The worker may still be running: its texts from now on are refused, and
    // those already queued for this window are freed here.
    CloseRun();
    DrainDiagnoseLog(m_hWnd);
    CDialog::OnDestroy();
}

void CDiagnoseDlg::CloseRun()
{
    if (m_pRun == NULL)
        return;
    // Close comes before Release, so the run is marked closed while this reference still keeps it.
    m_pRun->Close();
    m_pRun->Release();
    m_pRun = NULL;
}

UINT DiagnoseThreadProc(LPVOID pParam)
{
    CDiagnoseRun* pRun = static_cast<CDiagnoseRun*>(pParam);
    CWorkerRun worker(pRun);
    const HWND hWnd = pRun->m_hWnd;
    // A reference into the block, valid because the worker's reference lasts until CWorkerRun is
    // destroyed at return.
    const CString& strServer = pRun->m_strServer;
    const int nDbPort = pRun->m_nDbPort;

    CString text;
    BOOL bTcpIp = CheckTcpIp(text);
    // The text is posted whatever CheckTcpIp returned, so a failed check still shows its text.
    PostDiagnoseLog(hWnd, 0, text);
    if (!bTcpIp)
        return (UINT)-1;

    BOOL bAllPassed = TRUE;

    PostDiagnoseLog(hWnd, 0, "检测本机网络（网卡）...\r\n");
    // The reply count decides the step: zero ends the run, one to three only adds a warning and
    // goes on.
    int nReplies = PingHost(kLoopbackAddress, hWnd);
    PostDiagnoseLog(hWnd, 0, "\r\n");
    if (nReplies == 0) {
        PostDiagnoseLog(hWnd, 0, "测试失败！\r\n解决方案：检查网卡和网卡驱动程序。");
        return (UINT)-1;
    }
    if (nReplies < 4)
        PostDiagnoseLog(hWnd, 0, "网卡工作不正常。\r\n解决方案：更新网卡驱动程序或者更换网卡。\r\n\r\n");

    PostDiagnoseLog(hWnd, 0, "检测服务器连接...\r\n");
    nReplies = PingHost(strServer, hWnd);
    if (nReplies == 0) {
        PostDiagnoseLog(hWnd, 0, "测试失败！\r\n解决方案：服务器IP地址是否正确？\r\n检查网线接头和交换机状态。\r\n\r\n");
        return (UINT)-1;
    }
    if (nReplies < 4)
        PostDiagnoseLog(hWnd, 0, "网卡连接不稳定。\r\n解决方案：检查网线接头和交换机状态。\r\n\r\n");

    PostDiagnoseLog(hWnd, 0, "\r\n检测数据库连接...");
    // Both connection tests clear bAllPassed on failure, but the run still goes on to its last
    // post.
    if (TestTcpConnect(strServer, (UINT)nDbPort)) {
        PostDiagnoseLog(hWnd, 0, "正常！\r\n\r\n");
    } else {
        CString failure;
        failure.Format("失败！\r\n解决方案：\r\n①打开服务器，检查MS SQL Server是否启动，启动服务。\r\n"
                       "②检查MS SQL Server TCP/IP网络库端口是否配置为:%d\r\n③桌面任务栏绿色三角。\r\n"
                       "如果有防火墙，注意开放%d端口。\r\n\r\n",
                       nDbPort, nDbPort);
        PostDiagnoseLog(hWnd, 0, failure);
        bAllPassed = FALSE;
    }

    ::Sleep(kPauseBeforeServerTestMs);

    PostDiagnoseLog(hWnd, 0, "检测快递系统服务器连接...");
    if (TestTcpConnect(strServer, kSystemServerPort)) {
        PostDiagnoseLog(hWnd, 0, "正常！\r\n\r\n");
    } else {
        CString failure = "失败！\r\n";
        failure += "解决方案：打开服务器，开始->程序->管理工具->服务->CS TavroServer |->";
        failure += "启动该服务！\r\n如果有防火墙，注意开放30015端口。\r\n\r\n";
        PostDiagnoseLog(hWnd, 0, failure);
        bAllPassed = FALSE;
    }

    ::Sleep(kPauseBeforeFinalTextMs);
    // The closing mark differs by whether both connection tests passed.
    PostDiagnoseLog(hWnd, kFinalText, bAllPassed ? "★检测完成★" : "☆检测完成☆");
    return 0;
}
