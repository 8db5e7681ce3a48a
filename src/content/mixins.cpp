// SPDX-License-Identifier: GPL-3.0-or-later
#include "mixins.h"

#include "vxstring.h"

// Keeps one optional name, freed with the object and replaced by SetName.
CNamed::CNamed() : m_szName(nullptr) {}

CNamed::~CNamed()
{
    delete[] m_szName;
}

void CNamed::SetName(const char* name)
{
    vxStrReplace(m_szName, name);
}
