// Device code reports positions from any thread to the current changer object, while the
// object's owner may be destroying it. The constructor and the destructor set and clear
// CVoFilterDialog::s_pCurrentDialog under this lock, and a report holds it for as long as it
// uses the object, so the object cannot go away in the middle of a report.
#pragma once

#include <mutex>

std::mutex& CurrentDialogLock();
