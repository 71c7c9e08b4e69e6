/* Resource identifiers of Dorvane, the server configuration wizard.
   Shared by Dorvane.rc and the program's C++ sources. */
#ifndef DORVANE_RESOURCE_H
#define DORVANE_RESOURCE_H

#ifndef IDC_STATIC
#define IDC_STATIC              (-1)
#endif

/* System-menu command of the about entry. */
#define IDM_ABOUTBOX            0x0010

/* Dialog templates */
#define IDD_ABOUTBOX            100
#define IDD_DORVANE_DIALOG      102
#define IDD_PAGE_DATASOURCE     133
#define IDD_PAGE_DBINIT         134
#define IDD_PAGE_URL            135

/* Icon and bitmap */
#define IDR_MAINFRAME           128
#define IDB_WIZARD              130

/* Strings */
#define IDS_ABOUTBOX            101
#define IDS_DEFAULT_PASSWORD    110   /* password the wizard starts with when none is stored */
#define IDP_PARSE_UINT          61719 /* prompt of a number exchange whose text does not parse */

/* Controls of the wizard window */
#define IDC_APPLY               3
#define IDC_CAPTION             1000
#define IDC_PAGE_FRAME          1001
#define IDC_PREV                1002
#define IDC_NEXT                1003

/* Controls of the pages */
#define IDC_PASSWORD            1006
#define IDC_LOGIN               1008
#define IDC_CREATE_DATA         1010
#define IDC_URL                 1011
#define IDC_DSN                 1012
#define IDC_SQLPORT             1014

#endif /* DORVANE_RESOURCE_H */
