#include "shell/setup_record.h"

// The dialog comes once the framework's dialogs are in place.
void runSystemConfiguration() {}
