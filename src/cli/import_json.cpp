/*
 * Reads the JSON text of a preset into assignments. importAssignments makes the bytes UTF-8, then
 * parsed refuses NUL bytes and parses with a DuplicateKeys callback. parsed turns each parser
 * failure into a Refusal that begins with the source and, where known, gives the line and column.
 * Reader then walks the top-level object: choice keys become assignments at once. The attributes
 * and skills groups are read after the loop, so skill names resolve against the class the preset
 * leaves. Every problem found is gathered and raised as one Refusal.
 */
#include "cli/import_json.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "cli/character_json.h"
#include "cli/preset_text.h"
#include "cli/quoting.h"
#include "cli/tool_error.h"

namespace cli {

namespace {

using Json = nlohmann::ordered_json;

std::string lowered(std::string text) {
    // Going through unsigned char keeps bytes above 127 from reaching tolower as negative values.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string quoted(const std::string& text) {
    // The text becomes a JSON string literal with quotes and escapes, so messages show keys
    // exactly as JSON writes them.
    return jsonText(Json(text));
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

std::string typeOf(const Json& value) {
    // A fraction names its value, e.g. 2.5 gives "the fraction 2.5", so a message shows why it is
    // not a whole number; booleans print as true or false.
    if (value.is_number_float())
        return "the fraction " + jsonText(value);
    if (value.is_string())
        return "a text";
    if (value.is_boolean())
        return jsonText(value);
    if (value.is_array())
        return "a list";
    if (value.is_object())
        return "an object";
    return "a number";
}

// Keys given twice in one object, also in another case: the parser itself
// keeps only the last of two equal keys.
class DuplicateKeys final {
  public:
    // Parser callback; returning true keeps every element. object_start opens a level whose parent
    // is the last key seen, so a duplicate inside "skills" reads "skills: the key ... is given
    // twice". Keys are compared lowercased, so "Name" and "name" collide. The top-level object
    // gets an empty parent and so no prefix.
    bool operator()(int, nlohmann::detail::parse_event_t event, Json& parsed) {
        using Event = nlohmann::detail::parse_event_t;
        if (event == Event::object_start) {
            levels_.push_back({lastKey(), {}});
        } else if (event == Event::object_end) {
            levels_.pop_back();
        } else if (event == Event::key && !levels_.empty()) {
            const std::string key = parsed.get<std::string>();
            if (!levels_.back().keys.insert(lowered(key)).second)
                found_.push_back(where(levels_.back().parent) + "the key " + quoted(key) +
                                 " is given twice");
            // Set after the check so that the next object_start takes this key as its parent.
            last_ = key;
        }
        return true;
    }
    const std::vector<std::string>& found() const { return found_; }

  private:
    struct Level {
        std::string parent;
        std::set<std::string> keys;
    };
    std::string lastKey() const { return levels_.empty() ? std::string() : last_; }
    static std::string where(const std::string& parent) {
        return parent.empty() ? std::string() : parent + ": ";
    }
    std::vector<Level> levels_;
    std::string last_;
    std::vector<std::string> found_;
};

std::string syntaxError(const nlohmann::json::parse_error& error, const std::string& source) {
    // "[json.exception.parse_error.101] parse error at line 1, column 5: what"
    const std::string text = error.what();
    const std::size_t column = text.find("column ");
    const std::size_t colon = column == std::string::npos ? column : text.find(": ", column);
    if (colon == std::string::npos)
        return source + ": " +
               text.substr(text.find("] ") == std::string::npos ? 0 : text.find("] ") + 2);
    const std::size_t line = text.find("line ");
    return source + ": " + text.substr(line, colon - line) + ": " + text.substr(colon + 2);
}

bool isJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where the JSON value at the start of `text` ends, for a value that parses.
std::size_t valueEnd(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && isJsonSpace(text[at])) ++at;
    int depth = 0;
    bool inString = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            // A backslash skips the escaped character, so \" does not end the string.
            if (c == '\\')
                ++at;
            else if (c == '"')
                inString = false;
            else
                continue;
            // A string at depth 0 is the whole value, so it ends just after its closing quote.
            if (depth == 0 && !inString)
                return at + 1;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth == 0)
                return at + 1;
        } else if (depth == 0 && (isJsonSpace(c) || c == ',' || c == ':')) {
            return at;
        }
    }
    return text.size();
}

