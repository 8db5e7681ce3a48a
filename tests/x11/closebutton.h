// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstring>

// Last: Xlib defines words such as None and Bool as macros.
#include <X11/Xlib.h>

// What a window manager sends when the close button is pressed.
inline bool SendDeleteWindow(unsigned long window)
{
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay)
        return false;
    XEvent event;
    memset(&event, 0, sizeof(event));
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(pDisplay, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(pDisplay, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    bool bSent = XSendEvent(pDisplay, window, False, NoEventMask, &event) != 0;
    XSync(pDisplay, False);
    XCloseDisplay(pDisplay);
    return bSent;
}
