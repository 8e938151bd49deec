#pragma once
// The update plan the download phase stores (signed) in (Update, "info") and the apply phase
// carries out:
//   remoteList   the server's content list, in server order
//   retainedList entries of the remote list already on the device unchanged, with where
//                (Initial: the package, Download: the overlay), in remote-list order
//   downloadList entries of the remote list found in neither place, in remote-list order
//   removedList  overlay files to delete when the plan is applied
//
// Stored encoding (big-endian, Karvo::Serialization): the tag "UpdateInfo/1", then the four
// lists; a FileItem is name, size, hash; a FileLocator is the location value and the name.
// Reading refuses a wrong tag, an unknown location and bytes left over after the last list.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/io/Stream.h"
#include "update/karvo/FileItem.h"
#include "update/sdk/FileLocator.h"

namespace KarvoSDK {

class UpdateInfo {
public:
    static inline const std::string kEncodingTag = "UpdateInfo/1";

    void SetRemoteList(std::vector<Karvo::FileItem> list);
    const std::vector<Karvo::FileItem>& GetRemoteList() const { return remoteList_; }
    void SetRetainedList(std::vector<FileLocator> list) { retainedList_ = std::move(list); }
    const std::vector<FileLocator>& GetRetainedList() const { return retainedList_; }
    void SetDownloadList(std::vector<Karvo::FileItem> list) { downloadList_ = std::move(list); }
    const std::vector<Karvo::FileItem>& GetDownloadList() const { return downloadList_; }
    void SetRemovedList(std::vector<std::string> list) { removedList_ = std::move(list); }
    const std::vector<std::string>& GetRemovedList() const { return removedList_; }

    // Same length and equal elements in the same order.
    bool VerifyRemoteList(const std::vector<Karvo::FileItem>& list) const { return remoteList_ == list; }
    bool VerifyRetainedList(const std::vector<FileLocator>& list) const { return retainedList_ == list; }
    bool VerifyDownloadList(const std::vector<Karvo::FileItem>& list) const { return downloadList_ == list; }

    // The remote entry of that name, or null.
    const Karvo::FileItem* FindInRemoteList(const std::string& name) const;

    void WriteTo(engine::io::Stream& stream) const;
    // Karvo::FormatException or an engine::io error when the bytes are not a plan.
    static UpdateInfo ReadFrom(engine::io::Stream& stream);

private:
    std::vector<Karvo::FileItem> remoteList_;
    std::vector<FileLocator> retainedList_;
    std::vector<Karvo::FileItem> downloadList_;
    std::vector<std::string> removedList_;
    // Built on first use from remoteList_; not stored.
    mutable std::unordered_map<std::string, size_t> remoteListCache_;
    mutable bool cacheBuilt_ = false;
};

}  // namespace KarvoSDK
