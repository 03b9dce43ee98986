#pragma once
// How many threads one long table is computed on. By default as many as the
// machine has cores (2 to 8); a batch of designs run side by side lowers it so
// that its designs together keep the cores busy without crowding them.

namespace brolk::pages {

// The threads a long table uses (at least 1).
unsigned tableThreads();
// Sets the threads a long table uses; 0 returns to the default of the machine.
void setTableThreads(unsigned count);

} // namespace brolk::pages
