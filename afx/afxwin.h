// The class-library layer that both programs are written against: include this.
#ifndef AFX_AFXWIN_H
#define AFX_AFXWIN_H

#include "afxstr.h"
#include "afxexcept.h"
#include "afxwnd.h"
#include "afxgdi.h"
#include "afxctrl.h"
#include "afxdlg.h"
#include "afxapp.h"
#include "afxodbcinst.h"

#endif
