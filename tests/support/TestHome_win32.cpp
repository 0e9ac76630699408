/*
 * Reports a valid home at once; root() stays empty here.
 */
#include "TestHome.h"

namespace testsupport {

TestHome::TestHome()
    : valid_(true)
{
}

TestHome::~TestHome() = default;

} // namespace testsupport
