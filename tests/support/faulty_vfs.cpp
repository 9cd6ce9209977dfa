/*
 * Registers a SQLite VFS that forwards to the default one and fails on request. open() places the
 * system's file object behind a small File header whose method table leads to the wrappers here,
 * and they pass each call on to the real file. The shared Faults are read at the time of the call,
 * so diskFull can be switched while a database is open, whereas readOnlyFiles counts only at the
 * moment of opening.
 */
#include "support/faulty_vfs.h"

#include <sqlite3.h>

#include <cstddef>

namespace faulty_vfs {

namespace {

// Our file: the system's file follows it in the same allocation.
struct File {
    // Must stay the first member: SQLite hands out pointers to it, and of() casts them back to
    // File.
    sqlite3_file base;
    // this + 1 is the first byte past the header. The room there comes from the szOsFile that
    // made() sets.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* of(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}

sqlite3_vfs* base() {
    // A null name asks for the default VFS. That must remain the system's, or the forwarded calls
    // would come back to this layer.
    return sqlite3_vfs_find(nullptr);
}

int close(sqlite3_file* f) {
    return of(f)->real()->pMethods->xClose(of(f)->real());
}
int read(sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
    return of(f)->real()->pMethods->xRead(of(f)->real(), b, n, at);
}
int write(sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
    // Refused before the real file is touched, so the bytes already there stay as they were.
    if (faults().diskFull) {
        return SQLITE_FULL;
    }
    return of(f)->real()->pMethods->xWrite(of(f)->real(), b, n, at);
}
int truncate(sqlite3_file* f, sqlite3_int64 size) {
    return of(f)->real()->pMethods->xTruncate(of(f)->real(), size);
}
int sync(sqlite3_file* f, int flags) {
    return of(f)->real()->pMethods->xSync(of(f)->real(), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return of(f)->real()->pMethods->xFileSize(of(f)->real(), size);
}
int lock(sqlite3_file* f, int level) {
    return of(f)->real()->pMethods->xLock(of(f)->real(), level);
}
int unlock(sqlite3_file* f, int level) {
    return of(f)->real()->pMethods->xUnlock(of(f)->real(), level);
}
int checkReservedLock(sqlite3_file* f, int* out) {
    return of(f)->real()->pMethods->xCheckReservedLock(of(f)->real(), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    // SQLite announces expected growth with this hint, and the real layer may allocate space on it
    // without any call to write, so a full disk has to fail here too.
    if (op == SQLITE_FCNTL_SIZE_HINT && faults().diskFull) {
        return SQLITE_FULL;
    }
    return of(f)->real()->pMethods->xFileControl(of(f)->real(), op, arg);
}
int sectorSize(sqlite3_file* f) {
    return of(f)->real()->pMethods->xSectorSize(of(f)->real());
}
int deviceCharacteristics(sqlite3_file* f) {
    return of(f)->real()->pMethods->xDeviceCharacteristics(of(f)->real());
}
int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return of(f)->real()->pMethods->xShmMap(of(f)->real(), page, size, extend, out);
}
int shmLock(sqlite3_file* f, int offset, int n, int flags) {
    return of(f)->real()->pMethods->xShmLock(of(f)->real(), offset, n, flags);
}
void shmBarrier(sqlite3_file* f) {
    of(f)->real()->pMethods->xShmBarrier(of(f)->real());
}
int shmUnmap(sqlite3_file* f, int deleteFlag) {
    return of(f)->real()->pMethods->xShmUnmap(of(f)->real(), deleteFlag);
}

// Version 2: no memory-mapped reads, so every write passes through here.
const sqlite3_io_methods kMethods = {2,
                                     close,
                                     read,
                                     write,
                                     truncate,
                                     sync,
                                     fileSize,
                                     lock,
                                     unlock,
                                     checkReservedLock,
                                     fileControl,
                                     sectorSize,
                                     deviceCharacteristics,
                                     shmMap,
                                     shmLock,
                                     shmBarrier,
                                     shmUnmap,
                                     nullptr,
                                     nullptr};

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    // Only main databases are affected; journals and temporary files keep their flags. CREATE is
    // dropped along with READWRITE because SQLite accepts it only in that combination.
    if (faults().readOnlyFiles && (flags & SQLITE_OPEN_MAIN_DB)) {
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    File* file = of(f);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Ours therefore
    // starts null and is set only if the real layer set its own, so close() has a real file to
    // forward to.
    file->base.pMethods = nullptr;
    const int rc = base()->xOpen(base(), name, file->real(), flags, outFlags);
    if (file->real()->pMethods) {
        file->base.pMethods = &kMethods;
    }
    return rc;
}

sqlite3_vfs* made() {
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs v = *base();
        // SQLite allocates this many bytes for each file: our header, then the system's object
        // right behind it.
        v.szOsFile = int(sizeof(File)) + base()->szOsFile;
        v.zName = "velmora-faulty";
        v.pNext = nullptr;
        v.xOpen = open;
        return v;  // the rest go to the system's layer, with its own data
    }();
    // The static makes repeated calls register once, and the 0 keeps this VFS from becoming the
    // default. SQLite holds on to the pointer, which is why vfs is static as well.
    static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    (void)registered;
    return &vfs;
}

}  // namespace

const char* name() {
    return made()->zName;
}

Faults& faults() {
    static Faults f;
    return f;
}

}  // namespace faulty_vfs
