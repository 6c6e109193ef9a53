#include "app/CFrameWnd.h"

namespace orvex {

namespace {
CFrameWnd* g_pMainWnd = nullptr;  // window thread only
}

CFrameWnd* CFrameWnd::GetMainWnd()
{
    return g_pMainWnd;
}

void CFrameWnd::SetMainWnd(CFrameWnd* frame)
{
    g_pMainWnd = frame;
}

}  // namespace orvex
