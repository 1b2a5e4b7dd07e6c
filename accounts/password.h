// Password entry and the Change password command.
#pragma once

// Handler of cmChangePassword: the logged-in player types a new password twice.
void changePassword();
