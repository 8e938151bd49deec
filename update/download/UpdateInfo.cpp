/*
 * Turns an update plan into bytes and back, and finds remote entries by name through an index
 * built on the first lookup. WriteTo and ReadFrom must walk the tag and the four lists in the same
 * order, because the encoding carries no field names. ReadFrom fills a fresh plan through the
 * setters and throws on a bad value, so a caller gets a complete plan or none.
 */
#include "update/download/UpdateInfo.h"

#include "update/karvo/Errors.h"
#include "update/karvo/Serialization.h"

namespace KarvoSDK {

using Karvo::FileItem;
using Karvo::Serialization;

namespace {

void WriteItems(engine::io::Stream& s, const std::vector<FileItem>& items) {
    Serialization::WriteToStream(s, static_cast<int32_t>(items.size()));
    for (const FileItem& item : items) {
        Serialization::WriteToStream(s, item.name);
        Serialization::WriteToStream(s, item.size);
        Serialization::WriteToStream(s, item.hash);
    }
}

// A negative count would make the loops that count down from it read nothing and pass for an empty
// list, so it is refused here.
int32_t ReadCount(engine::io::Stream& s, const char* what) {
    int32_t count = 0;
    Serialization::ReadFromStream(s, count);
    if (count < 0) throw Karvo::FormatException(std::string("Update plan: negative length of the ") + what);
    return count;
}

std::vector<FileItem> ReadItems(engine::io::Stream& s, const char* what) {
    std::vector<FileItem> items;
    // Nothing is reserved from the count, so a damaged, huge one does not cause a huge allocation
    // by itself.
    for (int32_t i = ReadCount(s, what); i > 0; --i) {
        FileItem item;
        Serialization::ReadFromStream(s, item.name);
        Serialization::ReadFromStream(s, item.size);
        Serialization::ReadFromStream(s, item.hash);
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

void UpdateInfo::SetRemoteList(std::vector<FileItem> list) {
    remoteList_ = std::move(list);
    // The index holds positions in the old list and has to go with it. Pointers returned by
    // FindInRemoteList end here too.
    remoteListCache_.clear();
    cacheBuilt_ = false;
}

const FileItem* UpdateInfo::FindInRemoteList(const std::string& name) const {
    if (!cacheBuilt_) {
        // emplace keeps the first of equal names: for a, b, a the name a maps to 0. Storing
        // positions instead of pointers keeps the index right in a copy of the plan.
        for (size_t i = 0; i < remoteList_.size(); ++i) remoteListCache_.emplace(remoteList_[i].name, i);
        cacheBuilt_ = true;
    }
    auto it = remoteListCache_.find(name);
    return it == remoteListCache_.end() ? nullptr : &remoteList_[it->second];
}

void UpdateInfo::WriteTo(engine::io::Stream& s) const {
    Serialization::WriteToStream(s, kEncodingTag);
    WriteItems(s, remoteList_);
    Serialization::WriteToStream(s, static_cast<int32_t>(retainedList_.size()));
    for (const FileLocator& fl : retainedList_) {
        Serialization::WriteToStream(s, static_cast<int32_t>(fl.location));
        Serialization::WriteToStream(s, fl.filename);
    }
    WriteItems(s, downloadList_);
    Serialization::WriteToStream(s, removedList_);
}

UpdateInfo UpdateInfo::ReadFrom(engine::io::Stream& s) {
    std::string tag;
    Serialization::ReadFromStream(s, tag);
    if (tag != kEncodingTag) throw Karvo::FormatException("Update plan: the file does not start with " + kEncodingTag);
    UpdateInfo info;
    info.SetRemoteList(ReadItems(s, "remote list"));
    std::vector<FileLocator> retained;
    for (int32_t i = ReadCount(s, "retained list"); i > 0; --i) {
        int32_t location = 0;
        FileLocator fl;
        Serialization::ReadFromStream(s, location);
        Serialization::ReadFromStream(s, fl.filename);
        // The raw number is checked before the cast, so Update is refused here along with numbers
        // that name no location.
        if (location != static_cast<int32_t>(Location::Initial) && location != static_cast<int32_t>(Location::Download))
            throw Karvo::FormatException("Update plan: a retained file has the location value " +
                                         std::to_string(location) + " (only Initial and Download keep files)");
        fl.location = static_cast<Location>(location);
        retained.push_back(std::move(fl));
    }
    info.SetRetainedList(std::move(retained));
    info.SetDownloadList(ReadItems(s, "download list"));
    std::vector<std::string> removed;
    Serialization::ReadFromStream(s, removed);
    info.SetRemovedList(std::move(removed));
    // Leftover bytes can only be measured on a seekable stream; on others this check is skipped.
    if (s.CanSeek() && s.Position() != s.Length())
        throw Karvo::FormatException("Update plan: " + std::to_string(s.Length() - s.Position()) +
                                     " bytes follow the last list");
    return info;
}

}  // namespace KarvoSDK
