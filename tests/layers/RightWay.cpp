// A shell source that includes only its own layer and the one below it.
#include "shell/Namespace.h"
#include "system/ProcessApi.h"
#include "Neighbour.h"
#include <string>
