#include "mixins.h"

#include "vxstring.h"

CNamed::CNamed() : m_szName(nullptr)
{
}

CNamed::~CNamed()
{
    delete[] m_szName;
}

void CNamed::SetName(const char *name)
{
    // Copy before releasing, so setting the current name again is safe.
    char *copy = vxStrDeepCopy(name);
    delete[] m_szName;
    m_szName = copy;
}
