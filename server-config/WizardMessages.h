// Private messages between the wizard and its pages.
#ifndef SERVERCONFIG_WIZARDMESSAGES_H
#define SERVERCONFIG_WIZARDMESSAGES_H

#include <windows.h>

// Posted by the database-initialisation page to the wizard (wParam, lParam 0).
#define WM_DATABASE_INIT_DONE (WM_USER + 101)

#endif
