// SPDX-License-Identifier: GPL-3.0-or-later
#include "userhome.h"

#include <cstdlib>

static const char* const s_aszNames[3] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};

CUserHome::CUserHome(const std::string& home)
{
    for (int i = 0; i < 3; i++)
    {
        const char* value = getenv(s_aszNames[i]);
        // Keeps a variable that was not set apart from one set to an empty string, so the
        // destructor can restore either state.
        m_abHad[i] = value != nullptr;
        m_aOld[i] = value ? value : "";
    }
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    Set(home);
}

CUserHome::~CUserHome()
{
    for (int i = 0; i < 3; i++)
    {
        if (m_abHad[i])
            setenv(s_aszNames[i], m_aOld[i].c_str(), 1);
        else
            unsetenv(s_aszNames[i]);
    }
}

void CUserHome::Set(const std::string& home)
{
    m_home = home;
    // The two XDG variables stay unset from the constructor on, so changing HOME moves all the
    // folders.
    setenv("HOME", home.c_str(), 1);
}
