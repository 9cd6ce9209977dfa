#pragma once

// A SQLite file layer over the system's that fails on demand, as a full disk
// or a read-only file would, for tests that run as root (who may write any
// file) or where no small file system can be mounted. Process-wide.
namespace faulty_vfs {

// Its name for sqlite3_open_v2 (registered on first call).
const char* name();

struct Faults {
    bool diskFull = false;       // every write and growth fails with SQLITE_FULL
    bool readOnlyFiles = false;  // databases open read-only, as a file without write permission
};
Faults& faults();

// Clears the faults when it goes out of scope.
struct Scope {
    Scope() { faults() = {}; }
    ~Scope() { faults() = {}; }
};

}  // namespace faulty_vfs
