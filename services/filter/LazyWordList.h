#pragma once
// A filter's word list: loaded from its files when first asked for, replaceable at any time
// (null means "no list": the filter then finds nothing). A list of several files is their
// entries one after the other. Main thread only.
#include <memory>
#include <string>
#include <vector>

namespace corvane::services {

class WordList;

class LazyWordList {
public:
    // `defaultFiles` are data files (see HostData.h) used until SetFiles names others.
    explicit LazyWordList(std::vector<std::string> defaultFiles) : defaultFiles_(std::move(defaultFiles)) {}

    // The list, loading it first if needed. A file that cannot be read is logged, naming it,
    // and leaves the list missing.
    std::shared_ptr<const WordList> Get();
    void Set(std::shared_ptr<const WordList> list);
    // The operator's list files (absolute or relative paths); empty: the defaults. The list
    // loads from them at the next Get.
    void SetFiles(std::vector<std::string> files);

private:
    std::vector<std::string> defaultFiles_;
    std::vector<std::string> files_;
    bool loaded_ = false;
    std::shared_ptr<const WordList> list_;
};

}  // namespace corvane::services
