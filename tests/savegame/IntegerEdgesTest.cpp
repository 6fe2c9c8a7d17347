// Every integer that a tile record can carry, at the edges of the 8-, 16- and 32-bit forms,
// goes through "Laden", the window's painting, a drag, "Speichern" and "Laden" again. Run in
// the sanitizer build, an overflow anywhere on that way ends the test; in every build, the value
// read is the value kept and saved, whatever Qt could take of it.

#include "SaveLoadSupport.h"

#include "platform/core/Exceptions.h"
#include "support/game/Records.h"

#include <QPushButton>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace {

using namespace saveload;
using record::Short;

// The value in the smallest of the three integer forms, as the writer writes it.
Bytes Integer(std::int64_t v)
{
    const int size = (v >= -128 && v <= 127) ? 1 : (v >= -32768 && v <= 32767) ? 2 : 4;
    Bytes b{static_cast<std::uint8_t>(size == 1 ? 2 : size == 2 ? 3 : 4)};
    const auto u = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
    for (int i = 0; i < size; ++i)
        b.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    return b;
}

Bytes Property(std::string_view name, std::int64_t value) { return Short(name) + Integer(value); }

// A dealt tile's record, with one more property after the usual ones, which the reader applies
// last.
Bytes DealtTileRecord(const Bytes& more)
{
    return record::Record(Property("Left", 30) + Property("Top", 30) + Property("Width", 30) + Property("Height", 30)
        + Short("Caption") + Bytes{6} + Short("Q") + more);
}

constexpr std::int64_t kEdges[] = {
    std::numeric_limits<std::int8_t>::min(), std::numeric_limits<std::int8_t>::max(),
    std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max(),
    std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
};

struct IntegerProperty {
    const char* path;
    // The values the reader takes; any other fails the load with the invalid-value text.
    std::int64_t min, max;
    // What the tile holds after reading; nullptr where the property holds a value derived from
    // the one read (the font's size is kept as a height).
    std::function<std::int64_t(const TSpielstein&)> held;
};

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

const IntegerProperty kIntegerProperties[] = {
    {"Tag", kInt32Min, kInt32Max, [](const TSpielstein& t) { return t.Tag(); }},
    {"Left", kInt32Min, kInt32Max, [](const TSpielstein& t) { return t.Left(); }},
    {"Top", kInt32Min, kInt32Max, [](const TSpielstein& t) { return t.Top(); }},
    {"Width", kInt32Min, kInt32Max, [](const TSpielstein& t) { return t.Width(); }},
    {"Height", kInt32Min, kInt32Max, [](const TSpielstein& t) { return t.Height(); }},
    {"Cursor", -32768, 32767, [](const TSpielstein& t) { return t.Cursor(); }},
    {"HelpContext", kInt32Min, kInt32Max, [](const TSpielstein& t) { return t.HelpContext(); }},
    {"DragCursor", -32768, 32767, [](const TSpielstein& t) { return t.DragCursor(); }},
    {"ModalResult", kInt32Min, kInt32Max, [](const TSpielstein& t) { return t.ModalResult(); }},
    // The place in the tab order is the tile's place among its siblings, not the value read.
    {"TabOrder", -1, 32767, nullptr},
    {"Font.Charset", 0, 255, [](const TSpielstein& t) { return t.Font().Charset(); }},
    {"Font.Color", kInt32Min, kInt32Max, [](const TSpielstein& t) { return t.Font().Color(); }},
    {"Font.Height", kInt32Min, kInt32Max, [](const TSpielstein& t) { return t.Font().Height(); }},
    {"Font.Size", -1610612735, 1610612735, nullptr},
    {"Constraints.MaxHeight", 0, kInt32Max, [](const TSpielstein& t) { return t.Constraints().MaxHeight; }},
    {"Constraints.MaxWidth", 0, kInt32Max, [](const TSpielstein& t) { return t.Constraints().MaxWidth; }},
    {"Constraints.MinHeight", 0, kInt32Max, [](const TSpielstein& t) { return t.Constraints().MinHeight; }},
    {"Constraints.MinWidth", 0, kInt32Max, [](const TSpielstein& t) { return t.Constraints().MinWidth; }},
};

class IntegerEdgesTest : public SaveLoadTest {
protected:
    // Paints the whole window, as the screen would show it.
    void Paint() { Window().Peer()->grab(); }

