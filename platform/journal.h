// The change journal: every change to the data files lands whole or not at all.
//
// A station can die at any write (kill -9, a crash, a lost terminal) and a write can fail (a
// full disk, a lost lock), while a change (a booking, a settlement) writes several records of
// several files. So every change is a transaction, made atomic the way a rollback journal
// makes a database's changes atomic.
//
// The write lock. Byte 0 of wg_journal.dat in the data directory, locked exclusively, admits
// one writer at a time: a transaction holds it from begin() to its end, every write of a data
// file happens inside one, and the checks that decide a change are made inside it, on records
// read under it. Readers that want one moment of several files take it shared (the reading
// lock) for one consistent step only: a block of a scan (the blocks read within a millisecond),
// one link the browser follows, one wg_check read; never across a message, a key, another
// lock's wait or output to a terminal or pipe. The lock is taken on the file at the journal's
// path: a station whose open journal was replaced or deleted there since opens it anew before it
// counts the lock as held, so that every station locks the same file. Lock order, outermost
// first:
//
//     shown bet -> pending byte -> write lock -> record 0 -> continuation record
//       -> player record -> notice mutex
//
// Writers before new readers. Byte 1 of wg_journal.dat is the pending byte: a writer takes it
// exclusively before it waits for the write lock and lets go of it once it holds the write
// lock; a reader takes it shared for the moment it takes the write lock shared. So while a
// writer waits no new reader comes in, the readers inside finish their step, and overlapping
// readers never starve a writer (the pending lock of proven file-locking databases).
//
// Nothing under the write lock waits on the outside world: no terminal or pipe output, no user
// input, no lock that may be held without bound. wg_alarm prints a player's notices under a
// claim of its own (byte 0x10000 + the player's id of wg_journal.dat, which only another
// wg_alarm for that player waits for) and marks each in a short transaction after printing it.
//
// Record locks inside a transaction. The write lock already admits one writer at a time, so a
// record lock taken inside a transaction for one read-modify-write guards nothing the write
// lock does not, unless a reader outside any transaction takes it. The booking therefore takes
// none of record 0, the continuation record it links a new one to, or the player's record:
// nobody takes them outside a transaction. Locks that stay: those held across user input or
// tried by others (the bet shown by the browser, held while the bet is on screen; a new bet's
// record, held by its author until its invitations are done; a settled bet, tried before it is
// recycled), the notice mutex (wg_alarm reads under it outside a transaction; a compaction's
// rename), and, not yet taken out, record 0 in bet creation, category creation and settlement
// and the names header in account opening.
//
// A transaction never waits for a lock that may be held across user input (a bet shown at
// another station): it tries it once and goes another way. Messages said inside a transaction
// wait until it has ended and let go of the write lock (user_message.h), so no lock it took is
// held while a message box waits for the user.
//
// Journalling. A transaction reads each range of a journalled file (shared_file.h) once: a
// read inside it is served from what it read or wrote before. Its writes are gathered, each
// range once with its last bytes, and land at commit: first one write to the journal holding,
// for every range, an entry with the file's name, the range, the file's length (asked once a
// transaction) and the range's old bytes, each entry with its own checksum (journal_format.h);
// then each range's data, once. Then commit empties the journal (clears its header; the file
// keeps its length): that is the moment the change lands. A record lock let go inside a
// transaction, a handle that closes inside it, or a cut of a file has what was gathered written
// the same way first, so that what was written under a lock lands before the lock is let go.
// A write that fails fails the transaction: nothing more is written, and it is rolled back
// instead of committed.
//
// Rollback puts the old bytes back, last entry first, cuts each file to its recorded length,
// and empties the journal. When the rollback itself cannot be written the program ends with
// "Abnormal program termination" (platform::abortProgram, status 3), after saying why when it
// was a dead writer's change ("Unable to undo the change another station left unfinished: "
// and the system's reason): the journal stays for the next station to roll back.
//
// Recovery. A journal that is not empty when its lock is had belongs to a writer that died: a
// live writer holds the lock exclusively until its journal is empty again. So a program that
// may write rolls such a journal back before it acts: begin() does so, and recoverJournal()
// takes the lock shared for a moment (at login, before each scan, when a reader meets damage)
// and does so too. Only entries that name one of the five data files, each a regular file or
// missing (then passed over), are rolled back: a journal with any other entry is damaged, and a
// station that meets it lets go of the lock and ends with "The change journal is damaged: ..."
// (abortProgram) before it writes anything, leaving the journal for the administrator. A reader
// that may not write (wg_check, wg_report, wg_alarm for a player who may only read) cannot roll
// it back: under the write lock taken shared it reads the files and the journal, and undoes the
// entries in what it read (journal_format.h), so it never shows a change that will be undone.
//
// A scan reads the bet file's records and follows its links under the reading lock
// (ReadingLock), so that it never follows a link that a live writer has half changed, and a link
// it finds broken there is first checked against a recovery.
//
// Durability. By default the journal protects against dying processes and failed writes, not
// against a power loss, since nothing is synced. With WAGORA_SYNC=1 a change syncs each file
// once, through the handles it wrote with (no file is opened to sync it): the journal, after its
// one write and before any data (a data write that reached the disk without its old bytes could
// not be undone), then each data file written, before the journal is emptied (an emptied
// journal must not reach the disk before the data it protects). A booking writes the bet file
// and the names file: three syncs (one more for the journal when it opens a continuation
// record, whose lock it lets go inside the transaction, after which what it gathered is
// written). The emptied journal is not synced: until it reaches the disk, a power loss rolls
// the change back whole from the old bytes, and the next change's synced journal write
// replaces its header first, so no change is ever left half done.
// A rollback is always synced, the bytes it put back and the emptied journal, whatever the
// environment: it is rare, and a power loss after it must not leave a half-done change behind
// an empty journal.
//
// Several machines. Locks that reach the server are not enough where each machine caches the
// files apart (a network or FUSE file system): a read under a lock could still come from this
// machine's stale cache. There the data files and the journal, from their creation on, are
// opened with O_DIRECT (coherent_open.h), so that a read under a lock sees what the lock's last
// holder wrote and a write reaches the server before the lock is let go. A file's length comes
// from fstat once a transaction, which such a mount must answer from the server (README,
// "Several machines"). On a local file system nothing changes.
//
// Each thread has its own transaction and its own open of the journal, so that a test's other
// station in a thread is kept out like a station of its own; a forked child opens it anew.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/shared_file.h"

