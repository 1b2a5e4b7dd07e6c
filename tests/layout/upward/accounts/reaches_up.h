// An accounts header that reaches up to the application: the floor check refuses it.
#pragma once

#include "app/app.h"
