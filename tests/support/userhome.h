// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

// Points the per-user folders at a test's own home for its lifetime: $HOME becomes szHome,
// $XDG_DATA_HOME and $XDG_CONFIG_HOME are unset (so they default to szHome/.local/share and
// szHome/.config), and all three are put back afterwards.
class CUserHome
{
public:
    explicit CUserHome(const std::string& home);
    ~CUserHome();
    CUserHome(const CUserHome&) = delete;
    CUserHome& operator=(const CUserHome&) = delete;

    // Moves to another home.
    void Set(const std::string& home);
    std::string DataDir() const { return m_home + "/.local/share/zapnor"; }
    std::string ConfigDir() const { return m_home + "/.config/zapnor"; }

private:
    std::string m_home;
    bool m_abHad[3];
    std::string m_aOld[3];
};