    // A move with the left button held, to anywhere, also far outside the window.
    void MoveHeld(QPoint to) { gui::RawMouse(Window(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to); }

    // A drag from where a dealt tile's centre is, which reaches the tile unless the value moved
    // it away, out far on both sides, past where a 16-bit mouse coordinate wraps, and back.
    void DragAcrossEverything()
    {
        const QPoint from(45, 45);
        gui::Press(Window(), from);
        for (const QPoint to : {from + QPoint(7, 9), QPoint(-40'000, -40'000), QPoint(40'000, 40'000), QPoint(-3, 500), from})
            MoveHeld(to);
        gui::Release(Window(), from);
        Paint();
    }
};

TEST_F(IntegerEdgesTest, EveryIntegerPropertyAtEveryEdgeIsReadShownDraggedAndSavedAsRead)
{
    ASSERT_EQ(EnterGameFolder(), "");
    for (const IntegerProperty& p : kIntegerProperties) {
        for (const std::int64_t value : kEdges) {
            SCOPED_TRACE(testing::Message() << p.path << " = " << value);
            failures.messages.clear();
            WriteFile(kFile, DealtTileRecord(Property(p.path, value)));
            Load();
            const bool taken = value >= p.min && value <= p.max;
            if (!taken) {
                EXPECT_EQ(failures.messages, std::vector<std::string>{std::string("Fehler beim Lesen von TSpielstein.")
                                                 + p.path + ": " + msg::InvalidPropertyValue});
                EXPECT_TRUE(Tiles().empty());
                continue;
            }
            ASSERT_EQ(failures.messages, std::vector<std::string>{});
            ASSERT_EQ(Tiles().size(), 1u);
            if (p.held) {
                EXPECT_EQ(p.held(*Tiles()[0]), value) << "the value read is the value held";
            }
            Paint();
            DragAcrossEverything();
            const std::int64_t afterDrag = p.held ? p.held(*Tiles()[0]) : 0;

            Save();
            const Bytes saved = ReadFile(kFile);
            Load();
            Save();
            ASSERT_EQ(failures.messages, std::vector<std::string>{});
            EXPECT_EQ(ReadFile(kFile), saved) << "what was saved loads and saves again unchanged";
            ASSERT_EQ(Tiles().size(), 1u);
            if (p.held) {
                EXPECT_EQ(p.held(*Tiles()[0]), afterDrag);
            }
            Paint();
        }
    }
}

// Tiles that reach from the edge of the int range onto the window: what Qt is given of them
// is cut to what it can take, what lies on the window stays where it is, and dragging them so
// that their place would leave the int range stops at its end.
TEST_F(IntegerEdgesTest, TilesReachingFromTheEdgesOfTheRangeAreShownWhereTheyLieAndDragSafely)
{
    ASSERT_EQ(EnterGameFolder(), "");
    struct Case {
        const char* what;
        Bytes properties;
        QRect onWindow; // the part of the tile on the window, from its data
        bool pastTheEnd; // the first step left and up would take it past the int range
    };
    const Case cases[] = {
        {"from far left", Property("Left", kInt32Min + 100) + Property("Width", kInt32Max), QRect(0, 30, 99, 30), true},
        {"from far above", Property("Top", kInt32Min + 100) + Property("Height", kInt32Max), QRect(30, 0, 30, 99), true},
        {"to far right", Property("Width", kInt32Max), QRect(30, 30, 658 - 30, 30), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        failures.messages.clear();
        WriteFile(kFile, DealtTileRecord(c.properties));
        Load();
        ASSERT_EQ(failures.messages, std::vector<std::string>{});
        ASSERT_EQ(Tiles().size(), 1u);
        TSpielstein& tile = *Tiles()[0];
        QPushButton* peer = qobject_cast<QPushButton*>(tile.Peer());
        ASSERT_NE(peer, nullptr);
        const QRect shown = peer->geometry() & QRect(0, 0, 658, 394);
        EXPECT_EQ(shown, c.onWindow) << "the peer covers on the window what the tile covers";

        // Each move takes the tile by the pointer's step; steps that wrap the 16-bit mouse
        // coordinate push it past the end of the range, where it stays.
        const QPoint grab = c.onWindow.center();
        gui::Press(Window(), grab);
        MoveHeld(grab + QPoint(-30'000, -30'000));
        EXPECT_EQ(std::min(tile.Left(), tile.Top()) == kInt32Min, c.pastTheEnd) << "it stops at the end of the range";
        for (int i = 0; i < 8; ++i) {
            MoveHeld(grab + QPoint(-30'000, -30'000));
            MoveHeld(grab + QPoint(30'000, 30'000));
        }
        gui::Release(Window(), grab);
        Paint();
        const auto dragged = State();
        Save();
        Load();
        EXPECT_EQ(failures.messages, std::vector<std::string>{});
        EXPECT_EQ(State(), dragged);
        Paint();
    }
}

} // namespace
