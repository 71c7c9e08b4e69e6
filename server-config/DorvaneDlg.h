// The server configuration wizard: one modal window whose pages are the steps.
#ifndef SERVERCONFIG_DORVANEDLG_H
#define SERVERCONFIG_DORVANEDLG_H

#include "afxwin.h"
#include "dorvane_resource.h"
#include "GradientCaptionCtrl.h"
#include "DataSourcePage.h"
#include "DatabaseInitPage.h"
#include "ExtensionUrlPage.h"
#include "WizardMessages.h"

// The system's marker table name.
extern CString g_strSysDictTable;
// Whether a name from the table catalog is the marker table's, in any letter
// case (ASCII letters only; double-byte characters compare as they are).
BOOL IsSysDictTableName(const CString& strTableName);

class CDorvaneDlg : public CDialog
{
public:
    enum { IDD = IDD_DORVANE_DIALOG };
    explicit CDorvaneDlg(CWnd* pParent = NULL);
    virtual ~CDorvaneDlg() {}

    // Stored settings (registry key SOFTWARE\TAVRO under the local machine).
    BOOL LoadSettings();
    // Mode 2 stores the data-source group. A text longer than a scrambled block
    // carries is not stored (the value stored before stays); pnSkipped, when
    // given, receives which ones (kSkipped... flags). FALSE, with nothing
    // written, when the key cannot be opened for writing.
    BOOL SaveSettings(int nMode, UINT* pnSkipped = NULL);
    enum { kSkippedDsn = 1, kSkippedPassword = 2, kSkippedLogin = 4 };

    void ShowStep(int n);

    // The data-source step's apply and what it calls.
    void TestConnection();
    BOOL IsStrongPassword(const char* pszPassword);
    BOOL ProbeLocalPort(UINT nPort);

    CButton m_btnApply;
    CButton m_grpPage;
    CButton m_btnNext;
    CButton m_btnPrev;
    CGradientCaptionCtrl m_ctlCaption;
    CString m_strDsn;
    CString m_strPassword;
    CString m_strLogin;
    CString m_strUrl;
    CString m_strServerIP;
    UINT m_nSQLPort;
    CString m_strConnect;
    BOOL m_bSysDictFound;
    BOOL m_bConnected;
    LPCSTR m_pszStepTitle[3];
    CDataSourcePage m_pageDataSource;
    CDatabaseInitPage m_pageDatabaseInit;
    CExtensionUrlPage m_pageUrl;
    int m_nStep;
    HICON m_hIcon;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    // Creates a page as a child of the wizard and lays it on the page frame.
    void CreatePage(CDialog& page, UINT nIDTemplate, const CRect& rcPage);
    void OnPrevStep();
    void OnNextStep();
    void OnApply();
    LRESULT OnDatabaseInitDone(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

#endif
