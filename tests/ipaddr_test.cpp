// The IP address control and its octet fields, driven through real windows:
// dialogs made from templates that name the class, keystrokes sent as WM_CHAR
// and WM_KEYDOWN to the real field windows, message boxes read and answered.
#include "IPAddrCtl.h"
#include "WineTestSupport.h"
#include "ipaddr_test_resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Allocation hooks of this test program: nothrow new can be made to fail, and
// the release of chosen objects is observed, so that a test can tell that an
// object did not outlive its window.

namespace {

// While true, only the nothrow form of operator new below fails; plain new keeps working.
// WindowIsRefusedWhenNoObjectCanBeMade sets it just around one CreateWindowExA call.
bool g_failNothrowNew = false;

// Watch writes its slot without a bound check, so at most 64 pointers may be watched between
// ResetWatch calls.
const int kMaxWatched = 64;
// Parallel arrays: slot i holds a watched pointer, and g_released[i] turns true once either
// operator delete receives that pointer.
const void* g_watched[kMaxWatched];
bool g_released[kMaxWatched];
int g_watchedCount = 0;

void NoteRelease(void* p)
{
    // Marks every slot holding p, so a pointer watched twice is marked in both. A freed address
    // that a later allocation reuses and frees again also counts.
    for (int i = 0; i < g_watchedCount; ++i)
        if (g_watched[i] == p)
            g_released[i] = true;
}

void ResetWatch()
{
    // Only the count is reset; the old slots are overwritten by the next Watch calls.
    g_watchedCount = 0;
}

int Watch(const void* p)
{
    // The returned index is the key a test later uses to look up g_released.
    g_watched[g_watchedCount] = p;
    g_released[g_watchedCount] = false;
    return g_watchedCount++;
}

} // namespace

// Replacing the global operators sends every allocation of the program through malloc and free, so
// the delete forms can observe releases. A zero-byte request still takes one byte, so each call
// returns a distinct non-null pointer.
[[gnu::noinline]] void* operator new(std::size_t n)
{
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

[[gnu::noinline]] void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    // WindowIsRefusedWhenNoObjectCanBeMade expects the object made for a new IPAddr window to come
    // from this form; a null here must make window creation fail.
    if (g_failNothrowNew)
        return nullptr;
    return std::malloc(n ? n : 1);
}

[[gnu::noinline]] void operator delete(void* p) noexcept
{
    // Both the unsized and the sized delete report the release, since either form may be the one a
    // delete expression calls.
    NoteRelease(p);
    std::free(p);
}