namespace platform {

// The data directory ("" or ending in "/") whose journal transactions use from now on; set
// wherever the data directory becomes known.
void useJournalIn(const std::string& directory);
// The journal's path in that directory.
std::string journalPath();

// For make bench, which measures what the journal costs: off, a transaction takes no write lock
// and journals nothing, so that its writes land one by one as they did before the journal. No
// program turns it off.
void setJournalling(bool on);

// With WAGORA_SYNC=1, syncs the directory that holds path, after a file was created there or
// renamed to path, so that the name lasts as long as the contents.
void syncDirectoryOf(const std::string& path);

// Opens the journal (creating it) when it is not open yet: false, with errno, when it can be
// neither opened nor created.
bool openJournal();

// Opens the data file at path for reading and writing, its writes journalled with unwritten as
// what a failed write says; creates a missing one, and gives an empty file (one it created, or
// one another station created and has not yet given its header) a header of headerLength zero
// bytes, in a transaction under the lock of that range.
// False when the file can be neither opened nor created; true at once when it is open.
bool openDataFile(SharedFile& file, const std::string& path, const char* unwritten,
                  uint32_t headerLength);

// Looks at the journal under its lock taken shared for a moment (the wait announced and
// abandonable like lock()'s), and rolls back a dead writer's journal first. granted, with undone
// telling whether a change was rolled back; lost when the journal cannot be opened or locked;
// abandoned. A rollback that cannot be written ends the program (see above). Inside this thread's transaction nothing is done
// (granted): nobody else's change can be half done then.
LockResult recoverJournal(bool* undone = nullptr);

// For a reader that follows links across records one change writes together (a chain's
// links): the write lock taken shared, after a dead writer's half-done change is rolled back,
// and held until destruction, so that the read falls between changes. The wait is announced and
// abandonable like lock()'s. Inside this thread's transaction nothing is taken: nobody else's
// change can be half done then. Held for a read only, never while the user is asked something.
class ReadingLock {
public:
    ReadingLock();
    ~ReadingLock();
    ReadingLock(const ReadingLock&) = delete;
    ReadingLock& operator=(const ReadingLock&) = delete;

