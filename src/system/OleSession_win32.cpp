/*
 * Initialises OLE on construction and balances it on destruction if that succeeded.
 */
#include "system/OleSession.h"

#include <ole2.h>

namespace sys {

OleSession::OleSession()
    : initialised_(SUCCEEDED(OleInitialize(nullptr)))
{
}

OleSession::~OleSession()
{
    if (initialised_)
        OleUninitialize();
}

} // namespace sys