[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept
{
    NoteRelease(p);
    std::free(p);
}

namespace {

// ---------------------------------------------------------------------------
// Test dialogs

class CAddrTestDlg : public CDialog
{
public:
    // MFC's CDialog constructor also stores the template id in m_nIDHelp, which
    // NoObjectOutlivesItsWindow passes to Create.
    explicit CAddrTestDlg(UINT nIDTemplate = IDD_IPADDR_TEST) : CDialog(nIDTemplate) {}

    // The preset values differ from anything the tests type. That makes it visible when an
    // exchange writes the member, and when a failed one leaves it alone.
    BYTE m_ip[4] = { 1, 2, 3, 4 };
    CString m_strAddr = "7.7.7.7";
    // Selects which DDX_IPAddr overload DoDataExchange uses: the dotted text in m_strAddr or the
    // four bytes in m_ip.
    bool m_bTextExchange = false;
    // OnOK and OnCancel only count, so the dialog stays open for the rest of a script after Enter
    // or Escape.
    int m_nOK = 0;
    int m_nCancel = 0;

    // The fields start empty: the tests fill them.
    BOOL OnInitDialog() override { return TRUE; }
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Runs only when a test calls UpdateData, because neither OnInitDialog nor OnOK reaches
        // the base class.
        if (m_bTextExchange)
            DDX_IPAddr(pDX, IDC_ADDR, m_strAddr);
        else
            DDX_IPAddr(pDX, IDC_ADDR, m_ip);
    }
    void OnOK() override { ++m_nOK; }
    void OnCancel() override { ++m_nCancel; }
};

HWND Control(CWnd& dlg)
{
    // The control is the dialog's child with id IDC_ADDR.
    return ::GetDlgItem(dlg.m_hWnd, IDC_ADDR);
}

HWND Field(HWND hCtl, int i)
{
    // The four fields are children of the control with ids 1 to 4, so i must already be 1-based.
    return ::GetDlgItem(hCtl, i);
}

CIPAddrCtl* Object(HWND hCtl)
{
    // Only a permanently attached object is returned, never a temporary wrapper, so null means the
    // window has no object of its own.
    return static_cast<CIPAddrCtl*>(CWnd::FromHandlePermanent(hCtl));
}

void SetFields(HWND hCtl, const std::vector<std::string>& texts)
{
    // texts[0] to texts[3] go to fields 1 to 4. Setting window text sends no WM_CHAR, so the
    // control's typing checks and focus moves do not run.
    for (int i = 0; i < 4; ++i)
        ::SetWindowTextA(Field(hCtl, i + 1), texts[i].c_str());
}

std::vector<std::string> FieldTexts(HWND hCtl)
{
    std::vector<std::string> texts;
    for (int i = 1; i <= 4; ++i)
        texts.push_back(WindowText(Field(hCtl, i)));
    return texts;
}

// 1..4 for the field that has the focus, 0 for none of them.
int FocusedField(HWND hCtl)
{
    HWND focus = ::GetFocus();
    for (int i = 1; i <= 4; ++i)
        if (focus == Field(hCtl, i))
            return i;
    return 0;
}

std::pair<int, int> Selection(HWND hEdit)
{
    // Returns (start, end) of the selection. For example, (0, 2) is all of "55", and (1, 1) is a
    // bare caret after the first character.
    DWORD start = 0, end = 0;
    ::SendMessageA(hEdit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    return std::make_pair((int)start, (int)end);
}

// Focus on field i with the caret at position caret (-1: the end).
void PlaceCaret(HWND hCtl, int i, int caret)
{
    // Focus is given first, so any selection that arrives with the focus is replaced by the
    // collapsed caret set afterwards.
    HWND f = Field(hCtl, i);
    ::SetFocus(f);
    if (caret < 0)
        caret = ::GetWindowTextLengthA(f);
    ::SendMessageA(f, EM_SETSEL, caret, caret);
}

void Type(HWND hField, const std::string& chars)
{
    // Each character goes straight to the field's window procedure, bypassing the message loop and
    // the dialog manager. The BYTE cast keeps bytes of 0x80 and above, such as a GBK lead byte,
    // from sign-extending into a huge wParam.
    for (char c : chars)
        ::SendMessageA(hField, WM_CHAR, (BYTE)c, 1);
}

// A key goes down and comes up with no TranslateMessage in between, so no WM_CHAR follows.
// PressThroughDialog is the form that also yields the character.
void Press(HWND hField, UINT vk)
{
    ::SendMessageA(hField, WM_KEYDOWN, vk, 1);
    ::SendMessageA(hField, WM_KEYUP, vk, 0xC0000001);
}

// Holds Shift down in this thread's keyboard state while it lives.
class ShiftHeld
{
public:
    // Sets the high bit, meaning down, for VK_SHIFT and VK_LSHIFT in this thread's keyboard state.
    // GetKeyState reports Shift held until the destructor clears it.
    ShiftHeld() { SetShift(0x80); }
    ~ShiftHeld() { SetShift(0); }

private:
    static void SetShift(BYTE state)
    {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = keys[VK_LSHIFT] = state;
        ::SetKeyboardState(keys);
    }
};

void RunAddrDialog(CAddrTestDlg& dlg, const std::function<void(HWND hCtl)>& script)
{
    // The script receives the control's handle instead of the dialog.
    RunModalWithScript(dlg, [&](CDialog& d) { script(Control(d)); });
}

const char kErrorCaption[] = "数据错误";

// The icon and push buttons of each message box that opens while it lives. A
// box is activated before it is shown, so a control of it counts when its own
// WS_VISIBLE style is set.
class BoxLooks
{
public:
    struct Look
    {
        HWND box;
        HICON icon;
        std::vector<int> buttons;
    };

    // The CBT hook covers this thread only, where the boxes open. s_current lets the static hook
    // procedure reach this instance, so only one BoxLooks may live at a time.
    BoxLooks() : m_hook(::SetWindowsHookExA(WH_CBT, CbtProc, NULL, ::GetCurrentThreadId())) { s_current = this; }
    ~BoxLooks()
    {
        ::UnhookWindowsHookEx(m_hook);
        s_current = NULL;
    }
    const std::vector<Look>& Seen() const { return m_seen; }

private:
    static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        // HCBT_ACTIVATE arrives with the handle of the window being activated in wParam.
        if (nCode == HCBT_ACTIVATE && s_current != NULL)
            s_current->OnActivate(reinterpret_cast<HWND>(wParam));
        return ::CallNextHookEx(NULL, nCode, wParam, lParam);
    }
    // The style bit is tested directly, because the box is not yet visible at activation and a
    // visibility test of the child would take that into account.
    static bool Shown(HWND h) { return h && (::GetWindowLongA(h, GWL_STYLE) & WS_VISIBLE); }
    void OnActivate(HWND hWnd)
    {
        char cls[32] = "";
        ::GetClassNameA(hWnd, cls, sizeof(cls));
        // Skips windows of classes other than the standard dialog class, and dialogs created from
        // this program's templates. What is left are the boxes made by the system.
        if (lstrcmpA(cls, "#32770") != 0 || (HINSTANCE)::GetWindowLongPtrA(hWnd, GWLP_HINSTANCE) == ::GetModuleHandleA(NULL))
            return;
        // A box activated again is recorded only once.
        for (const Look& seen : m_seen)
            if (seen.box == hWnd)
                return;
        Look look = { hWnd, NULL, {} };
        // The box's icon control is read by its item id, and its icon is recorded only if that
        // control is shown.
        HWND icon = ::GetDlgItem(hWnd, 0x440);
        if (Shown(icon))
            look.icon = (HICON)::SendMessageA(icon, STM_GETICON, 0, 0);
        // Buttons are collected in this fixed order, so expected button vectors must follow the
        // same order.
        for (int id : { IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO })
            if (Shown(::GetDlgItem(hWnd, id)))
                look.buttons.push_back(id);
        m_seen.push_back(look);
    }
    static BoxLooks* s_current;
    HHOOK m_hook;
    std::vector<Look> m_seen;
};
BoxLooks* BoxLooks::s_current = NULL;

// Exactly one box, the control's error box with this text. The control owns
// it; the system makes the control's top-level window the box's owner.
void ExpectOneErrorBox(const MessageBoxWatcher& boxes, const BoxLooks& looks, const std::string& text, HWND hCtl)
{
    // An ASSERT failure here returns from this helper only; the calling script goes on with its
    // remaining checks.
    ASSERT_EQ(1u, boxes.Seen().size());
    ASSERT_EQ(1u, looks.Seen().size());
    EXPECT_EQ(text, boxes.Seen()[0].text);
    EXPECT_EQ(kErrorCaption, boxes.Seen()[0].caption);
    EXPECT_EQ(::GetAncestor(hCtl, GA_ROOT), boxes.Seen()[0].owner);
    EXPECT_EQ(SystemIcon(IDI_EXCLAMATION), looks.Seen()[0].icon);
    EXPECT_EQ(std::vector<int>{ IDOK }, looks.Seen()[0].buttons);
}

// ---------------------------------------------------------------------------
// The window class, the object's life

TEST(IPAddrClass, IsRegisteredAtStartWithItsClassRecord)
{
    // The flag is already set before any test has made a control, so registration happens at
    // program start.
    EXPECT_TRUE(g_bIPAddrClassRegistered);
    WNDCLASSA wc = {};
    ASSERT_TRUE(::GetClassInfoA(::GetModuleHandleA(NULL), "ipaddr", &wc)) << "names compare without case";
    EXPECT_EQ(0x4003u, wc.style);
    EXPECT_EQ((WNDPROC)IPAddrWndProc, wc.lpfnWndProc);
    EXPECT_EQ(0, wc.cbClsExtra);
    EXPECT_EQ(0, wc.cbWndExtra);
    EXPECT_EQ(NULL, wc.hIcon);
    EXPECT_EQ(::LoadCursorA(NULL, (LPCSTR)IDC_IBEAM), wc.hCursor);
    // COLOR_WINDOW + 1 is the usual way to name a system colour as a class background brush.
    EXPECT_EQ((HBRUSH)(INT_PTR)(COLOR_WINDOW + 1), wc.hbrBackground);
}

TEST(IPAddrClass, RuntimeClassMakesAnObjectWithoutWindow)
{
    const CRuntimeClass* rc = RUNTIME_CLASS(CIPAddrCtl);
    EXPECT_STREQ("CIPAddrCtl", rc->m_lpszClassName);
    EXPECT_EQ(RUNTIME_CLASS(CWnd), rc->m_pBaseClass);
    // The runtime class makes an object without any window. The defaults checked below are those
    // of a freshly constructed control: enabled, editable and validating, with no field windows or
    // parent links.
    CIPAddrCtl* p = static_cast<CIPAddrCtl*>(rc->CreateObject());
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(rc, p->GetRuntimeClass());
    EXPECT_EQ(NULL, p->m_hWnd);
    EXPECT_TRUE(p->m_bEnabled);
    EXPECT_FALSE(p->m_bReadOnly);
    EXPECT_FALSE(p->m_bNoValidate);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(NULL, p->m_edit[i].m_hWnd);
        EXPECT_EQ(nullptr, p->m_edit[i].m_pParent);
    }
    // The object never had a window, so a plain delete is the only release it gets.
    delete p;
}

