#pragma once

// The expected commands (expected/commands.tsv) for the Qt suites, with the
// author and e-mail address this build was configured with.

#include "expected/expected.h"

#include <QStringList>

inline const expected::Commands& expectedCommands()
{
    static const expected::Commands commands = expected::read(IONVALE_EXPECTED_COMMANDS, IONVALE_CONFIGURED_AUTHOR);
    return commands;
}

inline QString qText(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QStringList qTexts(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts)
        list.append(qText(text));
    return list;
}

// The texts of a menu command, by its item's name.
inline QStringList itemTexts(std::string_view name)
{
    return qTexts(expectedCommands().item(name).texts);
}
