#include "launch/MessageTexts.h"
