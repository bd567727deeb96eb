#include "menu_bar.h"

#include "info_texts.h"
#include "valency_notes.h"

namespace ionvale {

MenuBar::MenuBar(toolkit::Window& window, MessagePresenter& presenter) : window_(window), presenter_(presenter)
{
    using toolkit::Menu;
    const auto addInfo = [this](Menu parent, InfoPlace place) {
        for (const InfoText& info : infoTexts())
            if (info.place == place)
                addCommand(parent, info.item, info.caption, info.texts);
    };

    // Help: the two help texts.
    addInfo(window.addMenu(Menu::bar, "help", "Help"), InfoPlace::helpMenu);
    // Note: one submenu, which lists the nine metals in the notes' order.
    const Menu note = window.addMenu(Menu::bar, "note", "Note");
    const Menu variable = window.addMenu(note, "variable", "Chemicals Having Variable Valency");
    for (const ValencyNote& metal : valencyNotes)
        addCommand(variable, metal.item, metal.metal, noteTexts(metal));
    // Credits and More, on the bar itself.
    addInfo(Menu::bar, InfoPlace::menuBar);
}

void MenuBar::addCommand(toolkit::Menu parent, std::string_view name, std::string_view caption, MessageSequence texts)
{
    window_.addMenuCommand(parent, name, caption,
                           [this, texts = std::move(texts)] { showSequence(presenter_, texts); });
}

} // namespace ionvale
