// The connection diagnosis: the probes, the hand-over of posted texts, and
// whole runs of the dialog against listeners on loopback addresses.
#include <winsock2.h>

#include "DiagnoseDlg.h"
#include "NetworkProbes.h"
#include "TcpListener.h"
#include "WineTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The application starts Windows Sockets before any diagnosis can run.
class WinsockEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        WSADATA data;
        ASSERT_EQ(0, ::WSAStartup(MAKEWORD(2, 2), &data));
    }
    void TearDown() override { ::WSACleanup(); }
};
::testing::Environment* const g_winsock = ::testing::AddGlobalTestEnvironment(new WinsockEnvironment);

std::string ControlText(HWND hDlg, int id)
{
    HWND h = ::GetDlgItem(hDlg, id);
    int n = ::GetWindowTextLengthA(h);
    std::string text(n + 1, '\0');
    ::GetWindowTextA(h, &text[0], n + 1);
    text.resize(n);
    return text;
}

bool StartEnabled(HWND hDlg)
{
    return ::IsWindowEnabled(::GetDlgItem(hDlg, IDC_START)) != FALSE;
}

void Click(HWND hDlg, int id)
{
    ::SendMessageA(::GetDlgItem(hDlg, id), BM_CLICK, 0, 0);
}

// ---------------------------------------------------------------------------
// Reading a log back, text by text.

const char kTcpIpOk[] = "检测TCP/IP协议...\r\n[TCP/IP]协议检测正常。\r\n\r\n";
const char kCardHeading[] = "检测本机网络（网卡）...\r\n";
const char kCardWarning[] = "网卡工作不正常。\r\n解决方案：更新网卡驱动程序或者更换网卡。\r\n\r\n";
const char kServerHeading[] = "检测服务器连接...\r\n";
const char kServerWarning[] = "网卡连接不稳定。\r\n解决方案：检查网线接头和交换机状态。\r\n\r\n";
const char kDbHeading[] = "\r\n检测数据库连接...";
const char kSystemHeading[] = "检测快递系统服务器连接...";
const char kOk[] = "正常！\r\n\r\n";
const char kSystemFailure[] = "失败！\r\n解决方案：打开服务器，开始->程序->管理工具->服务->CS TavroServer |->"
                              "启动该服务！\r\n如果有防火墙，注意开放30015端口。\r\n\r\n";
const char kAllPassed[] = "★检测完成★";
const char kNotAllPassed[] = "☆检测完成☆";

std::string DbFailure(int port)
{
    char text[512];
    std::snprintf(text, sizeof(text),
                  "失败！\r\n解决方案：\r\n①打开服务器，检查MS SQL Server是否启动，启动服务。\r\n"
                  "②检查MS SQL Server TCP/IP网络库端口是否配置为:%d\r\n③桌面任务栏绿色三角。\r\n"
                  "如果有防火墙，注意开放%d端口。\r\n\r\n",
                  port, port);
    return text;
}

// The statistics line that ends the lines of one PingHost call.
std::string PingStatistics(int replies)
{
    char stats[256];
    std::snprintf(stats, sizeof(stats), "连接统计：数据包:发出=4,收到=%d, 丢失=%d(%2.0f%%)\r\n", replies, 4 - replies,
                  (4 - replies) * 25.0);
    return stats;
}

class LogReader
{
public:
    explicit LogReader(const std::string& log) : m_log(log), m_pos(0) {}

    ::testing::AssertionResult Take(const std::string& text)
    {
        if (m_log.compare(m_pos, text.size(), text) != 0)
            return ::testing::AssertionFailure() << "at byte " << m_pos << " expected [" << text << "] found ["
                                                 << m_log.substr(m_pos, text.size() + 40) << "]";
        m_pos += text.size();
        return ::testing::AssertionSuccess();
    }

