#pragma once

// What the program must show, read from commands.tsv beside this file: the
// expectations of every suite, written once and apart from the program's
// own tables. Standard C++ alone, so that the Qt suites and the Windows
// test program read it alike.

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace expected {

struct Button {
    std::string name;     // Command1 .. Command32
    std::string caption;  // every space kept
    int left, top, width, height;  // twips, in the picture's client area
    int tab;              // the picture holds 0
    std::vector<std::string> texts;
};

struct MenuItem {
    std::string name;
    std::string caption;
    std::string parent;  // "bar", or the item it opens from
    std::vector<std::string> texts;  // none: it opens a submenu
};

struct Commands {
    std::vector<Button> buttons;  // Command1 first
    std::vector<MenuItem> menu;   // depth first, in display order

    const Button& button(std::string_view caption) const
    {
        for (const Button& button : buttons)
            if (button.caption == caption)
                return button;
        throw std::out_of_range("no button captioned " + std::string(caption));
    }
    const MenuItem& item(std::string_view name) const
    {
        for (const MenuItem& item : menu)
            if (item.name == name)
                return item;
        throw std::out_of_range("no menu item named " + std::string(name));
    }
};

namespace detail {

inline std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> found;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        found.push_back(field);
    return found;
}

inline std::string filledIn(std::string text, std::string_view mark, const std::string& value)
{
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

} // namespace detail

// Reads `table` (commands.tsv); `author` and `email` fill in {author} and
// {email}.
inline Commands read(const std::string& table, const std::string& author, const std::string& email)
{
    std::ifstream in(table, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + table);
    Commands commands;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#')
            continue;
        std::vector<std::string> row = detail::fields(line);
        for (std::string& field : row)
            field = detail::filledIn(detail::filledIn(field, "{author}", author), "{email}", email);
        if (row.front() == "button" && row.size() >= 10) {
            commands.buttons.push_back({row[1], row[2], std::stoi(row[3]), std::stoi(row[4]), std::stoi(row[5]),
                                        std::stoi(row[6]), std::stoi(row[7]), {row.begin() + 8, row.end()}});
        } else if (row.front() == "menu" && row.size() >= 4) {
            commands.menu.push_back({row[1], row[2], row[3], {row.begin() + 4, row.end()}});
        } else {
            throw std::runtime_error("a line of " + table + " that is neither a button nor a menu item: " + line);
        }
    }
    if (commands.buttons.size() != 32 || commands.menu.size() != 16)
        throw std::runtime_error(table + " does not hold 32 buttons and 16 menu items");
    return commands;
}

// The file that the tests' build writes with the author and e-mail address
// the build was configured with, a line each, before any escaping.
inline Commands read(const std::string& table, const std::string& configuredAuthor)
{
    std::ifstream in(configuredAuthor, std::ios::binary);
    std::string author, email;
    std::getline(in, author);
    std::getline(in, email);
    return read(table, author, email);
}

} // namespace expected
