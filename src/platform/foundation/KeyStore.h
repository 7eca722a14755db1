#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tarnwick::platform {

// The key store: key items found by item class, key type and application tag. Items outlast the
// process in a file readable by its owner only; private keys are never written to it and live in
// memory for the run. Thread-safe. Answers carry the store's status codes.
class KeyStore {
public:
    static constexpr int success = 0;
    static constexpr int duplicateItem = -25299;
    static constexpr int itemNotFound = -25300;
    static constexpr int writeFailed = -36;

    static constexpr const char* classKey = "key";
    static constexpr const char* keyTypeRSA = "rsa";
    static constexpr const char* keyClassPublic = "public";
    static constexpr const char* keyClassPrivate = "private";

    struct Item {
        std::string itemClass;
        std::string keyType;
        std::string applicationTag;
        std::string keyClass;
        std::string valueData; // the key's bytes
        bool operator==(const Item&) const = default;
    };

    struct Query {
        std::string itemClass;
        std::string keyType;
        std::string applicationTag;
    };

    // The process's key store, in the current StorageLocation.
    static std::shared_ptr<KeyStore> standard();

    // Loads `file` when it exists; an unreadable or malformed file starts empty.
    explicit KeyStore(std::optional<std::filesystem::path> file);
    ~KeyStore();
    KeyStore(const KeyStore&) = delete;
    KeyStore& operator=(const KeyStore&) = delete;

    // `duplicateItem` when an item of the same class, key type, tag and key class is stored;
    // `writeFailed` when the file could not be written (the item is then not kept).
    int add(const Item& item);
    // The first stored item that matches, in the order they were added.
    std::optional<Item> find(const Query& query) const;
    // Removes every match; `itemNotFound` when there was none.
    int remove(const Query& query);

    // Test hooks: the next `count` adds answer `status` without storing anything; adds so far.
    void failNextAdds(int status, int count = 1);
    int addCount() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tarnwick::platform
