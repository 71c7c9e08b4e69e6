/* The floor for a program's start: a bare modal dialog from a resource
   template, statically linked like the programs, nothing else. */
#include <windows.h>

#define IDD_BARE 100

static INT_PTR CALLBACK BareDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(hwnd, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    (void)previous; (void)commandLine; (void)show;
    return (int)DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_BARE), NULL, BareDialogProc, 0);
}
