#include "platform/foundation/JsonReader.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarnwick::platform {

namespace {

    using Document = JsonReader::Document;
    using Members = Document::object_t;

    // Objects up to this size are searched member by member, which is quicker than hashing their keys.
    constexpr std::size_t indexedFrom = 16;

    // An object being read. Its members gather in a list of their own until the object ends: the map's
    // constant keys make it copy every member, values included, each time its storage grows. Once the
    // object is large, the positions of its members are kept by name.
    struct OpenObject {
        Members* members;
        std::vector<std::pair<std::string, Document>> read;
        std::unordered_map<std::string, std::size_t> positions;
    };

    // Builds the document from the parser's events.
    class Builder final : public nlohmann::json_sax<Document> {
    public:
        explicit Builder(Document& root)
            : root_(root)
        {
        }

        bool null() override { return place(nullptr); }
        bool boolean(bool value) override { return place(value); }
        bool number_integer(number_integer_t value) override { return place(value); }
        bool number_unsigned(number_unsigned_t value) override { return place(value); }
        bool number_float(number_float_t value, const string_t&) override { return place(value); }
        bool string(string_t& value) override { return place(std::move(value)); }
        bool binary(binary_t& value) override { return place(Document::binary(std::move(value))); }

        bool start_object(std::size_t) override
        {
            enter();
            Document& object = *placed(Document::object());
            open_.push_back(&object);
            objects_.push_back({ &object.get_ref<Members&>(), {}, {} });
            return true;
        }

        bool key(string_t& name) override
        {
            pending_ = &member(objects_.back(), std::move(name));
            return true;
        }

        bool end_object() override
        {
            OpenObject& object = objects_.back();
            object.members->reserve(object.read.size());
            for (auto& [name, value] : object.read)
                object.members->Members::Container::emplace_back(std::move(name), std::move(value));
            objects_.pop_back();
            open_.pop_back();
            return true;
        }

        bool start_array(std::size_t) override
        {
            enter();
            open_.push_back(placed(Document::array()));
            return true;
        }

        bool end_array() override
        {
            open_.pop_back();
            return true;
        }

        bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override
        {
            throw error;
        }

    private:
        // Counted here, as the parser meets each container, so that no text can step around the limit.
        void enter() const
        {
            if (open_.size() >= JsonReader::maximumDepth)
                throw JsonReader::NestedTooDeep {};
        }

        template <class Value> bool place(Value&& value)
        {
            placed(Document(std::forward<Value>(value)));
            return true;
        }

        // Puts `value` where the text has it: the root, the next element of the open array, or the
        // value of the member just named.
        Document* placed(Document&& value)
        {
            if (open_.empty()) {
                root_ = std::move(value);
                return &root_;
            }
            Document& container = *open_.back();
            if (container.is_array()) {
                container.get_ref<Document::array_t&>().push_back(std::move(value));
                return &container.get_ref<Document::array_t&>().back();
            }
            *pending_ = std::move(value);
            return pending_;
        }

        // The value slot of member `name`: the existing one for a repeated name, else a new last one.
        static Document& member(OpenObject& object, std::string&& name)
        {
            auto& members = object.read;
            if (members.size() < indexedFrom) {
                for (auto& [existing, value] : members) {
                    if (existing == name)
                        return value;
                }
            } else {
                if (object.positions.empty()) {
                    for (std::size_t at = 0; at < members.size(); ++at)
                        object.positions.emplace(members[at].first, at);
                }
                const auto [found, added] = object.positions.emplace(name, members.size());
                if (!added)
                    return members[found->second].second;
            }
            members.emplace_back(std::move(name), nullptr);
            return members.back().second;
        }

        Document& root_;
        std::vector<Document*> open_;
        std::vector<OpenObject> objects_;
        Document* pending_ = nullptr;
    };

} // namespace

Document JsonReader::read(std::string_view text)
{
    Document root;
    Builder builder(root);
    Document::sax_parse(text.begin(), text.end(), &builder);
    return root;
}

} // namespace tarnwick::platform
