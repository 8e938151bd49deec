/*
 * Maps names to file positions through three parallel structures: a slot table that is probed by
 * hash, entries in insertion order, and name bytes copied into blocks. Add and Find share the same
 * probe, which ends at a match or at the first empty slot. Growing the table rebuilds only the
 * slots, so entry numbers and stored names stay put.
 */
#include "update/android/FileInfoIndex.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "update/android/CaseFoldKey.h"

namespace KarvoSDK::Android {

namespace {
constexpr size_t kMinBlock = 16384;
constexpr size_t kMinSlots = 16;

uint64_t Tag(uint64_t hash) { return hash & 0xFFFFFFFF00000000ULL; }
// Adding one keeps entry 0 distinct from an empty slot, even when the tag is zero.
uint64_t SlotValue(uint64_t hash, size_t entry) { return Tag(hash) | (entry + 1); }
size_t EntryOf(uint64_t slot) { return static_cast<size_t>(slot & 0xFFFFFFFFu) - 1; }
}  // namespace

// Needs a non-empty table with a free slot, or the probe would not end: Find tests for the first,
// and Add grows the table beforehand.
size_t FileInfoIndex::Slot(std::string_view name, uint64_t hash) const {
    size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        uint64_t slot = slots_[i];
        if (slot == 0) return i;
        if (Tag(slot) != Tag(hash)) continue;
        size_t entry = EntryOf(slot);
        if (entries_[entry].hash == hash && SameIgnoringCase(names_[entry], name)) return i;
    }
}

// Uses the stored hashes and compares no names, since the entries are already distinct.
void FileInfoIndex::Rehash(size_t slots) {
    slots_.assign(slots, 0);
    size_t mask = slots - 1;
    for (size_t n = 0; n < entries_.size(); ++n) {
        size_t i = entries_[n].hash & mask;
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = SlotValue(entries_[n].hash, n);
    }
}

void FileInfoIndex::AddBlock(size_t size) {
    blocks_.push_back({std::make_unique_for_overwrite<char[]>(size), size, 0});
}

std::string_view FileInfoIndex::Keep(std::string_view name) {
    if (name.empty()) return {};
    if (name.size() > FreeBytes()) AddBlock(std::max(kMinBlock, name.size()));
    Block& block = blocks_.back();
    char* kept = block.bytes.get() + block.used;
    std::memcpy(kept, name.data(), name.size());
    block.used += name.size();
    return {kept, name.size()};
}

bool FileInfoIndex::Add(std::string_view name, FileInfo info) {
    if (entries_.size() >= UINT32_MAX - 1) throw std::length_error("The package index is full");
    // At most half full, so a probe ends soon.
    if ((entries_.size() + 1) * 2 > slots_.size()) Rehash(std::max(kMinSlots, slots_.size() * 2));
    uint64_t hash = CaseFoldHash(name);
    // Probed after any Rehash, which would make the slot number stale: the ninth name needs 18
    // slots, so 16 become 32. A duplicate returns before Keep copies anything.
    size_t i = Slot(name, hash);
    if (slots_[i] != 0) return false;
    names_.push_back(Keep(name));
    entries_.push_back({hash, info});
    slots_[i] = SlotValue(hash, entries_.size() - 1);
    return true;
}

const FileInfo* FileInfoIndex::Find(std::string_view name) const {
    if (slots_.empty()) return nullptr;
    uint64_t slot = slots_[Slot(name, CaseFoldHash(name))];
    // Points into entries_, so a later Add or reserve that reallocates it, or clear, invalidates
    // the result.
    return slot == 0 ? nullptr : &entries_[EntryOf(slot)].info;
}

void FileInfoIndex::reserve(size_t count, size_t nameBytes) {
    size_t total = entries_.size() + count;
    names_.reserve(total);
    entries_.reserve(total);
    size_t slots = std::max(kMinSlots, slots_.size());
    while (slots < total * 2) slots *= 2;
    if (slots != slots_.size()) Rehash(slots);
    if (nameBytes > FreeBytes()) AddBlock(nameBytes);
}

void FileInfoIndex::clear() {
    names_.clear();
    entries_.clear();
    slots_.clear();
    blocks_.clear();
}

}  // namespace KarvoSDK::Android