    // The lines of one PingHost call on target: its heading, one line per
    // attempt, the statistics. *pReplies: the replies it counted.
    ::testing::AssertionResult TakePing(const std::string& target, int* pReplies)
    {
        ::testing::AssertionResult heading = Take("测试连接： " + target + " ....\r\n");
        if (!heading)
            return heading;
        int attempts = 0, replies = 0;
        for (;;) {
            size_t end = m_log.find("\r\n", m_pos);
            if (end == std::string::npos)
                return ::testing::AssertionFailure() << "unended line at byte " << m_pos;
            std::string line = m_log.substr(m_pos, end + 2 - m_pos);
            if (line.compare(0, std::strlen("连接统计："), "连接统计：") == 0) {
                if (attempts != 4 || line != PingStatistics(replies))
                    return ::testing::AssertionFailure() << attempts << " attempts, " << replies << " replies, then ["
                                                         << line << "]";
                m_pos = end + 2;
                *pReplies = replies;
                return ::testing::AssertionSuccess();
            }
            int reply = 0;
            if (!IsAttemptLine(line, &reply))
                return ::testing::AssertionFailure() << "not a line of an attempt: [" << line << "]";
            replies += reply;
            ++attempts;
            m_pos = end + 2;
        }
    }

    bool AtEnd() const { return m_pos == m_log.size(); }
    std::string Rest() const { return m_log.substr(m_pos); }

private:
    // What one attempt reports; *pReply 1 for an echo reply to this process.
    static bool IsAttemptLine(const std::string& line, int* pReply)
    {
        *pReply = 0;
        if (line == "数据收发超时\r\n" || line == "收到其它数据包\r\n")
            return true;
        size_t pos = 0;
        unsigned long type = 0;
        if (Literal(line, pos, "收到无应答类型："))
            return Number(line, pos, &type) && Literal(line, pos, " \r\n") && pos == line.size();
        unsigned long bytes = 0, sequence = 0, ms = 0;
        std::string sender;
        size_t colon = line.find(": ");
        if (!Literal(line, pos, "来自 ") || colon == std::string::npos)
            return false;
        sender = line.substr(pos, colon - pos);
        pos = colon + 2;
        *pReply = 1;
        return sender.find_first_not_of("0123456789.") == std::string::npos && Number(line, pos, &bytes) &&
               Literal(line, pos, " 字节 ICMP_序号=") && Number(line, pos, &sequence) &&
               Literal(line, pos, "，用时：") && Number(line, pos, &ms) && Literal(line, pos, "毫秒\r\n") &&
               pos == line.size() && bytes == 64 && sequence < 4;
    }

    static bool Literal(const std::string& line, size_t& pos, const std::string& text)
    {
        if (line.compare(pos, text.size(), text) != 0)
            return false;
        pos += text.size();
        return true;
    }

    static bool Number(const std::string& line, size_t& pos, unsigned long* pValue)
    {
        size_t end = line.find_first_not_of("0123456789", pos);
        if (end == pos || end == std::string::npos)
            return false;
        *pValue = std::stoul(line.substr(pos, end - pos));
        pos = end;
        return true;
    }

    std::string m_log;
    size_t m_pos;
};

// Reads a run's log up to the TCP tests: protocol, network card, server.
// pReplies, when given, receives the replies of the two pings.
::testing::AssertionResult TakeEchoTests(LogReader& reader, const std::string& server, int (*pReplies)[2] = nullptr)
{
    int card = -1, replies = -1;
    ::testing::AssertionResult r = reader.Take(kTcpIpOk);
    if (r) r = reader.Take(kCardHeading);
    if (r) r = reader.TakePing("127.0.0.1", &card);
    if (r) r = reader.Take("\r\n");
    // Loopback answers; a raw socket there also reads its own requests.
    if (r && card == 0) r = ::testing::AssertionFailure() << "no reply from the loopback address";
    if (r && card < 4) r = reader.Take(kCardWarning);
    if (r) r = reader.Take(kServerHeading);
    if (r) r = reader.TakePing(server, &replies);
    if (r && replies == 0) r = ::testing::AssertionFailure() << "no reply from " << server;
    if (r && replies < 4) r = reader.Take(kServerWarning);
    if (pReplies) {
        (*pReplies)[0] = card;
        (*pReplies)[1] = replies;
    }
    return r;
}

