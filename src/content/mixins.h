// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Mixin base for objects that carry an optional owned name.
class CNamed
{
public:
    CNamed();
    ~CNamed();

    char* GetName() const { return m_szName; }
    void SetName(const char* name);

protected:
    char* m_szName;

private:
    CNamed(const CNamed&);
    CNamed& operator=(const CNamed&);
};
