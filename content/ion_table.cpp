/*
 * Lays out the 32 ion buttons of the picture box as a table that is built once on first use. Two
 * helpers fill in each entry. A one-valency ion gets its chemical-name and valency texts at a
 * given width. A variable-valency ion always takes the wide width, and its notice is shown before
 * those two texts. All buttons share one height. Their tops step down each column by 480 twips
 * from 360, except in column 3, whose second button sits 600 below its first.
 */
#include "ion_table.h"

namespace ionvale {
namespace {

// Three columns of buttons; every button is 375 twips high.
constexpr Twips column1Left = 840;
// Column 2 starts 3000 twips to the right of column 1, and column 3 starts 3120 to the right of
// column 2.
constexpr Twips column2Left = 3840;
constexpr Twips column3Left = 6960;
// Column 1 alone uses narrow. At 15 twips a pixel, narrow is 81 pixels and wide is 89, so a
// column-1 button ends at 840 + 1215 = 2055 twips.
constexpr Twips narrow = 1215;
constexpr Twips wide = 1335;
// The height of 375 twips is 25 pixels. With tops 480 apart, this leaves a 105-twip gap between
// buttons in a column.
constexpr Twips buttonHeight = 375;

// The first box of every ion whose element has more than one valency.
constexpr const char* variableValencyNotice = "Special Property:It has variable Valency";

// An ion whose element has one valency: its name, then its valency.
IonEntry oneValencyIon(std::string_view name, std::string_view caption, Twips left, Twips top,
                      Twips width, int tab, const char* symbolText, const char* valencyText)
{
    // Aggregate initialization follows IonEntry's field order: name, caption, left, top, width,
    // height, tab position, then the two texts as the MessageSequence.
    return {name, caption, left, top, width, buttonHeight, tab, {symbolText, valencyText}};
}

// An ion of a metal with variable valency: the notice first.
IonEntry variableValencyIon(std::string_view name, std::string_view caption, Twips left, Twips top,
                           int tab, const char* symbolText, const char* valencyText)
{
    // Because the width is fixed at wide, no variable-valency ion can be narrow. The notice comes
    // first, so each of these ions opens three boxes in turn.
    return {name, caption, left, top, wide, buttonHeight, tab,
            {variableValencyNotice, symbolText, valencyText}};
}

} // namespace

const std::vector<IonEntry>& ionTable()
{
    // The table is kept for the program's life, so every returned reference stays valid. Entries
    // run from Command1 to Command32, down column 1, then 2, then 3. Tab positions equal the
    // command number except among the first four, which run up column 1: Hydrogen 1, Lithium 2,
    // Sodium 3, Potassium 4.
    static const std::vector<IonEntry> table{
        oneValencyIon("Command1", "Potassium", column1Left, 360, narrow, 4, "Chemical Name:K", "Valency=k^1+"),
        oneValencyIon("Command2", "Sodium ", column1Left, 840, narrow, 3, "Chemical Name:Na", "Valency=Na^1+"),
        oneValencyIon("Command3", "Lithium", column1Left, 1320, narrow, 2, "Chemical Name:Li", "Valency=Li^1+"),
        oneValencyIon("Command4", "Hydrogen ", column1Left, 1800, narrow, 1, "Chemical Name:H", "Valency=H^1+"),
        oneValencyIon("Command5", "Ammonium", column1Left, 2280, narrow, 5, "Chemical Name:NH4", "Valency=NH4^1+"),
        oneValencyIon("Command6", "Calcium", column1Left, 2760, narrow, 6, "Chemical Name:Ca", "Valency=Ca^2+"),
        oneValencyIon("Command7", "Magnesium", column1Left, 3240, narrow, 7, "Chemical Name:Mg", "Valency=Mg^2+"),
        oneValencyIon("Command8", "Zinc", column1Left, 3720, narrow, 8, "Chemical Name:Zn", "Valency=Zn^2+"),
        oneValencyIon("Command9", "Barium", column1Left, 4200, narrow, 9, "Chemical Name:Ba", "Valency=Ba^2+"),
        oneValencyIon("Command10", "Nickel", column1Left, 4680, narrow, 10, "Chemical Name:Ni", "Valency=Ni^2+"),
        oneValencyIon("Command11", "Cobalt", column1Left, 5160, narrow, 11, "Chemical Name:Co", "Valency=Co^2+"),
        oneValencyIon("Command12", "Uranium", column1Left, 5640, narrow, 12, "Chemical Name:U", "Valency=U^2+"),
        oneValencyIon("Command13", "Aluminium", column2Left, 360, wide, 13, "Chemical Name:Al", "Valency=Al^3+"),
        oneValencyIon("Command14", "Chromium", column2Left, 840, wide, 14, "Chemical Name:Cr", "Valency=Cr^3+"),
        variableValencyIon("Command15", "Cuprous", column2Left, 1320, 15, "Chemical Name:cu", "Valency=cu^1+"),
        variableValencyIon("Command16", "Argentous", column2Left, 1800, 16, "Chemical Name:Ag", "Valency=Ag^1+"),
        variableValencyIon("Command17", "Mercurous", column2Left, 2280, 17, "Chemical Name:Hg", "Valency=Hg^1+"),
        variableValencyIon("Command18", "Aurous", column2Left, 2760, 18, "Chemical Name:Au", "Valency=Au^1+"),
        variableValencyIon("Command19", "Cupric", column2Left, 3240, 19, "Chemical Name:Cu", "Valency=cu^2+"),
        variableValencyIon("Command20", "Argentic", column2Left, 3720, 20, "Chemical Name:Ag", "Valency=Ag^2+"),
        variableValencyIon("Command21", "Mercuric", column2Left, 4200, 21, "Chemical Name:Hg", "Valency=Hg^2+"),
        variableValencyIon("Command22", "Ferrous", column2Left, 4680, 22, "Chemical Name:Fe", "Valency=Fe^2+"),
        variableValencyIon("Command23", "Plumbous", column2Left, 5160, 23, "Chemical Name:Pb", "Valency=Pb^2+"),
        variableValencyIon("Command24", "Stannous", column2Left, 5640, 24, "Chemical Name:Sn", "Valency=Sn^2+"),
        variableValencyIon("Command25", "Platinous", column3Left, 360, 25, "Chemical Name:Pt", "Valency=Pt^2+"),
        variableValencyIon("Command26", "Mangannous", column3Left, 960, 26, "Chemical Name:Mn", "Valency=Mn^2+"),
        variableValencyIon("Command27", "Ferric", column3Left, 1440, 27, "Chemical Name:Fe", "Valency=Fe^3+"),
        variableValencyIon("Command28", "Auric", column3Left, 1920, 28, "Chemical Name:Au", "Valency=Au^3+"),
        variableValencyIon("Command29", "Plumbic", column3Left, 2400, 29, "Chemical Name:Pb", "Valency=Pb^4+"),
        variableValencyIon("Command30", "Stannic", column3Left, 2880, 30, "Chemical Name:Sn", "Valency=Sn^4+"),
        variableValencyIon("Command31", "Platinic", column3Left, 3360, 31, "Chemical Name:Pt", "Valency=Pt^4+"),
        variableValencyIon("Command32", "Mangannic", column3Left, 3840, 32, "Chemical Name:Mn", "Valency=Mn^4+"),
    };
    return table;
}

} // namespace ionvale