// ---------------------------------------------------------------------------
// The probes

TEST(CheckTcpIp, FindsTheProtocol)
{
    CString text = "old";
    EXPECT_TRUE(CheckTcpIp(text));
    EXPECT_STREQ(kTcpIpOk, text);
}

TEST(TestTcpConnect, ConnectsOnlyWhereSomeoneListens)
{
    TcpListener open("127.0.0.1", 0);
    ASSERT_TRUE(open.IsListening());
    TcpListener closed("127.0.0.1", 0);
    ASSERT_TRUE(closed.IsListening());
    u_short closedPort = closed.Port();
    closed.Close();

    struct Case { const char* name; std::string host; UINT port; BOOL connected; };
    const Case cases[] = {
        { "listening port", "127.0.0.1", open.Port(), TRUE },
        { "closed port", "127.0.0.1", closedPort, FALSE },
        // Longer than the 256-byte address buffer: refused, not cut.
        { "overlong host text", "127.0.0.1" + std::string(300, ' '), open.Port(), FALSE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.connected, TestTcpConnect(c.host.c_str(), c.port));
    }
    EXPECT_EQ(1, open.Accepted());
}

// Collects the texts posted to a message-only window.
class PostedTexts
{
public:
    PostedTexts() : m_hWnd(::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL)) {}
    ~PostedTexts()
    {
        Take();
        ::DestroyWindow(m_hWnd);
    }
    HWND Handle() const { return m_hWnd; }
    std::vector<std::string> Take()
    {
        std::vector<std::string> texts;
        MSG msg;
        while (::PeekMessageA(&msg, m_hWnd, WM_DIAGNOSE_LOG, WM_DIAGNOSE_LOG, PM_REMOVE)) {
            texts.push_back(reinterpret_cast<LPCSTR>(msg.lParam));
            FreeDiagnoseText(msg.lParam);
        }
        return texts;
    }

private:
    HWND m_hWnd;
};

TEST(PingHost, RefusesAHostTextThatIsNoAddressAndCutsItToItsLine)
{
    PostedTexts posted;
    // An odd first byte, so that a cut by bytes would split a double-byte character.
    std::string host = "x";
    for (int i = 0; i < 75; ++i)
        host += "主机";
    EXPECT_EQ(-1, PingHost(host.c_str(), posted.Handle()));
    std::vector<std::string> texts = posted.Take();
    ASSERT_EQ(1u, texts.size());
    const std::string prefix = "不能解析域名： ";
    // 255 bytes hold the prefix, the host and "\r\n": 237 bytes of host, as whole characters.
    EXPECT_EQ(prefix + host.substr(0, 237) + "\r\n", texts[0]);
}

// ---------------------------------------------------------------------------
// The hand-over of posted texts

TEST(DiagnoseLogHandOver, EveryTextIsFreedExactlyOnce)
{
    LONG before = DiagnoseTextsInFlight();
    {
        SCOPED_TRACE("queued texts are freed when the window's queue is drained");
        PostedTexts posted;
        EXPECT_TRUE(PostDiagnoseLog(posted.Handle(), 0, "a\r\n"));
        EXPECT_TRUE(PostDiagnoseLog(posted.Handle(), 1, "b"));
        EXPECT_EQ(before + 2, DiagnoseTextsInFlight());
        DrainDiagnoseLog(posted.Handle());
        EXPECT_EQ(before, DiagnoseTextsInFlight());
    }
    {
        SCOPED_TRACE("a post to a window that is gone is freed by the sender");
        HWND gone = PostedTexts().Handle();
        EXPECT_FALSE(PostDiagnoseLog(gone, 0, "lost"));
        EXPECT_EQ(before, DiagnoseTextsInFlight());
    }
    {
        SCOPED_TRACE("a closed run frees what is queued and refuses what follows");
        PostedTexts posted;
        CDiagnoseRun* pRun = new CDiagnoseRun(posted.Handle(), "127.0.0.1", 1433);
        EXPECT_TRUE(pRun->Post(0, "queued"));
        pRun->Close();
        EXPECT_EQ(before, DiagnoseTextsInFlight());
        EXPECT_FALSE(pRun->Post(0, "refused"));
        EXPECT_EQ(before, DiagnoseTextsInFlight());
        EXPECT_TRUE(posted.Take().empty());
        pRun->Release();
    }
}

