// A text and one button that, once confirmed, tells the wizard to initialise the database.
#ifndef SERVERCONFIG_DATABASEINITPAGE_H
#define SERVERCONFIG_DATABASEINITPAGE_H

#include "afxwin.h"
#include "dorvane_resource.h"

class CDatabaseInitPage : public CDialog
{
public:
    enum { IDD = IDD_PAGE_DBINIT };
    explicit CDatabaseInitPage(CWnd* pParent = NULL);
    virtual ~CDatabaseInitPage() {}

    HWND m_hWizard;         // receives WM_DATABASE_INIT_DONE
    CButton m_btnCreate;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    void OnCreateBaseData();

    DECLARE_MESSAGE_MAP()
};

#endif