TEST(IPAddrLifetime, TemplateMakesTheControlWithFourFields)
{
    CAddrTestDlg dlg;
    RunAddrDialog(dlg, [&](HWND hCtl) {
        ASSERT_NE(nullptr, hCtl);
        CIPAddrCtl* p = Object(hCtl);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(RUNTIME_CLASS(CIPAddrCtl), p->GetRuntimeClass());
        // FromHandle returns the permanent object, not a new temporary wrapper, so code in the
        // dialog that looks up the control reaches its state.
        EXPECT_EQ(p, CWnd::FromHandle(hCtl)) << "the dialog reaches the attached object";
        EXPECT_FALSE(p->m_bNoValidate);
        DWORD exStyle = (DWORD)::GetWindowLongPtrA(hCtl, GWL_EXSTYLE);
        EXPECT_EQ((DWORD)(WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY), exStyle & (WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY));
        for (int i = 1; i <= 4; ++i) {
            HWND f = Field(hCtl, i);
            ASSERT_NE(nullptr, f) << i;
            EXPECT_EQ(p->m_edit[i - 1].m_hWnd, f);
            EXPECT_EQ(p, p->m_edit[i - 1].m_pParent);
            DWORD style = (DWORD)::GetWindowLongPtrA(f, GWL_STYLE);
            EXPECT_EQ(0x50000005u, style & 0xFFFF00FFu) << i;   // no border, no tab stop
            // Each field accepts at most three characters.
            EXPECT_EQ(3, (int)::SendMessageA(f, EM_GETLIMITTEXT, 0, 0)) << i;
        }
    });
}

TEST(IPAddrLifetime, NoObjectOutlivesItsWindow)
{
    ResetWatch();
    std::vector<int> watches;
    // Rounds alternate between the two templates; odd rounds use the non-validating one, which
    // sets m_bNoValidate. Each round creates a modeless dialog and destroys it.
    for (int round = 0; round < 20; ++round) {
        CAddrTestDlg dlg(round % 2 ? IDD_IPADDR_NOVALIDATE : IDD_IPADDR_TEST);
        ASSERT_TRUE(dlg.Create(dlg.m_nIDHelp, NULL)) << round;
        HWND hCtl = Control(dlg);
        CIPAddrCtl* p = Object(hCtl);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(round % 2 ? TRUE : FALSE, p->m_bNoValidate);
        watches.push_back(Watch(p));
        EXPECT_FALSE(g_released[watches.back()]);
        dlg.DestroyWindow();
        EXPECT_FALSE(::IsWindow(hCtl));
        EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hCtl));
        // The watched delete has already run when DestroyWindow returns, so the object is released
        // together with its window, and its handle map entry is gone as well.
        EXPECT_TRUE(g_released[watches.back()]) << "round " << round;
    }

    // A modal dialog too: the object goes when the dialog ends.
    CAddrTestDlg modal;
    int watch = -1;
    // Watch runs inside the script; by the time RunAddrDialog returns, the modal dialog has ended
    // and its control's object must have been freed.
    RunAddrDialog(modal, [&](HWND hCtl) { watch = Watch(Object(hCtl)); });
    ASSERT_GE(watch, 0);
    EXPECT_TRUE(g_released[watch]);
    ResetWatch();
}

TEST(IPAddrLifetime, WindowIsRefusedWhenNoObjectCanBeMade)
{
    CAddrTestDlg host;
    RunAddrDialog(host, [&](HWND) {
        // Only the nothrow form fails while the flag is set, and the flag covers just this
        // CreateWindowExA call.
        g_failNothrowNew = true;
        HWND h = ::CreateWindowExA(0, "IPAddr", NULL, WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, host.m_hWnd,
                                   (HMENU)77, ::GetModuleHandleA(NULL), NULL);
        // The flag is cleared before anything else runs, so later allocations, including the
        // second creation, succeed.
        g_failNothrowNew = false;
        EXPECT_EQ(nullptr, h);
        // No half-made child with id 77 remains in the dialog.
        EXPECT_EQ(nullptr, ::GetDlgItem(host.m_hWnd, 77));

        // With memory again, the same call makes a working control.
        h = ::CreateWindowExA(0, "IPAddr", NULL, WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, host.m_hWnd, (HMENU)77,
                              ::GetModuleHandleA(NULL), NULL);
        ASSERT_NE(nullptr, h);
        EXPECT_NE(nullptr, Object(h));
        EXPECT_NE(nullptr, Field(h, 4));
        ::DestroyWindow(h);
    });
}

TEST(IPAddrLifetime, CreateMakesAControlOfAFrameworkClass)
{
    CAddrTestDlg host;
    RunAddrDialog(host, [&](HWND) {
        ResetWatch();
        CIPAddrCtl* p = new CIPAddrCtl;
        int watch = Watch(p);
        // The object comes from plain new. Its release shows that DestroyWindow frees it, so the
        // test must never delete p itself.
        ASSERT_TRUE(p->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 60, 210, 84), &host, 77));
        HWND h = p->m_hWnd;
        EXPECT_EQ(h, ::GetDlgItem(host.m_hWnd, 77));
        EXPECT_EQ(p, Object(h));
        char cls[256] = "";
        ::GetClassNameA(h, cls, sizeof(cls));
        // Create registers a class under a name other than IPAddr; below, that class must carry
        // the same style, cursor and icon as IPAddr.
        EXPECT_STRNE("IPAddr", cls);
        WNDCLASSA wc = {};
        ASSERT_TRUE(::GetClassInfoA(::GetModuleHandleA(NULL), cls, &wc));
        EXPECT_EQ(0x4003u, wc.style);
        EXPECT_EQ(::LoadCursorA(NULL, (LPCSTR)IDC_IBEAM), wc.hCursor);
        EXPECT_EQ(NULL, wc.hIcon);

        // Its handlers ran from the first message: fields made and laid out.
        for (int i = 1; i <= 4; ++i) {
            ASSERT_EQ(p->m_edit[i - 1].m_hWnd, Field(h, i));
            RECT rc;
            ::GetWindowRect(Field(h, i), &rc);
            EXPECT_GT(rc.right - rc.left, 0) << i;
        }
        ::SendMessageA(h, WM_SETFONT, ::SendMessageA(host.m_hWnd, WM_GETFONT, 0, 0), 0);
        PlaceCaret(h, 1, 0);
        Type(Field(h, 1), "192");
        EXPECT_EQ("192", WindowText(Field(h, 1)));
        // Three digits move the focus on, just as in a control made from a template.
        EXPECT_EQ(2, FocusedField(h));

        ::DestroyWindow(h);
        EXPECT_TRUE(g_released[watch]);
        ResetWatch();
    });
}

// ---------------------------------------------------------------------------
// Typing into the fields

struct TypingCase
{
    const char* name;
    UINT dialog;
    int field;              // where the caret is, at the end of the text
    const char* before;     // text of that field first
    const char* typed;
    const char* after;      // its text afterwards
    // The field (1 to 4) expected to hold the focus afterwards.
    int focusAfter;
    const char* box;        // expected box text, NULL for none
};