// ---------------------------------------------------------------------------
// Whole runs

// What a run showed once its worker had ended.
struct RunOutcome
{
    std::string log;
    bool startEnabled;
};

// Runs one diagnosis of server and dbPort until the log ends with lastText and
// the worker has ended, then closes the dialog.
RunOutcome RunUntilLastText(const std::string& server, UINT dbPort, const std::string& lastText)
{
    RunOutcome outcome = { "", true };
    const LONG textsBefore = DiagnoseTextsInFlight();
    CDiagnoseDlg dlg;
    dlg.m_strServer = server.c_str();
    dlg.m_nDbPort = dbPort;
    RunModalWithScript(dlg, [&](CDialog&) {
        HWND h = dlg.m_hWnd;
        Click(h, IDC_START);
        auto endsWithLastText = [&] {
            std::string log = ControlText(h, IDC_LOG);
            return log.size() >= lastText.size() && log.compare(log.size() - lastText.size(), lastText.size(), lastText) == 0;
        };
        EXPECT_TRUE(PumpMessagesUntil(endsWithLastText, 30000)) << ControlText(h, IDC_LOG);
        // The worker returns right after its last text; anything after it would show here.
        PumpMessagesUntil([] { return false; }, 1000);
        outcome.log = ControlText(h, IDC_LOG);
        outcome.startEnabled = StartEnabled(h);
    });
    EXPECT_TRUE(PumpMessagesUntil([] { return CDiagnoseRun::LiveCount() == 0; }, 30000));
    EXPECT_EQ(textsBefore, DiagnoseTextsInFlight());
    return outcome;
}

TEST(DiagnoseDlg, StartsIdleWithAnEmptyLog)
{
    CDiagnoseDlg dlg;
    EXPECT_STREQ("", dlg.m_strServer);
    RunModalWithScript(dlg, [&](CDialog&) {
        EXPECT_TRUE(StartEnabled(dlg.m_hWnd));
        EXPECT_EQ("", ControlText(dlg.m_hWnd, IDC_LOG));
        EXPECT_EQ(::GetDlgItem(dlg.m_hWnd, IDC_LOG), ::GetFocus()) << "the log edit is the first tab stop";
    });
}

