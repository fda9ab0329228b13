// Letter slots, the typed word and tile rows, on plain objects.
#include <gtest/gtest.h>

#include "activity/letters.h"
#include "activity/tiles.h"

namespace {

// Builds a row of slot nodes named s0, s1 and so on, each with an empty label and switched off, so
// a slot found active later was filled by the code under test. The caller owns the row, while
// LetterSlots is given only a raw pointer to it.
std::unique_ptr<engine::Node> row(int slots) {
    auto r = std::make_unique<engine::Node>("slots");
    for (int i = 0; i < slots; ++i) {
        auto s = std::make_unique<engine::Node>("s" + std::to_string(i));
        s->label = std::make_unique<engine::Label>();
        s->setActive(false);
        r->addChild(std::move(s));
    }
    return r;
}

// Joins the row into one string, with an underscore for each inactive slot, so one comparison
// covers both the text and which slots are visible: a row of three with only C typed gives "C__".
std::string shownText(const engine::Node& r) {
    std::string out;
    for (int i = 0; i < r.childCount(); ++i) out += r.child(i)->activeSelf() ? r.child(i)->text() : "_";
    return out;
}

TEST(LetterSlots, TypingFillsTheSlotsInOrderAndAFullRowTakesNoMore) {
    auto r = row(3);
    std::string resposta;
    int32_t id_letra = 0;
    // The typed word works on the test's own two variables, so resposta and id_letra can be
    // checked directly after each letter.
    activity::TypedWord word{resposta, id_letra};
    activity::LetterSlots slots(r.get());
    EXPECT_TRUE(word.type("C", slots));
    EXPECT_EQ(shownText(*r), "C__");
    EXPECT_TRUE(word.type("A", slots));
    // É takes two bytes in UTF-8 but must fill one slot and count once: id_letra ends at 3
    // although resposta then holds four bytes.
    EXPECT_TRUE(word.type("É", slots));
    // The fourth letter finds no free slot. Its refusal must leave the word and the counter as
    // they were, which the next two checks confirm.
    EXPECT_FALSE(word.type("X", slots));
    EXPECT_EQ(resposta, "CAÉ");
    EXPECT_EQ(id_letra, 3);
    word.clear();
    EXPECT_EQ(resposta, "");
    EXPECT_EQ(id_letra, 0);
    EXPECT_FALSE(word.type("A", activity::LetterSlots(nullptr))) << "a phase without slots takes nothing";
}

TEST(LetterSlots, ACorrectedWordFillsEverySlot) {
    struct Case {
        int slots;
        std::string word, shown;
        bool fits;
    };
    // The result is true only when letters and slots match in number. CAFÉ is five bytes but four
    // letters, so it fits four slots; three slots show CAF and report false, and AB in three slots
    // is shown whole yet reports false because a slot stays empty.
    for (const Case& c : {Case{4, "CAFÉ", "CAFÉ", true}, Case{3, "CAFÉ", "CAF", false}, Case{5, "INETY", "INETY", true},
                          Case{3, "AB", "AB", false}}) {
        SCOPED_TRACE(c.word);
        auto r = row(c.slots);
        activity::LetterSlots slots(r.get());
        EXPECT_EQ(slots.showWord(c.word), c.fits);
        EXPECT_EQ(shownText(*r), c.shown);
        // Clearing must switch the slots off again, also after a word that did not fit.
        slots.clear();
        EXPECT_EQ(shownText(*r), std::string(size_t(c.slots), '_'));
    }
}

TEST(Keyboard, SetsEveryKeyOfThePanel) {
    engine::Node panel("teclado");
    for (const char* k : {"A", "B"}) {
        auto key = std::make_unique<engine::Node>(k);
        key->button = std::make_unique<engine::Button>();
        panel.addChild(std::move(key));
    }
    activity::keyboard::setUsable(&panel, false);
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(panel.child(i)->button->interactable);
    activity::keyboard::setUsable(&panel, true);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(panel.child(i)->button->interactable);
    // Nothing is checked after this call; a null panel only has to be accepted without a crash.
    activity::keyboard::setUsable(nullptr, true);
}

TEST(Tiles, ATapMovesATileBetweenAreaAndRowAndTheRowReadsInOrder) {
    engine::Node root("root");
    engine::Node* area = root.addChild(std::make_unique<engine::Node>("area"));
    engine::Node* answer = root.addChild(std::make_unique<engine::Node>("linha"));
    // A child that is no tile. Its name has four characters, so readOrder skips it, though it
    // still counts as a child of the row.
    answer->addChild(std::make_unique<engine::Node>("seta"));
    engine::Node* two = area->addChild(std::make_unique<engine::Node>("2"));
    // The area holds 2 before 1 while the taps below go 1, then 2, so reading "12" proves that the
    // order comes from the taps and not from the area.
    engine::Node* one = area->addChild(std::make_unique<engine::Node>("1"));
    using activity::tiles::Move;
    EXPECT_EQ(activity::tiles::tap(*one, "area", area, answer), Move::ToAnswerRow);
    EXPECT_EQ(activity::tiles::tap(*two, "area", area, answer), Move::ToAnswerRow);
    EXPECT_EQ(activity::tiles::readOrder(*answer), "12") << "longer names are not read";
    EXPECT_EQ(activity::tiles::tap(*one, "area", area, answer), Move::BackToArea);
    EXPECT_EQ(activity::tiles::readOrder(*answer), "2");
    // Without an area the tile has nowhere to go back to. It stays in the row and must still catch
    // the pointer, or it could not be tapped again.
    EXPECT_EQ(activity::tiles::tap(*two, "area", nullptr, answer), Move::NotMoved);
    EXPECT_TRUE(two->catchesPointer);
    std::string moved;
    // Every child goes back in row order, the arrow included, and the callback runs once for each.
    // The area then holds 1, 2 and seta.
    activity::tiles::returnAll(*answer, *area, [&](engine::Node& t) { moved += t.name() + ","; });
    EXPECT_EQ(moved, "2,seta,");
    EXPECT_EQ(answer->childCount(), 0);
    EXPECT_EQ(area->childCount(), 3);
}

}  // namespace
