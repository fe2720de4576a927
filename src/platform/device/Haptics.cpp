/*
 * Every kind of feedback only emits played(); nothing vibrates.
 */
#include "device/Haptics.h"

Haptics *Haptics::instance()
{
    static Haptics *haptics = new Haptics;
    return haptics;
}

void Haptics::play(Kind kind) { emit played(kind); }
