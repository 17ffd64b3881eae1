// The help as it reads at 80 columns: text wrapped at word breaks, options and
// subcommands in two columns, a positional without CLI11's type and
// "REQUIRED" (the usage line says what is required).
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace cli {

inline constexpr std::size_t kHelpWidth = 80;

// `text` wrapped to lines of at most kHelpWidth - 1 columns, each after
// `indent` spaces except the first, which starts `used` columns in. A "\n" in
// `text` begins a new paragraph (after an empty line where nothing is indented).
std::string wrapped(const std::string& text, std::size_t indent, std::size_t used = 0);

class HelpFormatter final : public CLI::Formatter {
  public:
    HelpFormatter() { column_width(24); }
    std::string make_description(const CLI::App* app) const override;
    std::string make_footer(const CLI::App* app) const override;
    std::string make_subcommand(const CLI::App* sub) const override;
    std::string make_option(const CLI::Option* option, bool positional) const override;
    // Positional names cannot hold "=", so NAME_VALUE stands for NAME=VALUE.
    std::string make_option_name(const CLI::Option* option, bool positional) const override;

  private:
    std::string twoColumns(const std::string& left, const std::string& right) const;
};

}  // namespace cli
