// SPDX-License-Identifier: GPL-3.0-or-later
#include "window.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "graph.h"
#include "paths.h"
#include "vxinput.h"

// Ties the requests gathered by the input polls to the graphics layer. WindowInit registers
// OnRequests, which switches full screen, takes a screenshot or resizes the window. Failures go
// through WindowNotice, which queues its text while pVisMain is null; WindowInit shows that queue,
// so it belongs after the screen is opened. Two optional handlers hear of the resulting mode and
// scale.
bool g_bShotAtWindowSize = true;

// Told before the screen was open; shown once it is.
static std::vector<std::string> s_aPending;

void WindowNotice(const char* szText)
{
    printf("%s\n", szText);
    // Flushed before the message box, which may hold the program until it is answered.
    fflush(stdout);
    if (pVisMain)
        GraphShowMessage(szText);
    else
        s_aPending.push_back(szText);
}

std::string WindowScreenshotDir()
{
    std::string dir = PathUserDataDir();
    return dir.empty() ? std::string("screenshots") : dir + "/screenshots";
}

std::string WindowScreenshot()
{
    std::string dir = WindowScreenshotDir();
    char szText[1200];
    if (!PathMakeDirs(dir))
    {
        // errno still belongs to the failed PathMakeDirs here; a call put in between could
        // overwrite it.
        snprintf(szText, sizeof szText, "Cannot make the screenshot folder %s (%s).", dir.c_str(),
                 strerror(errno));
        WindowNotice(szText);
        return std::string();
    }
    char szStamp[64];
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    strftime(szStamp, sizeof szStamp, "zapnor-%Y%m%d-%H%M%S", &local);
    // Several in one second are numbered rather than written over each other.
    std::string file = dir + "/" + szStamp + ".png";
    // The first shot of a second has no number, the next gets -2, then -3, up to -999.
    for (int n = 2; PathIsRegularFile(file.c_str()) && n < 1000; n++)
        file = dir + "/" + szStamp + "-" + std::to_string(n) + ".png";
    if (!GraphSaveFrame(file.c_str(), g_bShotAtWindowSize))
    {
        snprintf(szText, sizeof szText, "Cannot write the screenshot %s.", file.c_str());
        WindowNotice(szText);
        return std::string();
    }
    printf("Screenshot saved as %s\n", file.c_str());
    fflush(stdout);
    // The folder is too long for the picture: it is in the README and on standard output.
    snprintf(szText, sizeof szText, "Screenshot %s", file.substr(dir.size() + 1).c_str());
    GraphNotice(szText);
    return file;
}

static void (*s_pfnFullScreen)(bool) = nullptr;
static void (*s_pfnScale)(int) = nullptr;

void WindowSetScaleHandler(void (*pfnHandler)(int nScale))
{
    s_pfnScale = pfnHandler;
}

void WindowSetFullScreenHandler(void (*pfnHandler)(bool bFullScreen))
{
    s_pfnFullScreen = pfnHandler;
}

bool WindowToggleFullScreen()
{
    bool bOk = GraphToggleFullScreen();
    if (!bOk)
        WindowNotice(GraphIsFullScreen() ? "The window could not be opened again."
                                         : "Full screen is not available here.");
    // Called after a failed switch too, with the mode asked from the graphics layer, so the
    // handler learns what is really shown.
    if (s_pfnFullScreen)
        s_pfnFullScreen(GraphIsFullScreen());
    return bOk;
}

static void OnRequests(int nRequests)
{
    // The requests are bits, so one call can carry several; a screenshot asked for together with
    // full screen is taken after the switch.
    if (nRequests & VXREQ_FULL_SCREEN)
        WindowToggleFullScreen();
    if (nRequests & VXREQ_SCREENSHOT)
        WindowScreenshot();
    if (nRequests & VXREQ_RESIZE)
    {
        int nWidth = 0, nHeight = 0;
        vxiResizeAsked(&nWidth, &nHeight);
        // The scale is read after the resize and passed on only when that succeeded.
        if (GraphResizeWindow(nWidth, nHeight) && s_pfnScale)
            s_pfnScale(g_nGraphScale);
    }
}

void WindowInit()
{
    vxiSetRequestHandler(OnRequests);
    for (const std::string& text : s_aPending)
        GraphShowMessage(text.c_str());
    s_aPending.clear();
}

void WindowDone()
{
    vxiSetRequestHandler(nullptr);
}