    // granted; lost when the journal cannot be opened or locked; abandoned.
    LockResult result() const { return result_; }

private:
    LockResult result_ = LockResult::lost;
    bool held_ = false;
};

// The write lock of the open journal journalFile taken shared, behind a pending writer: waiting
// like lock() when timeoutMs is negative, else like lockFor() for timeoutMs in all. Granted, the
// caller lets go of byte 0, length 1. For wg_check's and wg_report's read, whose open of the
// journal is their own.
LockResult lockForReading(SharedFile& journalFile, int timeoutMs);

// One change to the data files. A transaction begun while this thread's transaction runs
// belongs to the outer one: its begin() is granted at once, its commit() only reports, and
// ending it without commit() makes the outer one fail.
class Transaction {
public:
    Transaction() = default;
    // Ends a transaction that was not committed: rolls it back (the outermost) or makes the
    // outer one fail (a nested one).
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Takes the write lock (waiting like lock(): announced, abandonable), rolls back a dead
    // writer's journal, and holds this thread's messages. Unless granted nothing is held and
    // the transaction is over.
    LockResult begin();
    // Makes the change land (see above) and lets go of the write lock, then shows the messages
    // held. False when a write failed: the change has been rolled back instead, and what failed
    // is among the messages (the file's unwritten text, or "The data files cannot be locked.").
    bool commit();

private:
    bool begun_ = false;
    bool nested_ = false;
    bool ended_ = false;
};

// True while this thread's transaction has failed: nothing it writes lands.
bool transactionFailed();
// Fails this thread's transaction, which is then rolled back, saying message (when not null)
// unless it has failed already: for a change that cannot go on without a file it cannot open.
void failTransaction(const char* message);

// Before the program ends in the middle of a transaction or a read (a read that failed): rolls
// the transaction back and lets go of the write lock, a ReadingLock's hold too, so that the
// message said next is shown at once, with no lock of the journal held.
void releaseJournalForAbort();

// For SharedFile: the journal's part in the transfers of a journalled file.
// journalBeforeWrite: false, with errno, when a write must not happen (no transaction, a failed
// one). journalServesReads: whether this thread's transaction takes the handle's reads, writes
// and size (journalling on); then journalRead serves a read from what the transaction read or
// wrote (the file read once for the rest), journalWrite gathers a write, journalSize gives the
// length with the writes gathered. journalFlush writes what was gathered (the journal, then the
// data) before a cut, which journalSaveRange journals at once. journalFileClosing writes what
// was gathered for a handle about to close, and forgets the handle. journalWriteFailed fails the
// transaction after a write of file that did not move every byte.
bool journalBeforeWrite(const SharedFile& file, uint64_t offset, size_t count);
bool journalServesReads();
long journalRead(SharedFile& file, uint32_t offset, void* buffer, size_t count);
long journalWrite(SharedFile& file, uint32_t offset, const void* buffer, size_t count);
long journalSize(const SharedFile& file);
bool journalFlush();
bool journalSaveRange(SharedFile& file, uint64_t offset, size_t count);
void journalFileClosing(SharedFile& file);
void journalWriteFailed(const SharedFile& file, int error);

}  // namespace platform
