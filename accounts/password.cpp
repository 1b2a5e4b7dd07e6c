#include "accounts/password.h"

void changePassword() {}