std::string lineAndColumn(const std::string& text, std::size_t offset) {
    const auto lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    const std::size_t line =
        1 + static_cast<std::size_t>(
                std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    const std::size_t column =
        offset - (lineStart == std::string::npos || offset == 0 ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser stops at a NUL as at the end; what follows the value would go unread.
void refuseNul(const std::string& text, const std::string& source) {
    // The offset is into the text after UTF-8 conversion, so for a UTF-16 preset it is not the
    // file's byte offset.
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos)
        throw Refusal(source + ": a NUL byte at offset " + std::to_string(nul) + " (" +
                      lineAndColumn(text, nul) + "); JSON text holds none");
}

std::string trailingError(const std::string& text, const std::string& source) {
    // An empty result means only white space follows the value; parsed then falls back to
    // syntaxError.
    std::size_t at = valueEnd(text);
    while (at < text.size() && isJsonSpace(text[at])) ++at;
    if (at >= text.size())
        return {};
    // Only the first trailing byte is quoted, through oneLine, so a control character shows
    // escaped.
    return source + ": offset " + std::to_string(at) + " (" + lineAndColumn(text, at) + "): '" +
           oneLine(text.substr(at, 1)) +
           "' follows the JSON value; nothing but white space may follow it";
}

Json parsed(const std::string& text, const std::string& source) {
    refuseNul(text, source);
    DuplicateKeys duplicates;
    Json value;
    try {
        // std::ref makes the parser call this very object rather than a copy, so found()
        // afterwards holds what it recorded.
        value = Json::parse(text, std::ref(duplicates));
    } catch (const nlohmann::json::parse_error& error) {
        // "expected end of input" means a value parsed and something followed it; trailingError
        // points at that byte.
        const std::string trailing =
            std::string(error.what()).find("expected end of input") != std::string::npos
                ? trailingError(text, source)
                : std::string();
        throw Refusal(trailing.empty() ? syntaxError(error, source) : trailing);
    } catch (const nlohmann::json::exception& error) {
        // A number beyond a double ("1E999"): the parser's words, without its tag.
        const std::string text = error.what();
        const std::size_t tag = text.find("] ");
        throw Refusal(source + ": " + (tag == std::string::npos ? text : text.substr(tag + 2)));
    }
    // Duplicates are reported only after a successful parse, all together, separated by ", ".
    if (!duplicates.found().empty())
        throw Refusal(joined(duplicates.found()));
    return value;
}

class Reader final {
  public:
    // shown_ is what the window shows for the character read, the base from which classAfter works
    // out the class.
    explicit Reader(const charfile::CharacterImage& read) : shown_(shownOf(read)) {}

    std::vector<Assignment> read(const Json& object) {
        if (!object.is_object())
            throw Refusal("the JSON text is " + typeOf(object) + ", not an object");
        const Json* attributes = nullptr;
        const Json* skills = nullptr;
        bool format = false;
        // ordered_json keeps the text's key order, so refusals follow the order of the keys.
        for (const auto& [key, value] : object.items()) {
            const std::string name = lowered(key);
            if (name == "format")
                format = checkFormat(value);
            else if (name == "file" || name == "name")
                expect(value.is_string() || value.is_null(), key, "a text or null", value);
            else if (name == "class" || name == "difficulty" || name == "profi")
                readChoice(key, value);
            else if (name == "attributes")
                attributes = objectOrNull(key, value);
            else if (name == "skills")
                skills = objectOrNull(key, value);
            else
                refuse("unknown key " + quoted(key));
        }
        if (!format)
            refuse("the key \"format\" is missing; it must be " + quoted(kFormat));
        // Computed after the loop, so the class a preset sets decides which skill names the skills
        // group takes. That is why the groups are kept as pointers and read only here.
        const std::optional<int> classIndex = classAfter(shown_, assignments_);
        if (attributes)
            readRows(*attributes, "attributes", [&](const std::string& key) {
                const auto attribute = attributeNamed(key);
                if (!attribute)
                    refuse("attributes: unknown key " + quoted(key));
                return attribute;
            });
        if (skills)
            readRows(*skills, "skills", [&](const std::string& key) {
                const auto skill = skillNamed(key, classIndex);
                if (!skill)
                    refuse(otherClassSkill(key, classIndex));
                return skill;
            });
        // Refusals are joined one per line, and no assignment is returned while any stand.
        if (!refusals_.empty())
            throw Refusal(joined(refusals_, "\n"));
        return assignments_;
    }

  private:
    // Shadows the namespace joined with a chosen separator; hence cli::joined below for the ", "
    // list.
    static std::string joined(const std::vector<std::string>& lines, const char* between) {
        std::string text;
        for (const auto& line : lines) text += (text.empty() ? "" : between) + line;
        return text;
    }

    void refuse(const std::string& message) { refusals_.push_back(message); }

    bool expect(bool holds, const std::string& key, const char* expected, const Json& value) {
        if (!holds)
            refuse(key + ": expected " + expected + ", not " + typeOf(value));
        // Returning `holds` lets callers test and refuse in one step.
        return holds;
    }

    bool checkFormat(const Json& value) {
        if (expect(value.is_string(), "format", "a text", value) && value != kFormat)
            refuse("format: " + jsonText(value) + " is not " + quoted(kFormat));
        return true;
    }

    const Json* objectOrNull(const std::string& key, const Json& value) {
        if (!expect(value.is_object() || value.is_null(), key, "an object or null", value))
            return nullptr;
        // Null yields nullptr without a refusal, so that group is skipped.
        return value.is_object() ? &value : nullptr;
    }

    void readChoice(const std::string& key, const Json& value) {
        // The key is one of the three choice names, which fieldNamed resolves without a class.
        const Field field = *fieldNamed(key, std::nullopt);
        // Null leaves the choice as it is; any type other than text is refused by expect.
        if (value.is_null() || !expect(value.is_string(), key, "a text or null", value))
            return;
        const auto item = choiceIndex(field.kind, value.get<std::string>());
        if (!item) {
            refuse(std::string(choiceName(field.kind)) + ": " + jsonText(value) +
                   " is not one of " + cli::joined(choiceItems(field.kind)));
            return;
        }
        // The item index is the value; the text as given stays for messages.
        assignments_.push_back({field, *item, value.get<std::string>(), {}});
    }

    std::string otherClassSkill(const std::string& key, std::optional<int> classIndex) const {
        const auto owner = classWithSkill(key);
        if (!owner)
            return "skills: unknown key " + quoted(key);
        const std::string skillOf =
            "skills: " + quoted(key) + " is a skill of " + *choiceText(FieldKind::Class, owner);
        if (!classIndex)
            return skillOf +
                   ", and this character's class shows nothing (its skills are \"Skill 1\" to "
                   "\"Skill 30\")";
        return skillOf + ", not of " + *choiceText(FieldKind::Class, classIndex);
    }

    template <class Resolve>
    void readRows(const Json& object, const char* group, Resolve resolve) {
        std::vector<std::pair<Field, std::string>> seen;
        for (const auto& [key, value] : object.items()) {
            const std::optional<Field> field = resolve(key);
            if (!field)
                continue;
            bool twice = false;
            for (const auto& [other, otherKey] : seen) {
                if (other == *field) {
                    refuse(std::string(group) + ": " + quoted(otherKey) + " and " + quoted(key) +
                           " name the same value");
                    twice = true;
                }
            }
            seen.emplace_back(*field, key);
            if (!twice)
                readNumber(*field, key, value);
        }
    }

    void readNumber(Field field, const std::string& key, const Json& value) {
        if (value.is_null())
            return;
        // A whole float of magnitude 9.2e18 or more is an integer literal the parser could not
        // hold as an integer. It becomes INT64_MIN or INT64_MAX, and the literal is kept as text
        // for messages.
        if (value.is_number_float() && std::trunc(value.get<double>()) == value.get<double>() &&
            std::fabs(value.get<double>()) >= 9.2e18) {
            // An integer too large for the parser's integer types.
            assignments_.push_back(
                {field, value.get<double>() < 0 ? INT64_MIN : INT64_MAX, jsonText(value), {}});
            return;
        }
        if (!expect(value.is_number_integer(), key, "a whole number or null", value))
            return;
        // An unsigned value above INT64_MAX, e.g. 18446744073709551615, is clamped to INT64_MAX.
        const bool huge = value.is_number_unsigned() &&
                          value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX);
        assignments_.push_back(
            {field, huge ? INT64_MAX : value.get<std::int64_t>(), jsonText(value), {}});
    }

    Shown shown_;
    std::vector<Assignment> assignments_;
    std::vector<std::string> refusals_;
};

}  // namespace

std::vector<Assignment> importAssignments(const charfile::CharacterImage& read,
                                          const std::string& text, const std::string& source) {
    // UTF-8 conversion, parsing and reading run in this order, so an encoding refusal comes before
    // any syntax error.
    return Reader(read).read(parsed(presetAsUtf8(text, source), source));
}

}  // namespace cli