// One dialog runs to its end against open ports and starts again, then is
// closed during that second run; a second dialog tests another address with
// closed ports meanwhile. The first dialog's worker keeps its own target, and
// no posted text outlives the runs.
TEST(DiagnoseDlg, RunsTheChecksInOrderAndKeepsEachRunsTargetWhenClosedEarly)
{
    const char* const serverA = "127.77.0.1";
    const char* const serverB = "127.77.0.2";
    const int dbPortB = 1433;    // nothing listens on serverB
    TcpListener dbListener(serverA, 0);
    ASSERT_TRUE(dbListener.IsListening());
    TcpListener systemListener(serverA, 30015);
    ASSERT_TRUE(systemListener.IsListening());
    const LONG textsBefore = DiagnoseTextsInFlight();

    {
        CDiagnoseDlg dlg;
        dlg.m_strServer = serverA;
        dlg.m_nDbPort = dbListener.Port();
        RunModalWithScript(dlg, [&](CDialog&) {
            HWND h = dlg.m_hWnd;
            Click(h, IDC_START);
            EXPECT_FALSE(StartEnabled(h)) << "disabled while the run is under way";
            bool enabledEarly = false;
            ASSERT_TRUE(PumpMessagesUntil([&] {
                bool finished = ControlText(h, IDC_LOG).find("检测完成") != std::string::npos;
                if (!finished && StartEnabled(h))
                    enabledEarly = true;
                return finished;
            }, 30000)) << ControlText(h, IDC_LOG);
            EXPECT_FALSE(enabledEarly);
            EXPECT_TRUE(StartEnabled(h)) << "the final text enables the start button again";

            std::string log = ControlText(h, IDC_LOG);
            EXPECT_EQ(log, std::string(dlg.m_strLog));
            LogReader reader(log);
            ASSERT_TRUE(TakeEchoTests(reader, serverA));
            ASSERT_TRUE(reader.Take(kDbHeading));
            ASSERT_TRUE(reader.Take(kOk));
            ASSERT_TRUE(reader.Take(kSystemHeading));
            ASSERT_TRUE(reader.Take(kOk));
            ASSERT_TRUE(reader.Take(kAllPassed));
            EXPECT_TRUE(reader.AtEnd()) << reader.Rest();
            EXPECT_EQ(1, dbListener.Accepted());
            EXPECT_EQ(1, systemListener.Accepted());

            // Again: the log is emptied at once, and the dialog is closed
            // while texts of the run wait in its queue.
            ::SetWindowTextA(::GetDlgItem(h, IDC_LOG), "typed by the user");
            Click(h, IDC_START);
            EXPECT_EQ("", ControlText(h, IDC_LOG));
            EXPECT_FALSE(StartEnabled(h));
            ASSERT_TRUE(PumpMessagesUntil([&] { return ControlText(h, IDC_LOG).find(kCardHeading) != std::string::npos; },
                                  10000));
            ::Sleep(1500);
            Click(h, IDOK);
        });
    }

    {
        CDiagnoseDlg dlg;
        dlg.m_strServer = serverB;
        dlg.m_nDbPort = dbPortB;
        RunModalWithScript(dlg, [&](CDialog&) {
            HWND h = dlg.m_hWnd;
            Click(h, IDC_START);
            ASSERT_TRUE(PumpMessagesUntil([&] { return StartEnabled(h); }, 30000)) << ControlText(h, IDC_LOG);

            LogReader reader(ControlText(h, IDC_LOG));
            ASSERT_TRUE(TakeEchoTests(reader, serverB));
            ASSERT_TRUE(reader.Take(kDbHeading));
            ASSERT_TRUE(reader.Take(DbFailure(dbPortB)));
            ASSERT_TRUE(reader.Take(kSystemHeading));
            ASSERT_TRUE(reader.Take(kSystemFailure));
            ASSERT_TRUE(reader.Take(kNotAllPassed));
            EXPECT_TRUE(reader.AtEnd()) << reader.Rest();
        });
    }

    // Both workers end on their own.
    ASSERT_TRUE(PumpMessagesUntil([] { return CDiagnoseRun::LiveCount() == 0; }, 30000));
    EXPECT_EQ(textsBefore, DiagnoseTextsInFlight()) << "every posted text was freed";
    EXPECT_EQ(2, dbListener.Accepted()) << "the closed dialog's worker tested its own target";
    EXPECT_EQ(2, systemListener.Accepted());
}

