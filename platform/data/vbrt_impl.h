/*
 * Runs a callable and turns layer errors or allocation failure into Err, returning true only on
 * success.
 */
#pragma once
#include "adodb.h"
#include <new>

template <class F>
bool Trap(F&& f)
{
    try {
        f();
        return true;
    } catch (const ado::Error& e) {
        Err.Set(e.number, e.description, e.fault);
    } catch (const std::bad_alloc&) {
        Err.Set(ado::err::NoMemory, QStringLiteral("Memoria insuficiente"));
    }
    return false;
}
