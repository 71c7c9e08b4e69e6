// The entry of a program built on this layer; test programs have their own main.
#include "afxapp.h"
#include "afxdelayload.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    // Before anything can load a library by name.
    AfxRestrictLibrarySearch();
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