const TypingCase kTypingCases[] = {
    { "three digits move on", IDD_IPADDR_TEST, 1, "", "192", "192", 2, NULL },
    { "300 is refused", IDD_IPADDR_TEST, 1, "", "300", "300", 1, "300 不合法！0-255." },
    { "999 is refused", IDD_IPADDR_TEST, 3, "", "999", "999", 3, "999 不合法！0-255." },
    { "no check with IPAS_NOVALIDATE", IDD_IPADDR_NOVALIDATE, 1, "", "300", "300", 2, NULL },
    { "full last field stays", IDD_IPADDR_TEST, 4, "", "255", "255", 4, NULL },
    { "fourth digit is lost, focus moves on", IDD_IPADDR_TEST, 1, "123", "4", "123", 2, NULL },
    { "Ctrl+C in a full field moves on", IDD_IPADDR_TEST, 1, "123", "\x03", "123", 2, NULL },
    { "Backspace in a full field moves nothing", IDD_IPADDR_TEST, 1, "123", "\x08", "12", 1, NULL },
    { "a letter changes nothing", IDD_IPADDR_TEST, 2, "12", "a", "12", 2, NULL },
    { "a minus changes nothing", IDD_IPADDR_TEST, 2, "12", "-", "12", 2, NULL },
    { "a slash changes nothing", IDD_IPADDR_TEST, 2, "12", "/", "12", 2, NULL },
    { "a GBK lead byte changes nothing", IDD_IPADDR_TEST, 2, "12", "\xB5", "12", 2, NULL },
    { "a space enters no text", IDD_IPADDR_TEST, 4, "12", " ", "12", 4, NULL },
    { "a dot enters no text", IDD_IPADDR_TEST, 4, "12", ".", "12", 4, NULL },
};

class IPAddrTyping : public ::testing::TestWithParam<TypingCase>
{
};

