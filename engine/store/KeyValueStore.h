#pragma once
// The store: the player's progress as integers by key, kept from one launch to
// the next (the settings are a second store of the same kind). The game reads
// and writes it through App::Store(), the settings through App::Settings();
// the app flushes both. This header depends on the standard library alone. The
// stores behind it are kept as the one text form of StoreText.h (TextStore.h):
// MemoryStore (tests, bots) beside it here, FileStore in engine/platform/posix
// (the desktop), WebStore in engine/platform/web (the browser).
//
// What a new store must supply: where its text is kept. It builds on
// TextStore, opens by handing TextStore::Open the two generations it finds
// there (the newest and the save before it), supplies Save (the values written
// whole as the newest, the sound newest becoming the previous one first) and,
// where it can, KeepAside (a damaged newest put under a name of its own, never
// over an earlier one). A store not kept as that text implements every call
// below itself, Flush with its all-or-none included.
//
// Contract. One thread: every call comes from the game's thread, the one that
// steps the app, and nothing here locks. The program makes the store and hands
// it to the app (AppConfig::store, shared), so it outlives a run: a restart
// opens the next run on the same values, and the store saves what is still
// unwritten when its last owner lets it go. Reads and writes work on the
// values in memory at any time and never wait for a save; Flush makes them
// lasting. The app flushes once at the end of every frame (after the
// end-of-frame step), after its first scene has loaded and when its run ends,
// so the writes of one frame land together or not at all and a frame costs at
// most one save; a flush with nothing changed writes nothing. A failed save
// never reaches the game: the values stay in memory and play on, the log says
// so once per streak of failures, and the save is tried again by the next
// flush after a change and when the store is closed. What a store cannot read
// in its place (a FIFO, a device) it leaves untouched, keeping the run's
// values in memory only.
//
// Two generations. FileStore and WebStore keep the newest save under the
// store's own name and the one before it beside it (<name>.prev). A save first
// puts the newest, when it is sound, in the previous one's place, then writes
// the new text as the newest, so a writer stopped at any moment leaves at
// least one sound save. Opening plays the newest generation whose text is
// sound; a damaged newest is kept aside (<name>.damaged-<n>) and the save
// before it played and written over it (at once, or by the next change when
// there was no room to keep it aside). A missing newest is a store never
// written (or removed by hand to start over): the save before is not brought
// back. MemoryStore keeps its one text only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace eng {

// Integers by key. An absent key reads 0. A key may hold a text instead
// (the settings remember a file so); the game's own values are integers.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    // The value for `key`, or `fallback` when the key is absent.
    virtual int32_t GetInt(const std::string& key, int32_t fallback = 0) const = 0;
    // Store `value` under `key`.
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    // The text held by `key`, or `fallback` when it holds none.
    virtual std::string GetText(const std::string& key, const std::string& fallback = "") const = 0;
    // Store the text `value` under `key` (in place of any number it held).
    virtual void SetText(const std::string& key, const std::string& value) = 0;
    // True when `key` holds a value (a number or a text).
    virtual bool HasKey(const std::string& key) const = 0;
    // Remove every key.
    virtual void DeleteAll() = 0;
    // Every key holding a number and its value, sorted by key (dumps and tests).
    virtual std::map<std::string, int32_t> All() const = 0;
    // Make every change since the last flush lasting, all of them or none.
    // The app flushes once at the end of each frame and when its run ends, so
    // the writes of one frame land together. A store that keeps nothing
    // beyond the process has nothing to do.
    virtual void Flush() {}
};

}  // namespace eng
