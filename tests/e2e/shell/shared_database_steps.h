// The driver's steps on a layout database shared by two Wine prefixes (two
// users' sessions), to measure whether a write lock taken in one prefix's
// wineserver holds in the other's:
//   shell_driver hold-write PATH SECONDS  opens the database shared, begins a write
//                                          transaction (the engine's write lock),
//                                          writes "holding" in the current folder,
//                                          keeps the lock SECONDS, rolls back
//   shell_driver try-write PATH            one write attempt with no busy wait: prints
//                                          "written" or "busy"
#pragma once

namespace kestrova::e2e {

// Runs one of the steps above; -1 when `command` is none of them.
int SharedDatabaseStepCommand(int argc, char** argv);

}  // namespace kestrova::e2e