// Each TCP test alone that finds its port closed turns the final mark, and the
// other test still reports its port open.
TEST(DiagnoseDlg, EitherClosedPortAloneMarksTheRunNotAllPassed)
{
    struct Case
    {
        const char* name;
        const char* server;
        bool dbOpen;
        bool systemOpen;
    };
    const Case cases[] = {
        { "database port closed, system server port open", "127.77.0.4", false, true },
        { "database port open, system server port closed", "127.77.0.5", true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TcpListener dbListener(c.server, 0);
        ASSERT_TRUE(dbListener.IsListening());
        const u_short dbPort = dbListener.Port();
        if (!c.dbOpen)
            dbListener.Close();
        TcpListener systemListener(c.server, 30015);
        ASSERT_TRUE(systemListener.IsListening());
        if (!c.systemOpen)
            systemListener.Close();

        RunOutcome run = RunUntilLastText(c.server, dbPort, kNotAllPassed);
        LogReader reader(run.log);
        ASSERT_TRUE(TakeEchoTests(reader, c.server));
        EXPECT_TRUE(reader.Take(kDbHeading));
        EXPECT_TRUE(reader.Take(c.dbOpen ? std::string(kOk) : DbFailure(dbPort)));
        EXPECT_TRUE(reader.Take(kSystemHeading));
        EXPECT_TRUE(reader.Take(c.systemOpen ? kOk : kSystemFailure));
        EXPECT_TRUE(reader.Take(kNotAllPassed));
        EXPECT_TRUE(reader.AtEnd()) << reader.Rest();
        EXPECT_TRUE(run.startEnabled) << "a run that reached its end enables the start button again";
        if (c.dbOpen) {
            EXPECT_EQ(1, dbListener.Accepted());
        }
        if (c.systemOpen) {
            EXPECT_EQ(1, systemListener.Accepted());
        }
    }
}

// ---------------------------------------------------------------------------
// Runs on networks of their own: started by tests/support/run-net-isolated.sh,
// which names the network in TAVRO_NET_MODE. Each fails anywhere else (the
// plain run leaves them out by its filter).

const char kCardFailure[] = "测试失败！\r\n解决方案：检查网卡和网卡驱动程序。";
const char kServerFailure[] = "测试失败！\r\n解决方案：服务器IP地址是否正确？\r\n检查网线接头和交换机状态。\r\n\r\n";
const char kSystemError[] = "系统错误，检测失败。\r\n";

const char kTimedOut[] = "数据收发超时\r\n";

// The line of an echo reply with its time as WithoutTimes writes it.
std::string EchoReply(const std::string& from, int sequence)
{
    return "来自 " + from + ": 64 字节 ICMP_序号=" + std::to_string(sequence) + "，用时：N毫秒\r\n";
}

// log with the time of each echo reply written as N.
std::string WithoutTimes(std::string log)
{
    const std::string before = "，用时：";
    for (size_t pos = log.find(before); pos != std::string::npos; pos = log.find(before, pos)) {
        pos += before.size();
        size_t end = log.find_first_not_of("0123456789", pos);
        if (end != pos && end != std::string::npos)
            log.replace(pos, end - pos, "N");
    }
    return log;
}

// The lines of one PingHost call on target whose attempts logged these lines.
std::string PingBlock(const std::string& target, const std::vector<std::string>& attempts)
{
    std::string block = "测试连接： " + target + " ....\r\n";
    int replies = 0;
    for (const std::string& line : attempts) {
        block += line;
        if (line.compare(0, std::strlen("来自 "), "来自 ") == 0)
            ++replies;
    }
    return block + PingStatistics(replies);
}

::testing::AssertionResult OnNetwork(const char* mode)
{
    const std::string actual = GetEnv("TAVRO_NET_MODE");
    if (actual == mode)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "runs on run-net-isolated.sh " << mode << " only, but TAVRO_NET_MODE is ["
                                         << actual << "]";
}

TEST(DiagnoseOnRestrictedNetwork, StopsAfterTheNetworkCardWhenLoopbackGivesNoReply)
{
    ASSERT_TRUE(OnNetwork("echo-ignored"));
    RunOutcome run = RunUntilLastText("127.0.0.1", 1433, kCardFailure);
    // Each attempt reads its own request and no reply.
    EXPECT_EQ(std::string(kTcpIpOk) + kCardHeading + PingBlock("127.0.0.1", std::vector<std::string>(4, "收到无应答类型：8 \r\n")) + "\r\n" +
                  kCardFailure,
              run.log);
    EXPECT_FALSE(run.startEnabled) << "a run that stopped early leaves the start button disabled";
}

TEST(DiagnoseOnRestrictedNetwork, StopsAfterTheServerEchoWhenTheServerGivesNoReply)
{
    ASSERT_TRUE(OnNetwork("silent-server"));
    const std::string server = GetEnv("TAVRO_SILENT_SERVER");
    RunOutcome run = RunUntilLastText(server, 1433, kServerFailure);
    LogReader reader(run.log);
    int replies = -1;
    ASSERT_TRUE(reader.Take(kTcpIpOk));
    ASSERT_TRUE(reader.Take(kCardHeading));
    ASSERT_TRUE(reader.TakePing("127.0.0.1", &replies));
    ASSERT_TRUE(reader.Take("\r\n"));
    if (replies < 4) {
        ASSERT_TRUE(reader.Take(kCardWarning));
    }
    ASSERT_TRUE(reader.Take(kServerHeading));
    // Every receive times out.
    ASSERT_TRUE(reader.Take(PingBlock(server, std::vector<std::string>(4, kTimedOut))));
    ASSERT_TRUE(reader.Take(kServerFailure));
    EXPECT_TRUE(reader.AtEnd()) << reader.Rest();
    EXPECT_FALSE(run.startEnabled) << "a run that stopped early leaves the start button disabled";
}

TEST(DiagnoseOnRestrictedNetwork, WarnsAndGoesOnWithoutRawSockets)
{
    ASSERT_TRUE(OnNetwork("no-raw"));
    const char* const server = "127.77.0.3";
    TcpListener dbListener(server, 0);
    ASSERT_TRUE(dbListener.IsListening());
    TcpListener systemListener(server, 30015);
    ASSERT_TRUE(systemListener.IsListening());
    RunOutcome run = RunUntilLastText(server, dbListener.Port(), kAllPassed);
    EXPECT_EQ(std::string(kTcpIpOk) + kCardHeading + kSystemError + "\r\n" + kCardWarning + kServerHeading +
                  kSystemError + kServerWarning + kDbHeading + kOk + kSystemHeading + kOk + kAllPassed,
              run.log);
    EXPECT_TRUE(run.startEnabled);
}

TEST(DiagnoseOnRestrictedNetwork, EveryStepNormalWhereEveryEchoIsAnsweredAndBothPortsListen)
{
    ASSERT_TRUE(OnNetwork("answering-server"));
    const std::string server = GetEnv("TAVRO_ANSWERING_SERVER");
    // The server listens on the database port 1433 and on 30015.
    RunOutcome run = RunUntilLastText(server, 1433, kAllPassed);
    LogReader reader(run.log);
    int replies[2] = { -1, -1 };
    ASSERT_TRUE(TakeEchoTests(reader, server, &replies));
    EXPECT_EQ(4, replies[0]) << "from 127.0.0.1";
    EXPECT_EQ(4, replies[1]) << "from " << server;
    EXPECT_TRUE(reader.Take(std::string(kDbHeading) + kOk + kSystemHeading + kOk + kAllPassed));
    EXPECT_TRUE(reader.AtEnd()) << reader.Rest();
    EXPECT_TRUE(run.startEnabled);
}

// The server answers every second echo (the first and the third), 127.0.0.1
// every one: the run warns that the connection is unstable and goes on; a
// warning alone leaves the run marked as passed.
TEST(DiagnoseOnRestrictedNetwork, WarnsOfAnUnstableConnectionWhereTheServerAnswersEverySecondEcho)
{
    ASSERT_TRUE(OnNetwork("partial-server"));
    const std::string server = GetEnv("TAVRO_ANSWERING_SERVER");
    // The server listens on the database port 1433 and on 30015.
    RunOutcome run = RunUntilLastText(server, 1433, kAllPassed);
    const std::vector<std::string> loopbackAttempts = { EchoReply("127.0.0.1", 0), EchoReply("127.0.0.1", 1),
                                                        EchoReply("127.0.0.1", 2), EchoReply("127.0.0.1", 3) };
    const std::vector<std::string> serverAttempts = { EchoReply(server, 0), kTimedOut, EchoReply(server, 2),
                                                      kTimedOut };
    EXPECT_EQ(std::string(kTcpIpOk) + kCardHeading + PingBlock("127.0.0.1", loopbackAttempts) + "\r\n" +
                  kServerHeading + PingBlock(server, serverAttempts) + kServerWarning + kDbHeading + kOk +
                  kSystemHeading + kOk + kAllPassed,
              WithoutTimes(run.log));
    EXPECT_TRUE(run.startEnabled);
}

} // namespace
