/*
 * Holds the fixed tables of activity groups and activities, and builds an activity's full name
 * from them. An activity points to its group by position in the group table, so the two tables
 * must change together. Both are built on first use and then returned by reference, so callers
 * share one copy that lasts until the program ends.
 */
#include "report/activities.h"

namespace report {

using record::Family;

// The order is part of the contract: activities use 0 to 3 for the checkpoints, 4 for the games
// and 5 for AR. Inserting a group in the middle would shift the later activities to the wrong
// heading.
const std::vector<ActivityGroup>& activityGroups() {
    static const std::vector<ActivityGroup> groups = {
        {"Checkpoint 1", "Checkpoint 1"},
        {"Checkpoint 2", "Checkpoint 2"},
        {"Checkpoint 3", "Checkpoint 3"},
        {"Checkpoint 4", "Checkpoint 4"},
        {"Jogos", "Games"},
        {"Realidade aumentada", "AR"},
    };
    return groups;
}

// The menus' own words: the checkpoint menus' title and planet numbers, the games
// menu's tiles, the AR menu's buttons. Keep in step with the designs (a test compares).
const std::vector<Activity>& activities() {
    // Letters start again at A in each family, so an activity is identified by family and letter
    // together. Letter M covers planets 3 and 4 of the third checkpoint in one row, so its 5
    // planets take only 4 letters and 4.1 starts at O. That makes 19 checkpoint rows, A to S.
    // Games and AR rows carry an empty title because their menu name says it all.
    static const std::vector<Activity> list = {
        {Family::Checkpoint, 'A', 0, "1.1", "Planeta 1", "Listen and touch!", "ck2q1l1"},
        {Family::Checkpoint, 'B', 0, "1.2", "Planeta 2", "Ouça e toque · Listen and touch", "ck2q1l2"},
        {Family::Checkpoint, 'C', 0, "1.3", "Planeta 3", "Ouça: A ou B? · Listen: A or B?", "ck2q1l3"},
        {Family::Checkpoint, 'D', 0, "1.4", "Planeta 4", "Palavras em ordem · Words in order", "ck2q1l4"},
        {Family::Checkpoint, 'E', 0, "1.5", "Planeta 5", "Ouça e responda · Listen and answer", "ck2q1l5"},
        {Family::Checkpoint, 'F', 1, "2.1", "Planeta 1", "Ouça e escreva · Listen and type", "ck2q2l1"},
        {Family::Checkpoint, 'G', 1, "2.2", "Planeta 2", "Gire a roleta · Spin the wheel!", "ck2q2l2"},
        {Family::Checkpoint, 'H', 1, "2.3", "Planeta 3", "Adivinhe · Guess the word", "ck2q2l3"},
        {Family::Checkpoint, 'I', 1, "2.4", "Planeta 4", "Escolha · Choose the answer", "ck2q2l4"},
        {Family::Checkpoint, 'J', 1, "2.5", "Planeta 5", "Monte a frase · Build the sentence", "ck2q2l5"},
        {Family::Checkpoint, 'K', 2, "3.1", "Planeta 1", "Ouça e toque na figura · Listen, then touch the picture", "ck2q3l1"},
        {Family::Checkpoint, 'L', 2, "3.2", "Planeta 2", "Soletre · Spell", "ck2q3l2"},
        {Family::Checkpoint, 'M', 2, "3.3+3.4", "Planetas 3 e 4",
         "Monte a frase · Build the sentence + Descubra e escolha · Uncover, then choose", "ck2q3l3, ck2q3l4"},
        {Family::Checkpoint, 'N', 2, "3.5", "Planeta 5", "Ouça e escreva o nome · Listen and type the name", "ck2q3l5"},
        {Family::Checkpoint, 'O', 3, "4.1", "Planeta 1", "Monte e responda · Build and answer", "ck2q4l1"},
        {Family::Checkpoint, 'P', 3, "4.2", "Planeta 2", "Ouça e escreva · Listen and type", "ck2q4l2"},
        {Family::Checkpoint, 'Q', 3, "4.3", "Planeta 3", "Toque na frase certa · Tap the right sentence", "ck2q4l3"},
        {Family::Checkpoint, 'R', 3, "4.4", "Planeta 4", "Qual é a regra? Toque nela · Which rule? Tap it", "ck2q4l4"},
        {Family::Checkpoint, 'S', 3, "4.5", "Planeta 5", "Which place is it?", "ck2q4l5"},
        {Family::Game, 'A', 4, "J1", "Describe", "", "jogo1"},
        {Family::Game, 'B', 4, "J2", "Words", "", "jogo2"},
        {Family::Game, 'C', 4, "J3", "Food", "", "jogo3"},
        {Family::Game, 'D', 4, "J4", "Numbers", "", "jogo4"},
        {Family::Game, 'E', 4, "J5", "Pets", "", "jogo5"},
        {Family::Game, 'F', 4, "J6", "Pictures", "", "jogo6"},
        {Family::Game, 'G', 4, "J7", "Listen", "", "jogo7"},
        {Family::Game, 'H', 4, "J8", "Pairs", "", "jogo8"},
        {Family::AugmentedReality, 'A', 5, "RA1", "Arraste! · Drag it!", "", "ar1"},
        {Family::AugmentedReality, 'B', 5, "RA2", "Fazenda ou selva? · Farm or wild?", "", "ar2"},
        {Family::AugmentedReality, 'C', 5, "RA3", "Olhe em volta · Look around", "", "ar3"},
    };
    return list;
}

// Checkpoint G gives "Checkpoint 2 · Planeta 2 — Gire a roleta · Spin the wheel!", while game B
// gives just "Words".
std::string fullName(const Activity& activity) {
    if (activity.family != record::Family::Checkpoint) return activity.menuName;
    // The group has to be in the name because "Planeta 2" occurs in all four checkpoints. The
    // index is not checked, so `group` must be a valid position in activityGroups.
    return std::string(activityGroups()[activity.group].portuguese) + " · " + activity.menuName + " — " + activity.title;
}

}  // namespace report
