/*
 * Overrides a CLI11 formatter. Descriptions and footers are wrapped at word breaks by wrapped.
 * Subcommand and option lines pass through twoColumns, which pads the name to column_width_ and
 * starts the wrapped text at that column. For positional names, each '_' is shown as '='.
 */
#include "help_formatter.h"

#include <algorithm>
#include <sstream>

namespace cli {

std::string wrapped(const std::string& text, std::size_t indent, std::size_t used) {
    std::string out;
    // The column counts from `used` because the caller has already written that many characters on
    // the first line.
    std::size_t column = used;
    std::istringstream paragraphs(text);
    bool firstParagraph = true;
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        if (!firstParagraph) {
            // With no indent, paragraphs are parted by a blank line; in an indented column they
            // are parted by a newline and the indent only.
            out += indent == 0 ? std::string("\n\n") : '\n' + std::string(indent, ' ');
            column = indent;
        }
        firstParagraph = false;
        std::istringstream words(paragraph);
        bool lineStart = true;
        for (std::string word; words >> word;) {
            // A word moves to the next line when a space plus the word would pass column
            // kHelpWidth - 1; at column 75, "wraps" needs 75 + 1 + 5 = 81 > 79, so it starts a new
            // line. The first word on a line is never moved, so a word longer than the width
            // overflows.
            if (!lineStart && column + 1 + word.size() > kHelpWidth - 1) {
                out += '\n' + std::string(indent, ' ');
                column = indent;
                lineStart = true;
            }
            if (!lineStart) {
                out += ' ';
                ++column;
            }
            out += word;
            column += word.size();
            lineStart = false;
        }
    }
    return out;
}

std::string HelpFormatter::twoColumns(const std::string& left, const std::string& right) const {
    std::string line = "  " + left;
    if (right.empty())
        return line + '\n';
    // With a width of 24, a line of 24 characters or more ("  " plus a left part of 22 or more)
    // puts the right text on the next line at column 24; a shorter line is padded with spaces up
    // to column 24.
    if (line.size() + 1 > column_width_)
        line += '\n' + std::string(column_width_, ' ');
    else
        line.append(column_width_ - line.size(), ' ');
    // Passing column_width_ as both indent and used makes the first line and the later lines wrap
    // at the same column.
    return line + wrapped(right, column_width_, column_width_) + '\n';
}

std::string HelpFormatter::make_description(const CLI::App* app) const {
    const std::string& description = app->get_description();
    return description.empty() ? std::string() : wrapped(description, 0) + "\n\n";
}

std::string HelpFormatter::make_footer(const CLI::App* app) const {
    const std::string& footer = app->get_footer();
    return footer.empty() ? std::string() : wrapped(footer, 0) + "\n";
}

std::string HelpFormatter::make_subcommand(const CLI::App* sub) const {
    return twoColumns(sub->get_display_name(true), sub->get_description());
}

std::string HelpFormatter::make_option(const CLI::Option* option, bool positional) const {
    // Positionals skip make_option_opts, so nothing is appended after their name.
    const std::string opts = positional ? std::string() : make_option_opts(option);
    return twoColumns(make_option_name(option, positional) + opts, make_option_desc(option));
}

std::string HelpFormatter::make_option_name(const CLI::Option* option, bool positional) const {
    std::string name = CLI::Formatter::make_option_name(option, positional);
    // Every underscore is replaced, so a name like A_B_C is shown as A=B=C.
    if (positional)
        std::replace(name.begin(), name.end(), '_', '=');
    return name;
}

}  // namespace cli