TEST_P(IPAddrTyping, FieldTextFocusAndBox)
{
    const TypingCase& c = GetParam();
    CAddrTestDlg dlg(c.dialog);
    RunAddrDialog(dlg, [&](HWND hCtl) {
        // The field to the right holds text, to see that it gets selected.
        SetFields(hCtl, { "", "", "", "" });
        // Field 4 has no right neighbour, so nothing is preset there.
        if (c.field < 4)
            ::SetWindowTextA(Field(hCtl, c.field + 1), "55");
        ::SetWindowTextA(Field(hCtl, c.field), c.before);
        PlaceCaret(hCtl, c.field, -1);

        // Both watchers start after the setup, so only boxes caused by the typing are counted.
        MessageBoxWatcher boxes;
        BoxLooks looks;
        Type(Field(hCtl, c.field), c.typed);

        EXPECT_EQ(c.after, WindowText(Field(hCtl, c.field)));
        EXPECT_EQ(c.focusAfter, FocusedField(hCtl));
        if (c.focusAfter != c.field) {
            // (0, 2) is the whole of the "55" preset in the next field.
            EXPECT_EQ(std::make_pair(0, 2), Selection(Field(hCtl, c.focusAfter))) << "next field all selected";
        }
        if (c.box == NULL) {
            EXPECT_TRUE(boxes.Seen().empty());
        } else {
            ExpectOneErrorBox(boxes, looks, c.box, hCtl);
            // (0, 3) covers the whole refused three-digit text.
            EXPECT_EQ(std::make_pair(0, 3), Selection(Field(hCtl, c.field))) << "the refused value selected";
        }
        // No typed key may reach the dialog's OK or Cancel.
        EXPECT_EQ(0, dlg.m_nOK);
        EXPECT_EQ(0, dlg.m_nCancel);
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, IPAddrTyping, ::testing::ValuesIn(kTypingCases),
                         [](const ::testing::TestParamInfo<TypingCase>& info) {
                             // Google Test accepts only letters, digits and underscores in
                             // parameter names. For example, "300 is refused" becomes
                             // "300_is_refused".
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p)
                                 n += isalnum((unsigned char)*p) ? *p : '_';
                             return n;
                         });

TEST(IPAddrKeys, SpaceAndDotMoveToTheNextFieldWithItsTextSelected)
{
    CAddrTestDlg dlg;
    RunAddrDialog(dlg, [&](HWND hCtl) {
        SetFields(hCtl, { "1", "22", "3", "44" });
        for (char key : { ' ', '.' }) {
            PlaceCaret(hCtl, 1, -1);
            Type(Field(hCtl, 1), std::string(1, key));
            EXPECT_EQ(2, FocusedField(hCtl)) << key;
            // Unlike an arrow key, space and dot select the whole next field, (0, 2) of "22".
            EXPECT_EQ(std::make_pair(0, 2), Selection(Field(hCtl, 2))) << key;
        }
        // Neither key inserts text into any field.
        EXPECT_EQ((std::vector<std::string>{ "1", "22", "3", "44" }), FieldTexts(hCtl));
    });
}

struct ArrowCase
{
    int field;
    const char* text;
    int caret;
    UINT key;
    int focusAfter;
};

TEST(IPAddrKeys, ArrowsCrossFieldsOnlyAtTheEdgesOfTheText)
{
    const ArrowCase cases[] = {
        { 2, "12", 0, VK_LEFT, 1 },   // start of field 2
        { 2, "12", 2, VK_RIGHT, 3 },  // end of field 2
        { 2, "12", 1, VK_LEFT, 2 },   // inside: the caret just moves
        { 2, "12", 1, VK_RIGHT, 2 },
        { 2, "12", 2, VK_LEFT, 2 },
        { 2, "12", 0, VK_RIGHT, 2 },
        { 1, "12", 0, VK_LEFT, 1 },   // nothing before field 1
        { 4, "12", 2, VK_RIGHT, 4 },  // nothing after field 4
        { 3, "", 0, VK_LEFT, 2 },     // an empty field: start and end at once
        { 3, "", 0, VK_RIGHT, 4 },
        { 2, "123", 3, VK_RIGHT, 3 },
    };
    CAddrTestDlg dlg;
    RunAddrDialog(dlg, [&](HWND hCtl) {
        for (const ArrowCase& c : cases) {
            // Every case starts from fresh texts, since an earlier case may have moved the focus.
            SetFields(hCtl, { "9", "99", "9", "99" });
            ::SetWindowTextA(Field(hCtl, c.field), c.text);
            // The neighbours' selections are not touched.
            for (int i = 1; i <= 4; ++i)
                if (i != c.field)
                    ::SendMessageA(Field(hCtl, i), EM_SETSEL, 1, 1);
            PlaceCaret(hCtl, c.field, c.caret);
            Press(Field(hCtl, c.field), c.key);
            EXPECT_EQ(c.focusAfter, FocusedField(hCtl))
                << "field " << c.field << " text '" << c.text << "' caret " << c.caret << " key " << c.key;
            if (c.focusAfter != c.field) {
                // The neighbour keeps the caret at 1 that was set before the key, unlike space and
                // dot, which select all of it.
                EXPECT_EQ(std::make_pair(1, 1), Selection(Field(hCtl, c.focusAfter)));
            }
        }
    });
}

TEST(IPAddrKeys, TabLeavesTheControlForTheDialogsNextOrPreviousItem)
{
    CAddrTestDlg dlg;
    RunAddrDialog(dlg, [&](HWND hCtl) {
        HWND before = ::GetDlgItem(dlg.m_hWnd, IDC_BEFORE);
        HWND after = ::GetDlgItem(dlg.m_hWnd, IDC_AFTER);
        for (int i = 1; i <= 4; ++i) {
            PlaceCaret(hCtl, i, -1);
            // The Tab character is sent straight to the field, yet the focus must land on the
            // dialog's next item. The field has no tab stop, so it moves the focus itself.
            Type(Field(hCtl, i), "\t");
            EXPECT_EQ(after, ::GetFocus()) << "Tab in field " << i;
            PlaceCaret(hCtl, i, -1);
            {
                // Shift is released when this block ends, before the next iteration sends a plain
                // Tab.
                ShiftHeld shift;
                Type(Field(hCtl, i), "\t");
            }
            EXPECT_EQ(before, ::GetFocus()) << "Shift+Tab in field " << i;
        }
        // No tab character was ever inserted.
        EXPECT_EQ((std::vector<std::string>{ "", "", "", "" }), FieldTexts(hCtl));
    });
}

TEST(IPAddrKeys, FocusReachingTheControlLandsInFieldOne)
{
    CAddrTestDlg dlg;
    RunAddrDialog(dlg, [&](HWND hCtl) {
        SetFields(hCtl, { "10", "20", "30", "40" });
        // Shift+Tab from the item after the control.
        ::SetFocus(::GetDlgItem(dlg.m_hWnd, IDC_AFTER));
        ::SendMessageA(dlg.m_hWnd, WM_NEXTDLGCTL, 1, 0);
        // The previous-item step from IDC_AFTER reaches the control, and the focus lands in field
        // 1, not field 4, with all of its text selected.
        EXPECT_EQ(1, FocusedField(hCtl));
        EXPECT_EQ(std::make_pair(0, 2), Selection(Field(hCtl, 1)));

        // Focus given by the program.
        ::SetFocus(::GetDlgItem(dlg.m_hWnd, IDC_BEFORE));
        ::SendMessageA(Field(hCtl, 1), EM_SETSEL, 1, 1);
        ::SetFocus(hCtl);
        // Focus given to the control itself is passed on to field 1 with its whole text selected,
        // replacing the (1, 1) caret set while the field had no focus.
        EXPECT_EQ(1, FocusedField(hCtl));
        EXPECT_EQ(std::make_pair(0, 2), Selection(Field(hCtl, 1)));
    });
}

TEST(IPAddrKeys, EnterSendsTheDefaultButtonsCommand)
{
    CAddrTestDlg dlg;
    RunAddrDialog(dlg, [&](HWND hCtl) {
        SetFields(hCtl, { "1", "2", "3", "4" });
        PlaceCaret(hCtl, 3, -1);
        Type(Field(hCtl, 3), "\r");
        // The carriage return reaches the default button's command, counted by OnOK, and inserts
        // nothing.
        EXPECT_EQ(1, dlg.m_nOK);
        EXPECT_EQ((std::vector<std::string>{ "1", "2", "3", "4" }), FieldTexts(hCtl)) << "no line break";
        EXPECT_EQ(3, FocusedField(hCtl));
    });
}

TEST(IPAddrKeys, EscapeInATopLevelDialogSendsNothing)
{
    CAddrTestDlg dlg;
    RunAddrDialog(dlg, [&](HWND hCtl) {
        PlaceCaret(hCtl, 2, -1);
        Press(Field(hCtl, 2), VK_ESCAPE);
        // PumpMessages lets anything posted by the key handling run before the dialog is checked.
        PumpMessages();
        EXPECT_EQ(0, dlg.m_nCancel);
        EXPECT_TRUE(::IsWindow(hCtl));
    });
}

// A key as the dialog's own message loop delivers it: the dialog manager asks
// the focused field which keys it wants and hands it the key; the character
// that TranslateMessage makes of it follows.
void PressThroughDialog(HWND hDlg, HWND hField, UINT vk)
{
    MSG msg = {};
    msg.hwnd = hField;
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    msg.lParam = 1;
    // The dialog manager may consume the key, as with Tab. Only a key it leaves is translated and
    // dispatched.
    if (!::IsDialogMessageA(hDlg, &msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    // Delivers the WM_CHAR that TranslateMessage posted, and anything the handlers posted in turn.
    PumpMessages();
}

TEST(IPAddrKeys, TabEnterAndEscapeThroughTheDialogManager)
{
    CAddrTestDlg dlg;
    RunAddrDialog(dlg, [&](HWND hCtl) {
        SetFields(hCtl, { "1", "2", "3", "4" });

        PlaceCaret(hCtl, 2, -1);
        PressThroughDialog(dlg.m_hWnd, Field(hCtl, 2), VK_TAB);
        // Through the dialog manager, Tab also skips the remaining fields and lands on IDC_AFTER.
        EXPECT_EQ(::GetDlgItem(dlg.m_hWnd, IDC_AFTER), ::GetFocus());

        PlaceCaret(hCtl, 2, -1);
        PressThroughDialog(dlg.m_hWnd, Field(hCtl, 2), VK_RETURN);
        EXPECT_EQ(1, dlg.m_nOK);

        // The field's own Escape handling inside a dialog closes its parent,
        // the control: the control stays, and the dialog is not cancelled.
        PlaceCaret(hCtl, 2, -1);
        PressThroughDialog(dlg.m_hWnd, Field(hCtl, 2), VK_ESCAPE);
        EXPECT_TRUE(::IsWindow(hCtl));
        EXPECT_EQ(0, dlg.m_nCancel);
        // The field keeps the focus after Escape, and the texts are untouched.
        EXPECT_EQ(2, FocusedField(hCtl));
        EXPECT_EQ((std::vector<std::string>{ "1", "2", "3", "4" }), FieldTexts(hCtl));
    });
}

// A dialog that holds a page with the control.
class COuterDlg : public CDialog
{
public:
    explicit COuterDlg(UINT nIDTemplate) : CDialog(nIDTemplate) {}
    int m_nCancel = 0;
    // Counts Cancel without closing, so both outer templates can be checked the same way.
    void OnCancel() override { ++m_nCancel; }
};

TEST(IPAddrKeys, EscapeOnAPageCancelsTheOuterDialogWhenItHasACancelButton)
{
    struct Case
    {
        UINT outer;
        int cancels;
    };
    // Only an outer dialog with a Cancel button is cancelled by Escape in a field of its page.
    for (const Case& c : { Case{ IDD_IPADDR_OUTER, 1 }, Case{ IDD_IPADDR_OUTER_NOCANCEL, 0 } }) {
        COuterDlg outer(c.outer);
        RunModalWithScript(outer, [&](CDialog&) {
            CDialog page;
            // The page is a modeless child dialog of the outer one; its control sits one dialog
            // below the window that Escape must reach.
            ASSERT_TRUE(page.Create(IDD_IPADDR_PAGE, &outer));
            HWND hCtl = Control(page);
            ASSERT_NE(nullptr, hCtl);
            PlaceCaret(hCtl, 1, -1);
            Press(Field(hCtl, 1), VK_ESCAPE);
            PumpMessages();
            EXPECT_EQ(c.cancels, outer.m_nCancel) << c.outer;
            // The page is destroyed inside the script, before the outer dialog ends.
            page.DestroyWindow();
        });
    }
}

// ---------------------------------------------------------------------------
// The private messages

TEST(IPAddrMessages, SetAddressShowsFourBytes)
{
    CAddrTestDlg dlg;
    RunAddrDialog(dlg, [&](HWND hCtl) {
        IPA_ADDR addr = { { 10, 0, 0, 1 }, 0 };
        // The address is read from the start of the record, so a bare four-byte array works as
        // well as an IPA_ADDR. Each accepted set answers 1.
        EXPECT_EQ(1, ::SendMessageA(hCtl, IPAM_SETADDRESS, 0, (LPARAM)&addr));
        EXPECT_EQ((std::vector<std::string>{ "10", "0", "0", "1" }), FieldTexts(hCtl));
        BYTE bytes[4] = { 255, 254, 7, 200 };
        EXPECT_EQ(1, ::SendMessageA(hCtl, IPAM_SETADDRESS, 0, (LPARAM)bytes));
        EXPECT_EQ((std::vector<std::string>{ "255", "254", "7", "200" }), FieldTexts(hCtl));
    });
}

struct GetAddressCase
{
    UINT dialog;
    std::vector<std::string> fields;
    // Passed as wParam; 0 asks for no box, though the invalid field is still focused and selected.
    WPARAM report;
    LRESULT result;
    BYTE addr[4];
    int invalidField;
    const char* box;        // NULL: none
};

TEST(IPAddrMessages, GetAddressChecksTheFieldsInOrder)
{
    const GetAddressCase cases[] = {
        { IDD_IPADDR_TEST, { "192", "168", "1", "20" }, 1, 1, { 192, 168, 1, 20 }, 0, NULL },
        { IDD_IPADDR_TEST, { "0", "0", "0", "0" }, 1, 1, { 0, 0, 0, 0 }, 0, NULL },
        { IDD_IPADDR_TEST, { "abc", "12a", " 7", "255" }, 1, 1, { 0, 12, 7, 255 }, 0, NULL },
        { IDD_IPADDR_TEST, { "10", "", "300", "1" }, 1, 0, { 0, 0, 0, 0 }, 2, "Missing value in IP address" },
        { IDD_IPADDR_TEST, { "256", "1", "1", "1" }, 1, 0, { 0, 0, 0, 0 }, 1, "256 不合法！输入 0-255。" },
        { IDD_IPADDR_TEST, { "1", "1", "1", "-7" }, 1, 0, { 0, 0, 0, 0 }, 4, "Missing value in IP address" },
        { IDD_IPADDR_TEST, { "1", "2", "999", "" }, 0, 0, { 0, 0, 0, 0 }, 3, NULL },
        { IDD_IPADDR_NOVALIDATE, { "256", "1", "1", "1" }, 1, 0, { 0, 0, 0, 0 }, 1, "256 不合法！输入 0-255。" },
        { IDD_IPADDR_NOVALIDATE, { "1", "1", "", "1" }, 1, 0, { 0, 0, 0, 0 }, 3, "Missing value in IP address" },
    };
    for (const GetAddressCase& c : cases) {
        std::string label = c.fields[0] + "." + c.fields[1] + "." + c.fields[2] + "." + c.fields[3];
        CAddrTestDlg dlg(c.dialog);
        RunAddrDialog(dlg, [&](HWND hCtl) {
            SetFields(hCtl, c.fields);
            ::SetFocus(::GetDlgItem(dlg.m_hWnd, IDC_BEFORE));
            MessageBoxWatcher boxes;
            BoxLooks looks;
            // The 9s make sure every byte and nInvalidField are written, including the zeros of a
            // failure.
            IPA_ADDR addr = { { 9, 9, 9, 9 }, 9 };
            EXPECT_EQ(c.result, ::SendMessageA(hCtl, IPAM_GETADDRESS, c.report, (LPARAM)&addr)) << label;
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(c.addr[i], addr.nAddr[i]) << label << " byte " << i;
            EXPECT_EQ(c.invalidField, addr.nInvalidField) << label;
            if (c.box) {
                SCOPED_TRACE(label);
                ExpectOneErrorBox(boxes, looks, c.box, hCtl);
            } else {
                EXPECT_TRUE(boxes.Seen().empty()) << label;
            }
            if (c.invalidField) {
                HWND f = Field(hCtl, c.invalidField);
                EXPECT_EQ(c.invalidField, FocusedField(hCtl)) << label;
                // The whole text of the invalid field is selected; an empty field gives (0, 0).
                EXPECT_EQ(std::make_pair(0, ::GetWindowTextLengthA(f)), Selection(f)) << label;
            } else {
                EXPECT_EQ(::GetDlgItem(dlg.m_hWnd, IDC_BEFORE), ::GetFocus()) << label;
            }
            // Reading the address never rewrites a field.
            EXPECT_EQ(c.fields, FieldTexts(hCtl)) << label;
        });
    }
}

TEST(IPAddrMessages, AddressMessagesWithoutARecordAnswerZeroAndDoNothing)
{
    CAddrTestDlg dlg;
    RunAddrDialog(dlg, [&](HWND hCtl) {
        const std::vector<std::string> fields = { "10", "", "300", "1" };
        SetFields(hCtl, fields);
        HWND before = ::GetDlgItem(dlg.m_hWnd, IDC_BEFORE);
        ::SetFocus(before);
        MessageBoxWatcher boxes;
        // Without a record (lParam 0), nothing is checked: no box appears and the focus stays,
        // even though fields 2 and 3 are invalid.
        EXPECT_EQ(0, ::SendMessageA(hCtl, IPAM_GETADDRESS, 1, 0));
        // DM_GETDEFID has the same value: no default button, no change.
        EXPECT_EQ(0, ::SendMessageA(hCtl, DM_GETDEFID, 0, 0));
        EXPECT_EQ(0, ::SendMessageA(hCtl, IPAM_SETADDRESS, 0, 0));
        EXPECT_TRUE(boxes.Seen().empty());
        EXPECT_EQ(before, ::GetFocus());
        EXPECT_EQ(fields, FieldTexts(hCtl));
    });
}

TEST(IPAddrMessages, SetReadOnlySwitchesTheFields)
{
    CAddrTestDlg dlg;
    RunAddrDialog(dlg, [&](HWND hCtl) {
        CIPAddrCtl* p = Object(hCtl);
        // Switches on, then off again; each call answers 1 and must update both m_bReadOnly and
        // the ES_READONLY style of all four fields.
        for (WPARAM readOnly : { 1, 0 }) {
            EXPECT_EQ(1, ::SendMessageA(hCtl, IPAM_SETREADONLY, readOnly, 0));
            EXPECT_EQ((BOOL)readOnly, p->m_bReadOnly);
            for (int i = 1; i <= 4; ++i) {
                DWORD style = (DWORD)::GetWindowLongPtrA(Field(hCtl, i), GWL_STYLE);
                EXPECT_EQ(readOnly != 0, (style & ES_READONLY) != 0) << i;
            }
        }
    });
}

TEST(IPAddrMessages, FontGoesToTheFields)
{
    CAddrTestDlg dlg;
    RunAddrDialog(dlg, [&](HWND hCtl) {
        HFONT dialogFont = (HFONT)::SendMessageA(dlg.m_hWnd, WM_GETFONT, 0, 0);
        ASSERT_NE(nullptr, dialogFont);
        // The fields already use the dialog's font when the script starts.
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(dialogFont, (HFONT)::SendMessageA(Field(hCtl, i), WM_GETFONT, 0, 0)) << i;
        HFONT other = (HFONT)::GetStockObject(ANSI_FIXED_FONT);
        // WM_SETFONT answers 0 and passes the new font on to all four fields.
        EXPECT_EQ(0, ::SendMessageA(hCtl, WM_SETFONT, (WPARAM)other, 0));
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(other, (HFONT)::SendMessageA(Field(hCtl, i), WM_GETFONT, 0, 0)) << i;
    });
}

TEST(IPAddrText, GetAddressTextGivesDottedTextOrZerosAfterTheBox)
{
    CAddrTestDlg dlg;
    RunAddrDialog(dlg, [&](HWND hCtl) {
        CIPAddrCtl* p = Object(hCtl);
        SetFields(hCtl, { "192", "168", "1", "20" });
        {
            MessageBoxWatcher boxes;
            EXPECT_STREQ("192.168.1.20", p->GetAddressText());
            EXPECT_TRUE(boxes.Seen().empty());
        }
        SetFields(hCtl, { "192", "168", "", "20" });
        MessageBoxWatcher boxes;
        EXPECT_STREQ("0.0.0.0", p->GetAddressText());
        ASSERT_EQ(1u, boxes.Seen().size());
        EXPECT_EQ("Missing value in IP address", boxes.Seen()[0].text);
        EXPECT_EQ(3, FocusedField(hCtl));
    });
}

// ---------------------------------------------------------------------------
// Dialog data exchange

TEST(IPAddrExchange, FourBytesBothWaysAndTheFailurePath)
{
    CAddrTestDlg dlg;
    RunAddrDialog(dlg, [&](HWND hCtl) {
        const BYTE loaded[4] = { 10, 0, 0, 1 };
        std::memcpy(dlg.m_ip, loaded, 4);
        // Writing to the fields turns each byte of m_ip into decimal text.
        EXPECT_TRUE(dlg.UpdateData(FALSE));
        EXPECT_EQ((std::vector<std::string>{ "10", "0", "0", "1" }), FieldTexts(hCtl));

        SetFields(hCtl, { "192", "168", "1", "20" });
        EXPECT_TRUE(dlg.UpdateData(TRUE));
        EXPECT_EQ((std::vector<int>{ 192, 168, 1, 20 }),
                  (std::vector<int>{ dlg.m_ip[0], dlg.m_ip[1], dlg.m_ip[2], dlg.m_ip[3] }));

        SetFields(hCtl, { "1", "2", "256", "4" });
        ::SetFocus(::GetDlgItem(dlg.m_hWnd, IDC_BEFORE));
        MessageBoxWatcher boxes;
        EXPECT_FALSE(dlg.UpdateData(TRUE));
        ASSERT_EQ(1u, boxes.Seen().size());
        EXPECT_EQ("256 不合法！输入 0-255。", boxes.Seen()[0].text);
        EXPECT_EQ(3, FocusedField(hCtl));
        EXPECT_EQ(std::make_pair(0, 3), Selection(Field(hCtl, 3)));
        EXPECT_EQ((std::vector<int>{ 192, 168, 1, 20 }),
                  (std::vector<int>{ dlg.m_ip[0], dlg.m_ip[1], dlg.m_ip[2], dlg.m_ip[3] }))
            << "the member keeps its old value";
    });
}

TEST(IPAddrExchange, DottedTextBothWaysAndTheFailurePath)
{
    struct LoadCase
    {
        const char* text;
        std::vector<std::string> fields;
    };
    const LoadCase loads[] = {
        { "192.168.1.20", { "192", "168", "1", "20" } },
        { "10.1", { "10", "0", "0", "1" } },
        { "300.2.3.4", { "44", "2", "3", "4" } },
        { "1.2.3.4.5", { "1", "2", "3", "4" } },
        { "server", { "0", "0", "0", "0" } },
        { "", { "0", "0", "0", "0" } },
    };
    CAddrTestDlg dlg;
    dlg.m_bTextExchange = true;
    RunAddrDialog(dlg, [&](HWND hCtl) {
        for (const LoadCase& c : loads) {
            dlg.m_strAddr = c.text;
            EXPECT_TRUE(dlg.UpdateData(FALSE));
            EXPECT_EQ(c.fields, FieldTexts(hCtl)) << c.text;
            // Loading the fields never writes back to the bound text.
            EXPECT_STREQ(c.text, dlg.m_strAddr) << "the bound text keeps its value";
        }

        SetFields(hCtl, { "172", "16", "0", "9" });
        EXPECT_TRUE(dlg.UpdateData(TRUE));
        EXPECT_STREQ("172.16.0.9", dlg.m_strAddr);

        SetFields(hCtl, { "172", "", "0", "9" });
        MessageBoxWatcher boxes;
        EXPECT_FALSE(dlg.UpdateData(TRUE));
        ASSERT_EQ(1u, boxes.Seen().size());
        EXPECT_EQ("Missing value in IP address", boxes.Seen()[0].text);
        EXPECT_EQ(2, FocusedField(hCtl));
        // The failed read keeps the text of the last successful one.
        EXPECT_STREQ("172.16.0.9", dlg.m_strAddr);
    });
}

// ---------------------------------------------------------------------------
// Layout and painting

// Gives the control a client area of cx x cy pixels.
void SetClientSize(HWND hCtl, int cx, int cy)
{
    RECT win, client;
    ::GetWindowRect(hCtl, &win);
    ::GetClientRect(hCtl, &client);
    // SetWindowPos sizes the whole window, so the frame that the client edge adds is measured and
    // added to the wanted client size.
    const int frameX = (win.right - win.left) - client.right;
    const int frameY = (win.bottom - win.top) - client.bottom;
    ::SetWindowPos(hCtl, NULL, 0, 0, cx + frameX, cy + frameY, SWP_NOMOVE | SWP_NOZORDER);
}

// Where field i (1..4) lies now, in the control's client coordinates.
RECT FieldRect(HWND hCtl, int i)
{
    RECT rc;
    ::GetWindowRect(Field(hCtl, i), &rc);
    ::MapWindowPoints(NULL, hCtl, (LPPOINT)&rc, 2);
    return rc;
}

std::string Describe(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ", " + std::to_string(rc.right) + ", " +
           std::to_string(rc.bottom) + ")";
}

// The dot width the layout uses: "." in a device context of the control with
// the font such a context has by default.
int MeasuredDotWidth(HWND hCtl)
{
    SIZE dot = { 0, 0 };
    // No font is selected into this fresh device context, so its default font gives the width, not
    // the font set with WM_SETFONT.
    HDC hdc = ::GetDC(hCtl);
    ::GetTextExtentPoint32A(hdc, ".", 1, &dot);
    ::ReleaseDC(hCtl, hdc);
    return dot.cx;
}

// Any control size, whatever font the default context has: the client width
// is made of four fields of the width in the table, three dots of the measured
// width and a rest of 0 to 3 pixels, which stays empty at the right edge. With
// a dot 3 pixels wide the row 35, 1, 20 is a client area of 150 x 20: fields 35
// wide at x 0, 38, 76 and 114, dot cells at x 35, 73 and 111.
TEST(IPAddrLayout, FieldsAndDotCellsShareTheClientWidthByTheMeasuredDot)
{
    struct Case
    {
        int fieldWidth;
        int rest;
        int height;
    };
    const Case cases[] = {
        { 35, 1, 20 }, { 35, 0, 20 }, { 35, 2, 20 }, { 35, 3, 20 },
        { 20, 2, 14 }, { 48, 1, 30 }, { 1, 3, 20 },
    };
    CAddrTestDlg dlg;
    RunAddrDialog(dlg, [&](HWND hCtl) {
        const int d = MeasuredDotWidth(hCtl);
        ASSERT_GT(d, 0);
        const int e = ::GetSystemMetrics(SM_CYEDGE);
        CIPAddrCtl* p = Object(hCtl);
        for (const Case& c : cases) {
            const int width = 4 * c.fieldWidth + 3 * d + c.rest;
            SetClientSize(hCtl, width, c.height);
            RECT client;
            ::GetClientRect(hCtl, &client);
            ASSERT_EQ(width, client.right);
            ASSERT_EQ(c.height, client.bottom);
            const std::string label = std::to_string(width) + " x " + std::to_string(c.height) + ", dot " +
                                      std::to_string(d);
            for (int i = 0; i < 4; ++i) {
                const int left = i * (c.fieldWidth + d);
                // A field runs from SM_CYEDGE down to the full height; a dot cell spans the full
                // height from 0.
                const RECT expected = { left, e, left + c.fieldWidth, c.height };
                const RECT real = FieldRect(hCtl, i + 1);
                EXPECT_TRUE(::EqualRect(&expected, &real))
                    << label << ": field " << i + 1 << " at " << Describe(real) << ", expected " << Describe(expected);
                // m_rcEdit must match where the field windows really lie.
                EXPECT_TRUE(::EqualRect(&expected, &p->m_rcEdit[i]))
                    << label << ": recorded field " << i + 1 << " at " << Describe(p->m_rcEdit[i]);
            }
            for (int j = 0; j < 3; ++j) {
                // Dot cell j starts right after field j + 1 ends.
                const int left = c.fieldWidth + j * (c.fieldWidth + d);
                const RECT expected = { left, 0, left + d, c.height };
                EXPECT_TRUE(::EqualRect(&expected, &p->m_rcDot[j]))
                    << label << ": dot " << j << " at " << Describe(p->m_rcDot[j]);
            }
        }
    });
}

// The colours that the control shows in dot cell j after a real repaint.
std::vector<COLORREF> PaintedDotCell(HWND hCtl, int j)
{
    ::InvalidateRect(hCtl, NULL, TRUE);
    ::UpdateWindow(hCtl);
    const RECT cell = Object(hCtl)->m_rcDot[j];
    std::vector<COLORREF> colours;
    HDC dc = ::GetDC(hCtl);
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x)
            colours.push_back(::GetPixel(dc, x, y));
    ::ReleaseDC(hCtl, dc);
    return colours;
}

bool Holds(const std::vector<COLORREF>& colours, COLORREF c)
{
    // True if colour c appears anywhere in the cell.
    return std::find(colours.begin(), colours.end(), c) != colours.end();
}

TEST(IPAddrPaint, EnabledAndReadOnlyStatesShapeBackgroundDotsAndFields)
{
    struct Case
    {
        BOOL enabled;
        WPARAM readOnly;
        int background;
        int dots;
    };
    // Disabled gives grey dots, read-only or disabled gives the button-face background, and
    // editable gives the window colour. The last case returns to the first state, so recovery is
    // checked.
    const Case cases[] = {
        { TRUE, 0, COLOR_WINDOW, COLOR_WINDOWTEXT },
        { TRUE, 1, COLOR_BTNFACE, COLOR_WINDOWTEXT },
        { FALSE, 1, COLOR_BTNFACE, COLOR_GRAYTEXT },
        { FALSE, 0, COLOR_BTNFACE, COLOR_GRAYTEXT },
        { TRUE, 0, COLOR_WINDOW, COLOR_WINDOWTEXT },
    };
    CAddrTestDlg dlg;
    RunAddrDialog(dlg, [&](HWND hCtl) {
        CIPAddrCtl* p = Object(hCtl);
        HDC screen = ::GetDC(NULL);
        // GetNearestColor maps each system colour to what the screen can show, as GetPixel reports
        // it; the asserts below make sure the states can be told apart on this display.
        auto shown = [&](int sysColour) { return ::GetNearestColor(screen, ::GetSysColor(sysColour)); };
        ASSERT_NE(shown(COLOR_WINDOW), shown(COLOR_BTNFACE));
        ASSERT_NE(shown(COLOR_WINDOWTEXT), shown(COLOR_GRAYTEXT));

        for (const Case& c : cases) {
            std::string label = std::string(c.enabled ? "enabled" : "disabled") + (c.readOnly ? ", read-only" : "");
            ::EnableWindow(hCtl, c.enabled);
            EXPECT_EQ(1, ::SendMessageA(hCtl, IPAM_SETREADONLY, c.readOnly, 0));
            EXPECT_EQ(c.enabled, p->m_bEnabled) << label;
            for (int i = 1; i <= 4; ++i) {
                EXPECT_EQ(c.enabled, ::IsWindowEnabled(Field(hCtl, i))) << label << " field " << i;
                DWORD style = (DWORD)::GetWindowLongPtrA(Field(hCtl, i), GWL_STYLE);
                EXPECT_EQ(c.readOnly != 0, (style & ES_READONLY) != 0) << label << " field " << i;
            }
            for (int j = 0; j < 3; ++j) {
                std::vector<COLORREF> cell = PaintedDotCell(hCtl, j);
                // The cell's top-left pixel is taken as background, with the dot drawn elsewhere
                // in the cell.
                EXPECT_EQ(shown(c.background), cell.front()) << label << " dot cell " << j;
                EXPECT_TRUE(Holds(cell, shown(c.dots))) << label << " dot " << j;
                int other = c.dots == COLOR_WINDOWTEXT ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT;
                // The other text colour must not show anywhere in the cell.
                EXPECT_FALSE(Holds(cell, shown(other))) << label << " dot " << j;
            }
        }

        // The same state again: fields left alone, the control still repainted.
        ::EnableWindow(Field(hCtl, 2), FALSE);
        ::ValidateRect(hCtl, NULL);
        ::SendMessageA(hCtl, WM_ENABLE, TRUE, 0);
        // WM_ENABLE matching the control's current state leaves the fields alone, so field 2 stays
        // disabled, yet the control still invalidates itself for a repaint.
        EXPECT_FALSE(::IsWindowEnabled(Field(hCtl, 2)));
        EXPECT_TRUE(::GetUpdateRect(hCtl, NULL, FALSE));
        ::ReleaseDC(NULL, screen);
    });
}

} // namespace
