// Where the workstation program's dialogs open, and what becomes of the
// application's main-window pointer when the main dialog is gone.
#include "AboutDlg.h"
#include "DialogPlacement.h"
#include "PellmarDlg.h"
#include "WineTestSupport.h"

#include <gtest/gtest.h>

namespace {

const char kAboutCaption[] = "关于 Pellmar";
const char kDiagnoseCaption[] = "Tavro 客户端-服务器连接诊断";

// Where SelfPlacingDlg puts itself.
const int kPlacedLeft = 37;
const int kPlacedTop = 41;

// The about template, placed by its own initialisation.
class SelfPlacingDlg : public CDialog
{
public:
    SelfPlacingDlg() : CDialog(IDD_ABOUTBOX) {}

protected:
    virtual BOOL OnInitDialog()
    {
        CDialog::OnInitDialog();
        SetWindowPos(NULL, kPlacedLeft, kPlacedTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return TRUE;
    }
};

// Runs the settings dialog as the program's start does (it is the main
// window) and calls script(dlg) inside its loop.
void RunAsMainWindow(CPellmarDlg& dlg, const std::function<void(HWND)>& script)
{
    AfxGetApp()->m_pMainWnd = &dlg;
    RunModalWithScript(dlg, [&](CDialog&) { script(dlg.m_hWnd); });
}

TEST(DialogPlacement, SettingsDialogKeepsItsTemplatePosition)
{
    CPellmarDlg dlg;
    // Right of left and below top: no window has that rectangle.
    RECT rect = { 1, 1, 0, 0 };
    RunAsMainWindow(dlg, [&](HWND h) { rect = WindowRectOf(h); });
    EXPECT_EQ(0, rect.left);
    EXPECT_EQ(0, rect.top);
}

// A dialog that the settings dialog opens, and how the user opens it.
struct OpenedFromSettings
{
    const char* caption;
    void (*open)(HWND hSettings);
};
const OpenedFromSettings kAboutBox = {
    kAboutCaption, [](HWND h) { ::SendMessageA(h, WM_SYSCOMMAND, IDM_ABOUTBOX, 0); }
};
const OpenedFromSettings kDiagnosis = {
    kDiagnoseCaption, [](HWND h) { ::SendMessageA(::GetDlgItem(h, IDC_DIAGNOSE), BM_CLICK, 0, 0); }
};

TEST(DialogPlacement, DialogsOpenCentredOverTheSettingsDialogOrItsWorkArea)
{
    struct Case
    {
        const OpenedFromSettings* opened;
        int ownerShow;          // how the settings dialog is shown when the dialog opens
        bool overWorkArea;      // centred over the work area instead of the settings dialog
    };
    const Case cases[] = {
        { &kAboutBox, SW_SHOWNORMAL, false },
        { &kDiagnosis, SW_SHOWNORMAL, false },
        { &kAboutBox, SW_MINIMIZE, true },
        { &kAboutBox, SW_HIDE, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.opened->caption) + ", owner shown with " + std::to_string(c.ownerShow));
        CPellmarDlg dlg;
        RunAsMainWindow(dlg, [&](HWND h) {
            // The diagnosis is larger than the settings dialog: away from the
            // screen's corner there is room to centre it. The work area's
            // centre is elsewhere.
            RECT area = WorkAreaOf(h);
            ::SetWindowPos(h, NULL, (area.left + area.right) / 4, (area.top + area.bottom) / 4, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER);
            RECT settings = WindowRectOf(h);
            ::ShowWindow(h, c.ownerShow);

            OpenedDialog seen = WatchModal(c.opened->caption, [&] { c.opened->open(h); });
            ::ShowWindow(h, SW_RESTORE);
            ASSERT_TRUE(seen.hWnd != NULL);
            EXPECT_EQ(h, seen.owner);
            EXPECT_TRUE(CentredOver(seen.rect, c.overWorkArea ? area : settings));
            EXPECT_TRUE(Inside(seen.rect, area));
        });
    }
}

TEST(DialogPlacement, DiagnosisOverTheSettingsDialogInTheCornerStaysOnScreen)
{
    CPellmarDlg dlg;
    RunAsMainWindow(dlg, [&](HWND h) {
        OpenedDialog diagnosis = WatchModal(kDiagnosis.caption, [&] { kDiagnosis.open(h); });
        ASSERT_TRUE(diagnosis.hWnd != NULL);
        RECT area = WorkAreaOf(h);
        EXPECT_TRUE(Inside(diagnosis.rect, area));
        // Centred it would stick out above and left of the settings dialog
        // at the corner; it is pushed in to the work area's edges.
        EXPECT_EQ(area.left, diagnosis.rect.left);
        EXPECT_EQ(area.top, diagnosis.rect.top);
    });
}

TEST(DialogPlacement, DialogThatPlacesItselfIsNotMovedAgain)
{
    CPellmarDlg dlg;
    RunAsMainWindow(dlg, [&](HWND h) {
        SelfPlacingDlg placed;
        OpenedDialog seen = WatchModal(kAboutCaption, [&] { placed.DoModal(); });
        ASSERT_TRUE(seen.hWnd != NULL);
        EXPECT_EQ(h, seen.owner);
        EXPECT_EQ(kPlacedLeft, seen.rect.left);
        EXPECT_EQ(kPlacedTop, seen.rect.top);
    });
}

TEST(DialogPlacement, DialogWithoutOwnerOpensCentredOnTheWorkArea)
{
    ASSERT_TRUE(AfxGetApp()->m_pMainWnd == NULL);
    CAboutDlg about;
    OpenedDialog seen = WatchModal(kAboutCaption, [&] { about.DoModal(); });
    ASSERT_TRUE(seen.hWnd != NULL);
    EXPECT_TRUE(seen.owner == NULL);
    EXPECT_TRUE(CentredOver(seen.rect, WorkAreaOf(seen.hWnd)));
}

TEST(MainWindowPointer, IsClearedWhenTheMainDialogOrItsWindowGoes)
{
    struct Case
    {
        const char* name;
        std::function<void(CWinApp*)> run;   // leaves the main dialog gone in its own way
    };
    const Case cases[] = {
        { "modal run ended, object still alive",
          [](CWinApp* app) {
              CDialog main(IDD_ABOUTBOX);
              app->m_pMainWnd = &main;
              RunModalWithScript(main, [](CDialog&) {});
              EXPECT_TRUE(app->m_pMainWnd == NULL) << "its window is gone";
          } },
        { "object destroyed, its window still up",
          [](CWinApp* app) {
              CDialog* main = new CDialog;
              ASSERT_TRUE(main->Create(IDD_ABOUTBOX));
              app->m_pMainWnd = main;
              delete main;
          } },
        { "object destroyed, never had a window",
          [](CWinApp* app) {
              CDialog main(IDD_ABOUTBOX);
              app->m_pMainWnd = &main;
          } },
    };
    CWinApp* app = AfxGetApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run(app);
        EXPECT_TRUE(app->m_pMainWnd == NULL);
        app->m_pMainWnd = NULL;     // the next case starts clean even when this one failed
    }
}

TEST(MainWindowPointer, DialogOpenedAfterTheProgramsMainDialogHasNoOwner)
{
    CWinApp* app = AfxGetApp();
    {
        // As the program's start runs it.
        CPellmarDlg dlg;
        app->m_pMainWnd = &dlg;
        RunModalWithScript(dlg, [](CDialog&) {});
    }
    EXPECT_TRUE(app->m_pMainWnd == NULL);
    CAboutDlg about;
    OpenedDialog seen = WatchModal(kAboutCaption, [&] { about.DoModal(); });
    ASSERT_TRUE(seen.hWnd != NULL);
    EXPECT_TRUE(seen.owner == NULL);
    app->m_pMainWnd = NULL;
}

} // namespace
