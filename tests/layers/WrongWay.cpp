// A shell source that reaches up into the framework and into Qt: the layer check refuses it.
#include "framework/TEdit.h"
#include "system/ProcessApi.h"
#include <QWidget>
