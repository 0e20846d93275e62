/*
 * Turns fields into the text of a record line and splits such a line back into fields. The
 * splitter goes through the line one character at a time and keeps no state between calls: an open
 * quoted field is carried over in the caller's vector, which must therefore be empty at the start
 * of each record.
 */
#include "records/RecordFile.h"

namespace records {

std::string QuoteField(const std::string& text) {
    // Empty text has to be quoted, because the splitter skips bare gaps: `1,,2` yields two fields,
    // `1,"",2` three.
    bool bare = !text.empty();
    for (size_t i = 0; bare && i < text.size(); ++i) {
        char c = text[i];
        bare = (c >= '0' && c <= '9') || (i == 0 && c == '-');
    }
    if (bare) {
        return text;
    }
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

// For example, `"a` gives one field, a with CR LF, and returns 1; the next line `b",5` completes
// it to a, CR LF, b, then appends 5 and returns 0.
int SplitRecordLine(const std::string& line, std::vector<std::string>& fields) {
    enum class State { Between, Unquoted, Quoted };

    // A non-empty array means the previous line ended inside a quoted field, which is its last element.
    State state = State::Between;
    bool continuing = false;
    std::string current;
    if (!fields.empty()) {
        state = State::Quoted;
        continuing = true;
        current = std::move(fields.back());
    }

    auto endField = [&]() {
        if (continuing) {
            fields.back() = std::move(current);
            continuing = false;
        } else {
            fields.push_back(std::move(current));
        }
        // A moved-from string has no specified content, so it is cleared before the next field.
        current.clear();
        state = State::Between;
    };

    for (char c : line) {
        switch (state) {
        case State::Between:
            if (c == ' ' || c == '\t' || c == ',') {
                break;
            }
            if (c == '"') {
                state = State::Quoted;
            } else {
                current += c;
                state = State::Unquoted;
            }
            break;
        case State::Unquoted:
            // A quote ends an unquoted field and is consumed without opening a new one.
            if (c == ',' || c == '"') {
                endField();
            } else {
                current += c;
            }
            break;
        case State::Quoted:
            if (c == '"') {
                endField();
            } else {
                current += c;
            }
            break;
        }
    }

    switch (state) {
    case State::Between:
        return 0;
    case State::Unquoted:
        endField();
        return 0;
    case State::Quoted:
        // The line break belongs to the field's text and is put back as CR LF, whichever line end
        // was removed.
        current += "\r\n";
        endField();
        return 1;
    }
    return 0;
}

std::string RecordLine(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        line += QuoteField(fields[i]);
    }
    return line;
}

} // namespace records
