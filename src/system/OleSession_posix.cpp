/*
 * Constructs and destroys the session without doing any work.
 */
#include "system/OleSession.h"

namespace sys {

OleSession::OleSession() = default;
OleSession::~OleSession() = default;

} // namespace sys
