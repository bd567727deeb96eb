/*
 * Builds, on first call, the four menu commands that are not about a metal, joining the author's
 * name and e-mail address into the About and Credits texts.
 */
#include "info_texts.h"

#include "author.h"

namespace ionvale {

const std::vector<InfoText>& infoTexts()
{
    // More's text keeps its 23 leading and 30 trailing spaces, since every text is shown exactly
    // as written.
    static const std::vector<InfoText> texts{
        {"topics", " Help about Topics", InfoPlace::helpMenu,
         {"Click on the Chemicals to Know more About it.",
          "Chemicals having Variable Valencies are given in the note option,given next to the "
          "Help option at the top."}},
        {"about", "About this Program", InfoPlace::helpMenu,
         {"Ionvale,1st edition.Created by " + std::string(author)}},
        {"credits", "Credits", InfoPlace::menuBar,
         {"Created By " + std::string(author), "My E-Mail is " + std::string(authorEmail)}},
        {"more", "More", InfoPlace::menuBar,
         {std::string(23, ' ') + "Wait for 'Ionvale,2nd editon'.It is comming with more information." +
          std::string(30, ' ')}},
    };
    return texts;
}

} // namespace ionvale
