// Where the server wizard and its about box open.
#include "DialogPlacement.h"
#include "DorvaneDlg.h"
#include "WineTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(DorvaneDialogPlacement, AboutBoxOpensCentredOverTheWizardThatKeepsItsTemplatePosition)
{
    ScopedTavroKey key;     // the wizard writes its settings at every start
    ClearConfigDsnLog();
    CDorvaneDlg dlg;
    AfxGetApp()->m_pMainWnd = &dlg;     // as the program's start does
    RunModalWithScript(dlg, [&](CDialog&) {
        HWND h = dlg.m_hWnd;
        RECT wizard = WindowRectOf(h);
        EXPECT_EQ(0, wizard.left);
        EXPECT_EQ(0, wizard.top);

        OpenedDialog about = WatchModal("关于服务器设置", [&] { ::SendMessageA(h, WM_SYSCOMMAND, IDM_ABOUTBOX, 0); });
        ASSERT_TRUE(about.hWnd != NULL);
        EXPECT_EQ(h, about.owner);
        EXPECT_TRUE(CentredOver(about.rect, wizard));
    });
    EXPECT_TRUE(AfxGetApp()->m_pMainWnd == NULL);
}

} // namespace
