/*
 * Copies the whole generator state, so draws made after pushSeed repeat after popSeed.
 */
#include "engine/storage/TavRandom.h"

void TavRandom::pushSeed()
{
    if (m_hasPushed) return;
    m_pushed = m_generator;
    m_hasPushed = true;
}

void TavRandom::popSeed()
{
    if (!m_hasPushed) return;
    m_generator = m_pushed;
    m_hasPushed = false;
}
