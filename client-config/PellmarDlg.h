// The workstation settings dialog: server address, ports and web site, stored
// in the settings file and the registry; registers the data source `tavro`.
#ifndef CLIENTCONFIG_PELLMARDLG_H
#define CLIENTCONFIG_PELLMARDLG_H

#include "afxwin.h"
#include "pellmar_resource.h"

class CPellmarDlg : public CDialog
{
public:
    enum { IDD = IDD_PELLMAR_DIALOG };
    explicit CPellmarDlg(CWnd* pParent = NULL);
    virtual ~CPellmarDlg() {}

    // The settings file TavroSet.dat and the registry key SOFTWARE\TAVRO.
    BOOL LoadSettings();
    // FALSE when the registry key cannot be opened for writing;
    // *pbFileWritten tells whether the settings file was written.
    BOOL SaveSettings(BOOL* pbFileWritten = NULL);
    // The settings file in the program's folder.
    static CString SettingsFilePath();

    BYTE m_ip[4];
    CWnd* m_pIPCtrl;
    CString m_strServerIP;
    DWORD m_nServerPort;
    CString m_strWcid;
    CString m_strHost;
    DWORD m_nSQLPort;
    HICON m_hIcon;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK();

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnDiagnose();

    DECLARE_MESSAGE_MAP()
};

#endif
