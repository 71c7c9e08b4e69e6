/* Resource identifiers of Pellmar, the workstation configuration dialog.
   Shared by Pellmar.rc and the program's C++ sources. */
#ifndef PELLMAR_RESOURCE_H
#define PELLMAR_RESOURCE_H

#ifndef IDC_STATIC
#define IDC_STATIC              (-1)
#endif

/* System-menu command of the about entry. */
#define IDM_ABOUTBOX            0x0010

/* Dialog templates */
#define IDD_ABOUTBOX            100
#define IDD_PELLMAR_DIALOG      102
#define IDD_DIAGNOSE            103

/* Icon */
#define IDR_MAINFRAME           128

/* Strings */
#define IDS_ABOUTBOX            101
#define IDP_PARSE_INT_RANGE     61714 /* number outside its bounds: %1 lower, %2 upper */
#define IDP_PARSE_STRING_SIZE   61716 /* text longer than %1 characters */
#define IDP_PARSE_UINT          61719 /* number whose text does not parse */

/* Controls of the settings dialog */
#define IDC_IPADDR              1000
#define IDC_SERVERPORT          1001
#define IDC_HOST                1004
#define IDC_WCID                1005
#define IDC_SQLPORT             1006
#define IDC_DIAGNOSE            1007

/* Controls of the diagnosis dialog */
#define IDC_START               1002
#define IDC_LOG                 1003

#endif /* PELLMAR_RESOURCE_H */
