#pragma once

#include <string>
#include <vector>

namespace records {

// The field and line rules shared by every document and setup file: one record a line, fields
// separated by commas, a field either bare (a decimal integer) or inside double quotes. There is no
// escape for a double quote; a quoted field may run over several lines.

// The form in which a field's text is written into a line: the text itself when it is not empty and
// consists of digits only, with an optional leading minus sign (so "-" alone is bare too); every other
// text between two double quotes, unchanged.
std::string QuoteField(const std::string& text);

// Appends the fields of one line (line end already removed) to `fields`. When `fields` is not empty on
// entry, the line continues the open quoted field held in its last element: the new characters are added
// to that text and the result replaces the last element. Returns 1 when the line ended inside a quoted
// field (the field then ends with CR LF and the record continues on the next line), else 0.
int SplitRecordLine(const std::string& line, std::vector<std::string>& fields);

// Every field through QuoteField, joined by single commas; no line end.
std::string RecordLine(const std::vector<std::string>& fields);

} // namespace records
